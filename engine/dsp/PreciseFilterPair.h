#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// A second-order section per channel (filter c runs channel c) computed in double
// precision. For fixed low-frequency designs whose poles sit so close to z = 1
// that single-precision round-off would be heard as noise.
class PreciseFilterPair
{
public:
    // b0, b1, b2, a0, a1, a2, as the framework's coefficient makers give them.
    using Design = std::array<double, 6>;

    // Takes a new design and clears the state.
    void setDesign (const Design& design) noexcept;
    void reset() noexcept;

    // Runs filter c over channel c in place for the first numChannels channels.
    void process (juce::AudioBuffer<float>& buffer, int numSamples, int numChannels) noexcept;

    // Runs the filter of one channel (0 or 1) over samples in place.
    void processChannel (int channel, float* samples, int numSamples) noexcept;

private:
    struct State
    {
        double s1 = 0.0;
        double s2 = 0.0;
    };

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    std::array<State, 2> states {};
};
