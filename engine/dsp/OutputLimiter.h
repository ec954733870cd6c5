#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// Limiter modes, in the order of the "clipMode" choices.
enum class LimiterMode
{
    off = 0,
    safe = 1,
    aggro = 2
};

// Peak limiter of the output: instant attack, exponential release, each channel on
// its own. Gains aim at the threshold (-0.01 dB); the ceiling (-0.003 dB) is only a
// backstop for rounding.
class OutputLimiter
{
public:
    static constexpr float threshold = 0.998849392f;
    static constexpr float ceiling = 0.999654651f;

    // Per-sample release coefficient: 10 ms in "AGGRO", 150 ms otherwise.
    static float releaseCoefficient (int mode, float sampleRate) noexcept;

    void prepare (double sampleRate, int mode);

    // Once per block, with the "clipMode" index: the limiter fades in or out over
    // 23 ms, and a new release time glides in over the same time.
    void setMode (int mode) noexcept;

    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    // For blocks in which the chain does not run.
    void skip (int numSamples) noexcept;

    // Forgets any gain reduction.
    void reset() noexcept;

    float getGain (int channel) const noexcept { return limiterGain[(size_t) channel]; }

private:
    bool isFadedOut() const noexcept;

    std::array<float, 2> limiterGain { 1.0f, 1.0f };
    juce::SmoothedValue<float> clipOnSmoother, releaseCoeffSmoother;
    float limiterReleaseCoeff = 0.0f;
    float sampleRate = 44100.0f;
    int lastClipMode = -1;
};
