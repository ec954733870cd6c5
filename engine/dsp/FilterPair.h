#pragma once

#include <juce_dsp/juce_dsp.h>

// One design applied to both channels: filter 0 runs the left channel, filter 1 the
// right. Both filters always hold the same coefficients object, so redesigning that
// object in place retunes the pair without touching its state.
struct FilterPair
{
    using Filter = juce::dsp::IIR::Filter<float>;
    using CoefficientsPtr = juce::dsp::IIR::Coefficients<float>::Ptr;

    // Shares the coefficients and sizes each filter's state for their order, so the
    // audio thread never has to.
    void setCoefficients (const CoefficientsPtr& newCoefficients);

    Filter& operator[] (int channel) noexcept { return filters[(size_t) channel]; }

    std::array<Filter, 2> filters;
};

void resetFilterPair (FilterPair& pair);

// Runs filter c over channel c in place for the first numChannels channels.
void processFilterChannels (juce::AudioBuffer<float>& buffer, int numSamples, int numChannels, FilterPair& pair);
