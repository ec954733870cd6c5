/*
 * For each channel, drives a copy of the signal into the chosen shaper, scales it by
 * 1/sqrt(drive), filters it in double precision and blends it back by the on ramp. prepare must
 * have sized the work buffers for the block length first.
 */
#include "engine/dsp/Transformer.h"

#include "engine/dsp/Shapers.h"

namespace
{
constexpr float inputTrim = 0.96605098f;
constexpr float driveAtFullAmount = 1.85f;

void shape (const float* input, float* output, int numSamples, float drive, float level, bool useTanh27)
{
    // Separate loops so that the rational shaper vectorises.
    if (useTanh27)
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = tanh27 (input[i] * drive) * level;
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = std::tanh (input[i] * drive) * level;
    }
}

void blend (float* dry, const float* wet, const float* ramp, int numSamples)
{
    // Ramp 0 keeps the dry sample; ramp 1 gives the wet one.
    for (int i = 0; i < numSamples; ++i)
        dry[i] += (wet[i] - dry[i]) * ramp[i];
}

void blend (float* dry, const float* wet, float amount, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        dry[i] += (wet[i] - dry[i]) * amount;
}
} // namespace

void Transformer::prepare (int maxBlockSize)
{
    // Allocated afresh and moved in: resizing in place would leave a freed pointer
    // behind if the allocation threw.
    juce::AudioBuffer<float> newShaped (2, maxBlockSize);
    juce::HeapBlock<float, true> newRamp ((size_t) maxBlockSize);
    // Both allocations finish before either member changes.
    shaped = std::move (newShaped);
    ramp = std::move (newRamp);
}

void Transformer::process (juce::AudioBuffer<float>& buffer,
                           int numChannels,
                           int numSamples,
                           PreciseFilterPair& filter,
                           juce::SmoothedValue<float>& onRamp,
                           float amountPercent,
                           bool useTanh27)
{
    const auto rampMoves = onRamp.isSmoothing();
    const auto steadyAmount = onRamp.getCurrentValue();

    // Stepped once into the shared ramp, so every channel sees the same fade.
    if (rampMoves)
        for (int i = 0; i < numSamples; ++i)
            ramp[i] = onRamp.getNextValue();

    // For example, amount 100 gives drive 1.85 and level 1/sqrt(1.85) ≈ 0.735.
    const auto drive = std::clamp (amountPercent / 100.0f, 0.5f, 1.5f) * driveAtFullAmount;
    const auto level = 1.0f / std::sqrt (drive);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        auto* wet = shaped.getWritePointer (channel);

        shape (samples, wet, numSamples, inputTrim * drive, level, useTanh27);

        // Only the wet copy is filtered, so the filter state follows the shaped signal even while
        // the ramp holds it out.
        filter.processChannel (channel, wet, numSamples);

        if (rampMoves)
            blend (samples, wet, ramp.get(), numSamples);
        else
            blend (samples, wet, steadyAmount, numSamples);
    }
}
