#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
// A sine made in double precision and rounded once to the buffer's floats.
juce::AudioBuffer<float> preciseSine (int numSamples, double frequency, double amplitude, double sampleRate)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto value = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
        buffer.setSample (0, i, value);
        buffer.setSample (1, i, value);
    }

    return buffer;
}

// THD+N in dB: what is left of [start, start + length) once the best-fitting sine
// at frequency and the DC offset are taken out (least squares), relative to that sine.
double thdPlusNoiseDb (const juce::AudioBuffer<float>& buffer, int channel, double frequency, double sampleRate, int start, int length)
{
    // Normal equations of the fit to sin, cos and 1.
    double m[3][3] {}, v[3] {};

    const auto basis = [&] (int i, double (&b)[3])
    {
        const auto phase = juce::MathConstants<double>::twoPi * frequency * i / sampleRate;
        b[0] = std::sin (phase);
        b[1] = std::cos (phase);
        b[2] = 1.0;
    };

    for (int i = start; i < start + length; ++i)
    {
        double b[3];
        basis (i, b);
        const auto y = (double) buffer.getSample (channel, i);

        for (int r = 0; r < 3; ++r)
        {
            v[r] += b[r] * y;

            for (int c = 0; c < 3; ++c)
                m[r][c] += b[r] * b[c];
        }
    }

    // Gaussian elimination; the matrix is well conditioned over whole periods.
    for (int pivot = 0; pivot < 3; ++pivot)
    {
        for (int r = pivot + 1; r < 3; ++r)
        {
            const auto factor = m[r][pivot] / m[pivot][pivot];

            for (int c = pivot; c < 3; ++c)
                m[r][c] -= factor * m[pivot][c];

            v[r] -= factor * v[pivot];
        }
    }

    double x[3];

    for (int r = 2; r >= 0; --r)
    {
        auto sum = v[r];

        for (int c = r + 1; c < 3; ++c)
            sum -= m[r][c] * x[c];

        x[r] = sum / m[r][r];
    }

    double residualEnergy = 0.0;

    for (int i = start; i < start + length; ++i)
    {
        double b[3];
        basis (i, b);
        const auto residual = (double) buffer.getSample (channel, i) - (x[0] * b[0] + x[1] * b[1] + x[2] * b[2]);
        residualEnergy += residual * residual;
    }

    const auto sineEnergy = 0.5 * (x[0] * x[0] + x[1] * x[1]) * length;
    return 10.0 * std::log10 (residualEnergy / sineEnergy);
}
} // namespace

// With the transformer, limiter and tone out of the way and the mix fully wet, the
// chain's fixed filters must not add audible round-off: the output holds the sine
// and nothing else down to -120 dB at every usual rate.
TEST (NeutralChain, AddsNoNoiseOrDistortionAboveMinus120Decibels)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const auto frequency : { 100.0, 1000.0 })
        {
            BrasswickZRXAudioProcessor processor;
            setNeutralChain (processor);
            setParameter (processor, ParameterIds::globalMix, 100.0f);
            setParameter (processor, ParameterIds::tubeMix, 0.0f);
            setParameter (processor, ParameterIds::tapeMix, 0.0f);
            setParameter (processor, ParameterIds::outLowCutFreq, 0.0f);
            setParameter (processor, ParameterIds::outHighCutFreq, 20001.0f);
            prepareProcessor (processor, sampleRate, 512);

            // -6 dBFS; the first second lets the 10 Hz high-pass settle.
            const auto second = (int) sampleRate;
            auto buffer = preciseSine (2 * second, frequency, 0.5, sampleRate);
            processInBlocks (processor, buffer, 512);

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto thdN = thdPlusNoiseDb (buffer, channel, frequency, sampleRate, second, second);
                EXPECT_LE (thdN, -120.0) << frequency << " Hz at " << sampleRate << " Hz, channel " << channel;
                std::cout << "[ THD+N    ] " << frequency << " Hz at " << sampleRate << " Hz, channel " << channel << ": " << thdN << " dB\n";
            }
        }
    }
}
