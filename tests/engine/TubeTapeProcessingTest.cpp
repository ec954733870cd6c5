#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int oneSecond = 48000;

struct Settings
{
    float tube = 0.0f;
    float tape = 0.0f;
};

// A neutral chain with the given stages, seeded, prepared after the settings so
// that no knob is still gliding.
std::unique_ptr<BrasswickZRXAudioProcessor> makeProcessor (Settings settings, juce::int64 seed = 7)
{
    auto processor = std::make_unique<BrasswickZRXAudioProcessor>();
    setNeutralChain (*processor);
    setParameter (*processor, ParameterIds::tubeMix, settings.tube);
    setParameter (*processor, ParameterIds::tapeMix, settings.tape);
    processor->setDriftSeed (seed);
    prepareProcessor (*processor, sampleRate);
    return processor;
}

juce::AudioBuffer<float> render (Settings settings, double frequency, float amplitude, juce::int64 seed = 7)
{
    auto processor = makeProcessor (settings, seed);
    auto buffer = makeSine (2, oneSecond, frequency, amplitude, sampleRate);
    processInBlocks (*processor, buffer, 512);
    return buffer;
}

// Amplitude of a harmonic over the settled second half, in whole periods.
double harmonic (const juce::AudioBuffer<float>& buffer, double fundamental, int number)
{
    return measureAmplitude (buffer, 0, fundamental * number, sampleRate, oneSecond / 2, oneSecond / 2);
}

double gainDb (double amplitude, double reference)
{
    return 20.0 * std::log10 (amplitude / reference);
}
} // namespace

TEST (TubeStage, SmallSignalGainFollowsTheDriveAndCompensation)
{
    struct Case
    {
        float tube;
        double gainDb;
    };

    // Full tube: 11 times into the shaper, -10 dB after it; half tube: 32.5 % of a
    // 4.25 times drive, the rest dry, -5 dB. The input peak adds a little at 200 Hz.
    const Case cases[] = { { 0.0f, 0.0 }, { 50.0f, 1.33 }, { 100.0f, 10.98 } };

    for (const auto& c : cases)
    {
        const auto output = render ({ c.tube, 0.0f }, 200.0, 1.0e-3f);
        const auto reference = 1.0e-3 * safetyFilterGain (200.0, sampleRate);
        EXPECT_NEAR (gainDb (harmonic (output, 200.0, 1), reference), c.gainDb, 0.2) << c.tube;
    }
}

TEST (TubeStage, SaturatesIntoOddHarmonicsWithItsAmount)
{
    const auto half = render ({ 50.0f, 0.0f }, 500.0, 0.5f);
    const auto full = render ({ 100.0f, 0.0f }, 500.0, 0.5f);

    const auto thirdOf = [] (const juce::AudioBuffer<float>& b)
    { return harmonic (b, 500.0, 3) / harmonic (b, 500.0, 1); };
    const auto secondOf = [] (const juce::AudioBuffer<float>& b)
    { return harmonic (b, 500.0, 2) / harmonic (b, 500.0, 1); };

    EXPECT_GT (thirdOf (full), 0.15);
    EXPECT_GT (thirdOf (half), 0.01);
    EXPECT_LT (thirdOf (half), thirdOf (full));
    EXPECT_LT (secondOf (full), 1.0e-3); // the shaper is symmetric

    // Hard drive clips near 1 before the -10 dB compensation.
    EXPECT_LT (harmonic (full, 500.0, 1), 0.45);
}

TEST (TapeStage, AddsEvenHarmonicsAndCompressesWithItsAmount)
{
    const auto half = render ({ 0.0f, 50.0f }, 500.0, 0.25f);
    const auto full = render ({ 0.0f, 100.0f }, 500.0, 0.25f);
    const auto clean = render ({}, 500.0, 0.25f);

    const auto secondOf = [] (const juce::AudioBuffer<float>& b)
    { return harmonic (b, 500.0, 2) / harmonic (b, 500.0, 1); };
    const auto thirdOf = [] (const juce::AudioBuffer<float>& b)
    { return harmonic (b, 500.0, 3) / harmonic (b, 500.0, 1); };

    // The negative half-wave is driven less than the positive one.
    EXPECT_LT (secondOf (clean), 1.0e-4);
    EXPECT_GT (secondOf (half), 1.0e-3);
    EXPECT_GT (secondOf (full), secondOf (half));
    EXPECT_GT (thirdOf (full), thirdOf (half));

    // The drive and its compensation keep the level within a few dB of the input.
    for (const auto* output : { &half, &full })
        EXPECT_NEAR (gainDb (harmonic (*output, 500.0, 1), harmonic (clean, 500.0, 1)), 0.0, 3.0);
}

TEST (TapeStage, SeededDriftReproducesItsOutput)
{
    const auto first = render ({ 30.0f, 80.0f }, 300.0, 0.3f, 42);
    const auto again = render ({ 30.0f, 80.0f }, 300.0, 0.3f, 42);
    const auto other = render ({ 30.0f, 80.0f }, 300.0, 0.3f, 43);

    float largestDifference = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < oneSecond; ++i)
        {
            ASSERT_EQ (first.getSample (channel, i), again.getSample (channel, i)) << i;
            largestDifference = std::max (largestDifference, std::abs (first.getSample (channel, i) - other.getSample (channel, i)));
        }
    }

    // The drift is a slow, small wander.
    EXPECT_GT (largestDifference, 0.0f);
    EXPECT_LT (largestDifference, 1.0e-3f);
}

TEST (TubeTapeStages, SilenceGivesSilenceButForTheTapeDrift)
{
    for (auto [settings, bound] : { std::pair { Settings { 100.0f, 0.0f }, 0.0f }, { Settings { 100.0f, 100.0f }, 1.0e-3f } })
    {
        auto processor = makeProcessor (settings);
        juce::AudioBuffer<float> buffer (2, 2 * oneSecond);
        buffer.clear();
        processInBlocks (*processor, buffer, 512);

        // The drift walk biases the tape shaper by at most 0.0005.
        EXPECT_LE (buffer.getMagnitude (0, buffer.getNumSamples()), bound) << settings.tape;
    }
}

TEST (TubeTapeStages, MonoRunsTheLeftChannelAsStereoDoes)
{
    // With identical channels the stereo detector hears the left channel alone, and
    // the crosstalk scales each channel by 1.001; mono has no crosstalk. Up to the
    // rounding noise of the 10 Hz safety high-pass, mono is the stereo left channel.
    auto stereoProcessor = makeProcessor ({ 80.0f, 80.0f });
    auto monoProcessor = makeProcessor ({ 80.0f, 80.0f });

    auto stereo = makeSine (2, oneSecond / 4, 330.0, 0.5f, sampleRate);
    auto mono = makeSine (1, oneSecond / 4, 330.0, 0.5f, sampleRate);
    processInBlocks (*stereoProcessor, stereo, 512);
    processInBlocks (*monoProcessor, mono, 512);

    for (int i = 0; i < mono.getNumSamples(); ++i)
        ASSERT_NEAR (mono.getSample (0, i) * 1.001f, stereo.getSample (0, i), 2.0e-3f) << i;
}

TEST (TubeTapeStages, ANonFiniteBurstLeavesNothingBehind)
{
    for (const auto poison : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        auto clean = makeProcessor ({ 60.0f, 90.0f });
        auto poisoned = makeProcessor ({ 60.0f, 90.0f });

        for (auto* processor : { clean.get(), poisoned.get() })
        {
            processor->v3Enabled = true;
            setParameter (*processor, ParameterIds::outLowCutFreq, 80.0f);
            setParameter (*processor, ParameterIds::clipMode, 2.0f);
        }

        auto cleanBuffer = makeSine (2, oneSecond, 250.0, 0.5f, sampleRate);
        auto poisonedBuffer = cleanBuffer;

        for (int i = 5000; i < 5040; ++i)
            poisonedBuffer.setSample (0, i, poison);

        processInBlocks (*clean, cleanBuffer, 512);
        processInBlocks (*poisoned, poisonedBuffer, 512);

        // Once the chain has restarted, the stages, the level detector among them,
        // sound as they do without the burst.
        const auto tail = oneSecond / 2;
        for (int channel = 0; channel < 2; ++channel)
        {
            ASSERT_TRUE (TestSignals::allFinite (poisonedBuffer.getReadPointer (channel, 6144), oneSecond - 6144)) << channel;

            const auto expected = cleanBuffer.getRMSLevel (channel, tail, oneSecond - tail);
            EXPECT_NEAR (poisonedBuffer.getRMSLevel (channel, tail, oneSecond - tail), expected, 0.01f * expected) << channel;
        }
    }
}
