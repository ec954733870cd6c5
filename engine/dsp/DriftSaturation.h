#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Slow analogue-style drift: each channel's bias and gain wander along its own
// waveform while a little of a biased shaper is mixed in. Silence stays silent.
class DriftSaturation
{
public:
    static constexpr float maximumAmount = 5.0f;

    // Saturates x around a bias with unity small-signal gain (for the hyperbolic
    // tangent) and no offset; amount is the share of the saturated term.
    static float biasedSaturation (float x, float gain, float bias, float amount, bool useTanh27) noexcept;

    // driftAmount is 0..5 (values outside are limited).
    void process (float* const* channels, int numChannels, int numSamples, float driftAmount, bool useTanh27) noexcept;

    // Table phases per channel; they start apart and are never reset, so two
    // instances started together still drift alike.
    std::array<juce::uint32, 2> v3Phase { 0x10203040u, 0x55667788u };
};
