#include "engine/dsp/PreciseFilterPair.h"

#include <algorithm>
#include <cmath>

void PreciseFilterPair::setDesign (const Design& design) noexcept
{
    const auto a0Inverse = 1.0 / design[3];
    const Design normalised { design[0] * a0Inverse, design[1] * a0Inverse, design[2] * a0Inverse, 1.0, design[4] * a0Inverse, design[5] * a0Inverse };

    const auto finite = std::all_of (normalised.begin(), normalised.end(), [] (double value)
                                     { return std::isfinite (value); });
    const auto stable = std::abs (normalised[5]) < 1.0 && std::abs (normalised[4]) < 1.0 + normalised[5];

    // A design that is not finite or not stable (no usable sample rate: the
    // makers hold their frequencies above 2 Hz) passes the signal.
    if (finite && stable)
    {
        b0 = normalised[0];
        b1 = normalised[1];
        b2 = normalised[2];
        a1 = normalised[4];
        a2 = normalised[5];
    }
    else
    {
        b0 = 1.0;
        b1 = b2 = a1 = a2 = 0.0;
    }

    reset();
}

void PreciseFilterPair::reset() noexcept
{
    states = {};
}

void PreciseFilterPair::process (juce::AudioBuffer<float>& buffer, int numSamples, int numChannels) noexcept
{
    for (int channel = 0; channel < std::min (numChannels, 2); ++channel)
        processChannel (channel, buffer.getWritePointer (channel), numSamples);
}

void PreciseFilterPair::processChannel (int channel, float* samples, int numSamples) noexcept
{
    auto [s1, s2] = states[(size_t) channel];

    // Transposed direct form II.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = (double) samples[i];
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        samples[i] = (float) y;
    }

    // A state that went non-finite starts again from rest.
    states[(size_t) channel] = std::isfinite (s1) && std::isfinite (s2) ? State { s1, s2 } : State {};
}
