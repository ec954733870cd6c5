#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The soft clippers and drive curves that every saturating stage shares.

// A rational approximation of the hyperbolic tangent that reaches exactly -1 and 1
// at -3 and 3 and stays there, so hard-driven signals clip flat.
inline float tanh27 (float x) noexcept
{
    const auto c = juce::jlimit (-3.0f, 3.0f, x);
    const auto c2 = c * c;
    return c * (27.0f + c2) / (27.0f + 9.0f * c2);
}

inline float applyShaper (float x, bool useTanh27) noexcept
{
    return useTanh27 ? tanh27 (x) : std::tanh (x);
}

// Runs body with the chosen shaper as its argument, so that a loop inside body is
// compiled once per shaper, with no choice left in it to keep it from vectorising.
template <typename Body>
void withShaper (bool useTanh27, Body&& body)
{
    if (useTanh27)
        body ([] (float x) noexcept
              { return tanh27 (x); });
    else
        body ([] (float x) noexcept
              { return std::tanh (x); });
}

inline float saturate (float x, float drive, bool useTanh27) noexcept
{
    return applyShaper ((drive * 10.0f + 1.0f) * x, useTanh27);
}

// The knee shared by the drive curves: slope 0.5 up to 0.5, slope 1.5 above it.
inline float driveCurveKnee (float x) noexcept
{
    return x < 0.5f ? 0.5f * x : 1.5f * (x - 0.5f) + 0.25f;
}

inline float tubeDriveCurve (float x) noexcept
{
    return juce::jlimit (0.0f, 1.0f, driveCurveKnee (x) * 1.3f);
}

inline float tapeDriveCurve (float x) noexcept
{
    return juce::jlimit (0.0f, 1.0f, driveCurveKnee (x) * 1.92f);
}
