/*
 * Helpers for a pair of per-channel filters that share one coefficients object. New coefficients
 * clear each filter's state, and processFilterChannels runs each channel's filter over its buffer
 * channel as a one-channel block.
 */
#include "engine/dsp/FilterPair.h"

void FilterPair::setCoefficients (const CoefficientsPtr& newCoefficients)
{
    for (auto& filter : filters)
    {
        filter.coefficients = newCoefficients;
        // Clears the memory built up under the old coefficients.
        filter.reset();
    }
}

void resetFilterPair (FilterPair& pair)
{
    for (auto& filter : pair.filters)
        filter.reset();
}

void processFilterChannels (juce::AudioBuffer<float>& buffer, int numSamples, int numChannels, FilterPair& pair)
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        float* channelData[] = { buffer.getWritePointer (channel) };
        juce::dsp::AudioBlock<float> block (channelData, 1, (size_t) numSamples);

        // The block process snaps the filter's state to zero below 1e-8 when it ends.
        pair[channel].process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}
