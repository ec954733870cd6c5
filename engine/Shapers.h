#pragma once

#include <algorithm>
#include <cmath>

// Rational stand-in for the hyperbolic tangent: slope 1 at 0, exactly -1 and 1 at
// -3 and 3, and flat beyond them.
inline float tanh27 (float x) noexcept
{
    const auto c = std::clamp (x, -3.0f, 3.0f);
    const auto c2 = c * c;
    return c * (27.0f + c2) / (27.0f + 9.0f * c2);
}

inline float applyShaper (float x, bool useTanh27) noexcept
{
    return useTanh27 ? tanh27 (x) : std::tanh (x);
}

// The knee shared by the drive curves: slope 0.5 up to 0.5, slope 1.5 above it.
inline float driveCurveKnee (float x) noexcept
{
    return x < 0.5f ? 0.5f * x : 1.5f * (x - 0.5f) + 0.25f;
}

inline float tapeDriveCurve (float x) noexcept
{
    return std::clamp (driveCurveKnee (x) * 1.92f, 0.0f, 1.0f);
}
