#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// The output levels that the editor's meter polls: each channel's block peak in dB,
// and a counter that tells the meter a new block has been measured.
class OutputMeter
{
public:
    static constexpr float silenceDb = -100.0f;

    // Audio thread, once per processed block, on the final output.
    void update (const float* const* channels, int numChannels, int numSamples) noexcept;

    float getOutputLevelDb (int channel) const noexcept;
    int getMeterUpdateCount() const noexcept;

private:
    std::array<std::atomic<float>, 2> outputLevelDb { silenceDb, silenceDb };
    std::atomic<int> meterUpdateCount { 0 };
};
