/*
 * Generates sine and seeded noise test signals and measures them. The measurements cover peak,
 * RMS, the amplitude at one frequency, and the largest first and second differences between
 * samples. They take a raw pointer and a count, so a test can point them at any buffer.
 */
#include "TestSignals.h"

#include <cmath>

namespace TestSignals
{
std::vector<float> sine (float frequency, float sampleRate, float amplitude, int numSamples)
{
    std::vector<float> samples ((size_t) numSamples);
    // Phase advances by 2π·f/fs per sample, in double; 1000 Hz at 48000 Hz gives about 0.131
    // radians.
    const auto step = juce::MathConstants<double>::twoPi * frequency / sampleRate;

    for (int i = 0; i < numSamples; ++i)
        samples[(size_t) i] = amplitude * (float) std::sin (step * i);

    return samples;
}

std::vector<float> noise (int numSamples, float amplitude, juce::int64 seed)
{
    // A fixed seed yields the same samples on every run; nextFloat's 0..1 is mapped to -1..1
    // before scaling.
    juce::Random random (seed);
    std::vector<float> samples ((size_t) numSamples);

    for (auto& s : samples)
        s = amplitude * (2.0f * random.nextFloat() - 1.0f);

    return samples;
}

float peak (const float* samples, int numSamples)
{
    float result = 0.0f;

    for (int i = 0; i < numSamples; ++i)
        result = std::max (result, std::abs (samples[i]));

    return result;
}

float peak (const std::vector<float>& samples)
{
    return peak (samples.data(), (int) samples.size());
}

float rms (const float* samples, int numSamples)
{
    double sum = 0.0;

    for (int i = 0; i < numSamples; ++i)
        sum += (double) samples[i] * samples[i];

    // The max with 1 keeps an empty count from dividing by zero, so it then returns 0.
    return (float) std::sqrt (sum / std::max (1, numSamples));
}

float amplitudeAt (const float* samples, int numSamples, float frequency, float sampleRate)
{
    double re = 0.0, im = 0.0, windowSum = 0.0;
    const auto step = juce::MathConstants<double>::twoPi * frequency / sampleRate;

    for (int i = 0; i < numSamples; ++i)
    {
        // A Hann window tapers both ends, so a frequency that does not fill a whole number of
        // cycles leaks less into this bin.
        const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / numSamples);
        re += window * samples[i] * std::cos (step * i);
        im += window * samples[i] * std::sin (step * i);
        windowSum += window;
    }

    // Dividing by the window's sum rather than the count undoes the window's loss. The 2 restores
    // the half of a real sine's amplitude that falls at the negative frequency. A 0.5 sine on the
    // bin reads back near 0.5.
    return (float) (2.0 * std::sqrt (re * re + im * im) / windowSum);
}

float largestStep (const float* samples, int numSamples)
{
    float result = 0.0f;

    // Starting at 1 means one sample or none gives 0.
    for (int i = 1; i < numSamples; ++i)
        result = std::max (result, std::abs (samples[i] - samples[i - 1]));

    return result;
}

float roughness (const float* samples, int numSamples)
{
    float result = 0.0f;

    // A straight line, however steep, scores 0; a jump of height h scores h, at the jump and again
    // one sample later.
    for (int i = 2; i < numSamples; ++i)
        result = std::max (result, std::abs (samples[i] - 2.0f * samples[i - 1] + samples[i - 2]));

    return result;
}

bool allFinite (const float* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            return false;

    return true;
}
} // namespace TestSignals
