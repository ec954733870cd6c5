#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Signals and measurements shared by the DSP tests.
namespace TestSignals
{
std::vector<float> sine (float frequency, float sampleRate, float amplitude, int numSamples);

// Deterministic white noise in -amplitude..amplitude.
std::vector<float> noise (int numSamples, float amplitude, juce::int64 seed = 1);

float peak (const float* samples, int numSamples);
float peak (const std::vector<float>& samples);
float rms (const float* samples, int numSamples);

// Amplitude of one frequency in a signal (a single DFT bin, Hann-windowed).
float amplitudeAt (const float* samples, int numSamples, float frequency, float sampleRate);

// The largest difference between neighbouring samples.
float largestStep (const float* samples, int numSamples);

// The largest second difference, |x[i] - 2 x[i-1] + x[i-2]|: how rough a signal
// is; a click stands out of a smooth signal's small value.
float roughness (const float* samples, int numSamples);

bool allFinite (const float* samples, int numSamples);
} // namespace TestSignals
