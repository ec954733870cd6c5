#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
bool allFinite (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = start; i < end; ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

// Loud program: a low and a high sine on top of noise, well past full scale.
juce::AudioBuffer<float> makeLoudProgram (int numSamples, double rate)
{
    auto buffer = makeSine (2, numSamples, 40.0, 2.0f, rate);
    buffer.addFrom (0, 0, makeSine (1, numSamples, 0.4 * rate, 1.0f, rate), 0, 0, numSamples);
    juce::Random random (99);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.addSample (channel, i, 2.0f * random.nextFloat() - 1.0f);

    return buffer;
}

struct ExtremeSetting
{
    const char* name;
    float toneTilt;
    float inputGain;
    float outputGain;
    float trafoAmount;
};

const ExtremeSetting extremes[] {
    { "bass tilt, hot", 0.0f, 24.0f, 24.0f, 150.0f },
    { "treble tilt, hot", 100.0f, 24.0f, 24.0f, 150.0f },
    { "treble tilt, quiet", 100.0f, -24.0f, -24.0f, 50.0f },
};
} // namespace

TEST (ChainRobustness, EverySampleRateGivesFiniteOutputAtExtremeSettings)
{
    for (const auto rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        for (const auto& setting : extremes)
        {
            SCOPED_TRACE (juce::String (setting.name) + " at " + juce::String (rate));

            BrasswickZRXAudioProcessor processor;
            setParameter (processor, ParameterIds::toneTilt, setting.toneTilt);
            setParameter (processor, ParameterIds::inputGain, setting.inputGain);
            setParameter (processor, ParameterIds::outputGain, setting.outputGain);
            setParameter (processor, ParameterIds::tubeMix, 100.0f);
            setParameter (processor, ParameterIds::tapeMix, 100.0f);
            processor.trafoAmount = setting.trafoAmount;
            prepareProcessor (processor, rate, 512);

            auto buffer = makeLoudProgram ((int) rate / 2, rate);
            processInBlocks (processor, buffer, 512);

            EXPECT_TRUE (allFinite (buffer, 0, buffer.getNumSamples()));
            EXPECT_LT (buffer.getMagnitude (0, buffer.getNumSamples()), 1.0e3f);
        }
    }
}

TEST (ChainRobustness, AbsurdSampleRatesPrepareAndGiveFiniteOutput)
{
    // Far below any host's rate every fixed design frequency passes Nyquist; the
    // designs hold them below it and the preparation finishes at once.
    for (const auto rate : { 1.0, 20.0, 100.0, 179.0 })
    {
        BrasswickZRXAudioProcessor processor;
        setParameter (processor, ParameterIds::tapeMix, 100.0f);
        setParameter (processor, ParameterIds::tubeMix, 100.0f);
        prepareProcessor (processor, rate, 64);

        auto buffer = makeSine (2, 256, 0.1 * rate, 0.5f, rate);
        processInBlocks (processor, buffer, 64);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_TRUE (TestSignals::allFinite (buffer.getReadPointer (channel), buffer.getNumSamples())) << rate;
    }
}

TEST (ChainRobustness, RecoversWithinABlockAfterANonFiniteBurst)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    for (const auto poison : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        BrasswickZRXAudioProcessor processor;
        setParameter (processor, ParameterIds::toneTilt, 20.0f);
        setParameter (processor, ParameterIds::globalMix, 70.0f);
        prepareProcessor (processor, rate, blockSize);

        auto buffer = makeSine (2, 20 * blockSize, 300.0, 0.5f, rate);
        const auto burstBlock = 5 * blockSize;

        for (int i = burstBlock + 100; i < burstBlock + 140; ++i)
            buffer.setSample (0, i, poison);

        processInBlocks (processor, buffer, blockSize);

        EXPECT_TRUE (allFinite (buffer, burstBlock + blockSize, buffer.getNumSamples()));
        EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples() - blockSize, blockSize), 0.1f);
        EXPECT_TRUE (std::isfinite (processor.getOutputLevelDb (0)));
        EXPECT_TRUE (std::isfinite (processor.getOutputLevelDb (1)));
    }
}
