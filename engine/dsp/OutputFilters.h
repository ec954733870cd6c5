#pragma once

#include "engine/dsp/OutputCutoffs.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The user's output high-pass and low-pass (resonance 0.707 each), with smoothed
// cut-offs and smoothed on/off blends so that neither a sweep nor a switch clicks.
class OutputFilters
{
public:
    void prepare (double sampleRate, int maximumBlockSize, float lowCutValue, float highCutValue);

    // Once per block, with the raw parameter values. A filter that is switched off
    // keeps its last frequency while it fades out.
    void setTargets (float lowCutValue, float highCutValue) noexcept;

    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    // While the chain does not run, the frequencies keep gliding; the on/off
    // blends wait.
    void skipFrequencySmoothers (int numSamples) noexcept;

    // Clears the filters' memory, keeping their settings.
    void reset() noexcept;

private:
    using Filter = juce::dsp::StateVariableTPTFilter<float>;

    void setCutoffs (float highPassCutoff, float lowPassCutoff) noexcept;
    void resetNonFiniteFilters (int numChannels) noexcept;

    std::array<Filter, 2> outputHighPass, outputLowPass;
    juce::SmoothedValue<float> highPassFreqSmoother, lowPassFreqSmoother;
    juce::SmoothedValue<float> highPassOnSmoother, lowPassOnSmoother;
    std::array<float, 2> lastFilterOutputs {};
    float lastHighPassCutoff = -1.0f;
    float lastLowPassCutoff = -1.0f;
    float sampleRate = 44100.0f;
};
