/*
 * Mixes a little of a bias-centred shaper into each channel, with its gain and bias steered sample
 * by sample by a drift table that each channel reads at its own phase rate. process handles at
 * most two channels. It works in chunks of 64 so that the table reads come before the shaping
 * loop, and it keeps the phases moving even when nothing is mixed in.
 */
#include "engine/dsp/DriftSaturation.h"

#include "engine/dsp/DriftTables.h"
#include "engine/dsp/Shapers.h"

namespace
{
constexpr juce::uint32 leftIncrement = 709;
// Channel 0 steps its phase by 709 per sample and channel 1 by 858, reading tables 1 and 2.
constexpr juce::uint32 incrementPerChannel = 149;
constexpr float biasDepth = 0.0016f;
constexpr float gainCentre = 1.012f;
constexpr float gainDepth = 0.006f;
constexpr float amountPerUnit = 0.014f;
constexpr float smallestSlope = 0.05f;
constexpr int chunkSize = 64;

template <typename Shaper>
float saturateAroundBias (float x, float gain, float bias, float amount, Shaper shape) noexcept
{
    const auto shapedBias = shape (gain * bias);
    // The floor of 0.05 keeps the division bounded when the shaped bias sits near saturation.
    const auto slope = juce::jmax ((1.0f - shapedBias * shapedBias) * gain, smallestSlope);
    const auto shaped = (shape (gain * (x + bias)) - shapedBias) / slope;
    return x + amount * (shaped - x);
}
} // namespace

float DriftSaturation::biasedSaturation (float x, float gain, float bias, float amount, bool useTanh27) noexcept
{
    float result = 0.0f;
    withShaper (useTanh27, [&] (auto shape)
                { result = saturateAroundBias (x, gain, bias, amount, shape); });
    return result;
}

void DriftSaturation::process (float* const* channels, int numChannels, int numSamples, float driftAmount, bool useTanh27) noexcept
{
    // A driftAmount of 2 gives a share of 0.028; the share never exceeds 0.07.
    const auto amount = amountPerUnit * juce::jlimit (0.0f, maximumAmount, driftAmount);
    const auto numDrifting = juce::jmin (numChannels, (int) v3Phase.size());

    for (int channel = 0; channel < numDrifting; ++channel)
    {
        auto& phase = v3Phase[(size_t) channel];
        const auto increment = leftIncrement + incrementPerChannel * (juce::uint32) channel;

        // With no amount, the phase jumps by increment × numSamples, wrapping at 2^32 just as
        // per-sample steps would, so the drift position depends only on elapsed samples.
        if (amount <= 0.0f)
        {
            // Nothing is mixed in, but the drift still moves on.
            phase += increment * (juce::uint32) numSamples;
            continue;
        }

        // The table reads first, then a loop of plain arithmetic that vectorises.
        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const auto n = juce::jmin (chunkSize, numSamples - start);
            auto* samples = channels[channel] + start;
            std::array<float, chunkSize> drift;

            for (int i = 0; i < n; ++i)
                drift[(size_t) i] = readDriftTable (phase, increment, channel + 1);

            withShaper (useTanh27, [&] (auto shape)
                        {
                            for (int i = 0; i < n; ++i)
                            {
                                const auto d = drift[(size_t) i];
                                // With the tables peaking at 1, the gain stays within 1.006 to
                                // 1.018 and the bias within ±0.0016.
                                samples[i] = saturateAroundBias (samples[i], gainCentre + gainDepth * d, biasDepth * d, amount, shape);
                            } });
        }
    }
}
