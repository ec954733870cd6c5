/*
 * Keeps a copy of the input before the chain runs and blends it back afterwards. It blends sample
 * by sample while the mix smoother ramps and with one constant share otherwise. pushDrySamples and
 * mixWetSamples both skip a fully wet block and must see the smoother in the same state, so the
 * push has to come before the mix advances it.
 */
#include "engine/dsp/DryWetMix.h"

namespace
{
void blend (float* wet, const float* dry, const float* wetShare, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        wet[i] = dry[i] * (1.0f - wetShare[i]) + wet[i] * wetShare[i];
}

void blend (float* wet, const float* dry, float wetShare, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        wet[i] = dry[i] * (1.0f - wetShare) + wet[i] * wetShare;
}
} // namespace

void DryWetMix::prepare (int numChannels, int maxBlockSize)
{
    // Allocated afresh and moved in: resizing in place would leave a freed pointer
    // behind if the allocation threw.
    juce::AudioBuffer<float> newDry (numChannels, maxBlockSize);
    juce::HeapBlock<float, true> newRamp ((size_t) maxBlockSize);
    dry = std::move (newDry);
    ramp = std::move (newRamp);
}

bool DryWetMix::isFullyWet (const juce::SmoothedValue<float>& wetShare)
{
    // A ramp heading towards 1 still blends until it arrives.
    return ! wetShare.isSmoothing() && wetShare.getCurrentValue() >= 1.0f;
}

void DryWetMix::pushDrySamples (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, const juce::SmoothedValue<float>& wetShare)
{
    if (isFullyWet (wetShare))
        return;

    for (int channel = 0; channel < numChannels; ++channel)
        dry.copyFrom (channel, 0, buffer, channel, 0, numSamples);
}

void DryWetMix::mixWetSamples (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, juce::SmoothedValue<float>& wetShare)
{
    if (isFullyWet (wetShare))
        return;

    const auto rampMoves = wetShare.isSmoothing();

    // The ramp is filled once and shared, so every channel gets the same share on each sample; a
    // share of 0.25 keeps 75% of the dry signal.
    if (rampMoves)
        for (int i = 0; i < numSamples; ++i)
            ramp[i] = wetShare.getNextValue();

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* wet = buffer.getWritePointer (channel);
        const auto* kept = dry.getReadPointer (channel);

        if (rampMoves)
            blend (wet, kept, ramp.get(), numSamples);
        else
            blend (wet, kept, wetShare.getCurrentValue(), numSamples);
    }
}
