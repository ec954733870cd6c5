#pragma once

#include "engine/dsp/PreciseFilterPair.h"

// The transformer stage: the signal is driven into a soft shaper, levelled by the
// inverse square root of the drive, given a gentle 90 Hz bump and blended in by its
// on/off ramp. The filter and the ramp belong to the processor; this class holds the
// per-block working memory.
class Transformer
{
public:
    // Sizes the working memory for blocks of up to maxBlockSize samples. When it
    // cannot be allocated, throws std::bad_alloc and keeps the memory it had.
    void prepare (int maxBlockSize);

    // amountPercent is the editor's trafo amount; it is held to 50..150.
    void process (juce::AudioBuffer<float>& buffer,
                  int numChannels,
                  int numSamples,
                  PreciseFilterPair& filter,
                  juce::SmoothedValue<float>& onRamp,
                  float amountPercent,
                  bool useTanh27);

private:
    juce::AudioBuffer<float> shaped;
    juce::HeapBlock<float, true> ramp;
};
