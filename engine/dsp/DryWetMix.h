#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The global dry/wet blend. The wet share follows the mix smoother sample by sample,
// so it is exactly 0 on the sample where the chain may stop and starts from 0 when
// the chain resumes: engaging and releasing the bypass never steps.
class DryWetMix
{
public:
    // When the memory cannot be allocated, throws std::bad_alloc and keeps the memory
    // it had.
    void prepare (int numChannels, int maxBlockSize);

    // Keeps the unprocessed input for the blend; skipped while the output is fully wet.
    void pushDrySamples (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, const juce::SmoothedValue<float>& wetShare);

    // Blends the kept input into the processed buffer, advancing wetShare by numSamples.
    void mixWetSamples (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, juce::SmoothedValue<float>& wetShare);

private:
    static bool isFullyWet (const juce::SmoothedValue<float>& wetShare);

    juce::AudioBuffer<float> dry;
    juce::HeapBlock<float, true> ramp;
};
