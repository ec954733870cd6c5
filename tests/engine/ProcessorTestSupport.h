#pragma once

#include "engine/BrasswickZRXAudioProcessor.h"

#include <functional>

// Drives a processor the way a host does: rate and block size, then prepareToPlay.
void prepareProcessor (BrasswickZRXAudioProcessor& processor, double sampleRate, int blockSize = 512);

// Sets a parameter to a plain value (dB, percent, Hz, choice index, 0/1).
void setParameter (BrasswickZRXAudioProcessor& processor, const juce::String& id, float plainValue);

// Runs the buffer through processBlock in consecutive blocks of blockSize samples;
// beforeBlock, when given, runs ahead of each block with the block's start sample.
void processInBlocks (BrasswickZRXAudioProcessor& processor,
                      juce::AudioBuffer<float>& buffer,
                      int blockSize,
                      const std::function<void (int)>& beforeBlock = {});

juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequency, float amplitude, double sampleRate);

// Amplitude of the component at frequency in samples [start, start + length),
// by projection on a sine and a cosine; exact when the span holds whole periods.
double measureAmplitude (const juce::AudioBuffer<float>& buffer, int channel, double frequency, double sampleRate, int start, int length);

// Largest change from one sample to the next in [start, end).
float largestStep (const juce::AudioBuffer<float>& buffer, int channel, int start, int end);

// Neutral settings: no transformer, no limiter, flat tone; the chain then shapes the
// signal only through its fixed safety filters.
void setNeutralChain (BrasswickZRXAudioProcessor& processor);

// Gain of the fixed output safety filters (10 Hz high-pass, low-pass near the top).
double safetyFilterGain (double frequency, double sampleRate);
