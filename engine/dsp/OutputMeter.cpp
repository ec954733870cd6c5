/*
 * Measures each block's peak per channel in dB on the audio thread and publishes it through
 * relaxed atomics, then bumps a counter that the editor polls.
 */
#include "engine/dsp/OutputMeter.h"

#include <cmath>

namespace
{
constexpr float silencePeak = 1.0e-12f;
} // namespace

void OutputMeter::update (const float* const* channels, int numChannels, int numSamples) noexcept
{
    // At most two channels are metered; any further channels are ignored.
    const auto numMetered = juce::jmin (numChannels, (int) outputLevelDb.size());

    for (int channel = 0; channel < numMetered; ++channel)
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (channels[channel], numSamples);
        // The peak is the larger magnitude of the block's minimum and maximum: samples in
        // -0.5..0.25 give 0.5, about -6 dB.
        const auto peak = juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd()));

        // Written so that a NaN peak reads as silence rather than as NaN.
        const auto level = peak > silencePeak ? 20.0f * std::log10 (peak) : silenceDb;
        outputLevelDb[(size_t) channel].store (level, std::memory_order_relaxed);
    }

    meterUpdateCount.fetch_add (1);
}

float OutputMeter::getOutputLevelDb (int channel) const noexcept
{
    return outputLevelDb[(size_t) juce::jlimit (0, 1, channel)].load (std::memory_order_relaxed);
}

int OutputMeter::getMeterUpdateCount() const noexcept
{
    return meterUpdateCount.load();
}
