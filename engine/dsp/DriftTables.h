#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Four slow, smooth, zero-mean waveforms, one period each, peaking at exactly 1.0.
// The drift saturation reads them to wander its bias and gain per channel.
inline constexpr int driftTableSize = 2048;
inline constexpr int numDriftTables = 4;

extern const std::array<std::array<float, driftTableSize>, numDriftTables> driftTables;

// Advances the phase (wrapping at 2^32) and reads the table there, interpolating
// linearly between neighbours: the top 11 bits index, the low 21 bits interpolate.
inline float readDriftTable (juce::uint32& phase, juce::uint32 increment, int table) noexcept
{
    constexpr int fractionBits = 21;
    constexpr juce::uint32 fractionMask = (1u << fractionBits) - 1u;
    constexpr float fractionScale = 1.0f / (float) (1u << fractionBits);

    phase += increment;

    const auto& values = driftTables[(size_t) (table & (numDriftTables - 1))];
    const auto index = phase >> fractionBits;
    const auto next = (index + 1) & (driftTableSize - 1);
    const auto fraction = (float) (phase & fractionMask) * fractionScale;

    return values[index] + (values[next] - values[index]) * fraction;
}
