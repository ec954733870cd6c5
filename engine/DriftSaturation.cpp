/*
 * Adds a slowly moving saturation to each channel: per sample, a value read from a drift table
 * sets the shaper's gain and bias, and the shaped result is blended with the dry sample by the
 * drift amount. Each channel keeps its own phase and step.
 */
#include "DriftSaturation.h"

#include "DriftTables.h"
#include "Shapers.h"

namespace
{
constexpr juce::uint32 leftIncrement = 709;
constexpr juce::uint32 incrementPerChannel = 149;
constexpr float biasDepth = 0.0016f;
constexpr float gainCentre = 1.012f;
constexpr float gainDepth = 0.006f;
constexpr float amountPerUnit = 0.014f;
constexpr float smallestSlope = 0.05f;
} // namespace

float DriftSaturation::biasedSaturation (float x, float gain, float bias, float amount, bool useTanh27) noexcept
{
    // Subtracting the shaped bias makes an input of 0 give a shaped term of 0, so silence stays
    // silent whatever the bias.
    const auto shapedBias = applyShaper (gain * bias, useTanh27);
    // The shaped term is divided by this slope; the 0.05 floor keeps that division bounded when
    // the shaped bias nears ±1 or the gain is small.
    const auto slope = juce::jmax ((1.0f - shapedBias * shapedBias) * gain, smallestSlope);
    const auto shaped = (applyShaper (gain * (x + bias), useTanh27) - shapedBias) / slope;
    return x + amount * (shaped - x);
}

void DriftSaturation::process (float* const* channels, int numChannels, int numSamples, float driftAmount, bool useTanh27) noexcept
{
    const auto amount = amountPerUnit * juce::jlimit (0.0f, maximumAmount, driftAmount);
    const auto numDrifting = juce::jmin (numChannels, (int) v3Phase.size());

    for (int channel = 0; channel < numDrifting; ++channel)
    {
        auto& phase = v3Phase[(size_t) channel];
        // Channel 0 steps by 709 and channel 1 by 858 per sample, so the channels drift apart.
        const auto increment = leftIncrement + incrementPerChannel * (juce::uint32) channel;

        if (amount <= 0.0f)
        {
            // Nothing is mixed in, but the drift still moves on.
            phase += increment * (juce::uint32) numSamples;
            continue;
        }

        auto* samples = channels[channel];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto drift = readDriftTable (phase, increment, channel + 1);
            samples[i] = biasedSaturation (samples[i], gainCentre + gainDepth * drift, biasDepth * drift, amount, useTanh27);
        }
    }
}
