/*
 * Runs stereo buffers through the processor at 48 kHz to check the output stages: the limiter's
 * ceiling per mode, the output meters and how often they update, the cut-off filters' recovery
 * from extreme settings, the drift saturation's channel difference and the crosstalk level. Each
 * case builds and prepares its own processor and feeds its buffer in blocks.
 */
#include "ProcessorTestSupport.h"

#include "engine/dsp/OutputLimiter.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;

// The limiter holds peaks at -0.01 dB.
const float limiterThreshold = juce::Decibels::decibelsToGain (-0.01f);

// Stereo buffer that is silent before sample at and holds height from there to the end, a step in
// DC.
juce::AudioBuffer<float> makeStep (int numSamples, int at, float height)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();

    for (int channel = 0; channel < 2; ++channel)
        for (int i = at; i < numSamples; ++i)
            buffer.setSample (channel, i, height);

    return buffer;
}
} // namespace

// Three inputs, a step to 0.9 at sample 2000, an 80 Hz sine at full scale and a 3 kHz sine at 0.7,
// each get 24 dB of input gain plus tube and tone settings; the peak is compared with a tolerance
// of one millionth of the threshold.
TEST (LimiterInTheChain, HoldsEveryPeakBelowTheThresholdInSafeAndAggro)
{
    std::vector<juce::AudioBuffer<float>> signals;
    signals.push_back (makeStep (24000, 2000, 0.9f));
    signals.push_back (makeSine (2, 24000, 80.0, 1.0f, sampleRate));
    signals.push_back (makeSine (2, 24000, 3000.0, 0.7f, sampleRate));

    for (auto mode : { LimiterMode::safe, LimiterMode::aggro })
    {
        for (size_t s = 0; s < signals.size(); ++s)
        {
            BrasswickZRXAudioProcessor processor;
            setParameter (processor, ParameterIds::clipMode, (float) mode);
            setParameter (processor, ParameterIds::inputGain, 24.0f);
            setParameter (processor, ParameterIds::tubeMix, 40.0f);
            setParameter (processor, ParameterIds::toneTilt, 80.0f);
            prepareProcessor (processor, sampleRate);

            // Driven well over: the peaks sit at the threshold and never above it.
            auto buffer = signals[s];
            processInBlocks (processor, buffer, 512);
            EXPECT_NEAR (buffer.getMagnitude (0, buffer.getNumSamples()), limiterThreshold, limiterThreshold * 1.0e-6f)
                << "mode " << (int) mode << ", signal " << s;
        }
    }
}

TEST (LimiterInTheChain, OffLetsPeaksThrough)
{
    BrasswickZRXAudioProcessor processor;
    setNeutralChain (processor);
    setParameter (processor, ParameterIds::inputGain, 12.0f);
    prepareProcessor (processor, sampleRate);

    // 12 dB is a gain of about 3.98, so the 0.9 sine would peak near 3.58; a peak above 3.0 shows
    // nothing held it back.
    auto buffer = makeSine (2, 24000, 1000.0, 0.9f, sampleRate);
    processInBlocks (processor, buffer, 512);
    EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 3.0f);
}

TEST (MeterReadings, FollowEachPiecesPeak)
{
    struct Case
    {
        float inputGainDb;
        float amplitude;
        int clipMode;
        float expectedDb;
    };

    // Each reading is a channel's peak in dB: silence reads the -100 floor, a full-scale sine 0
    // dB, and 6 dB of gain reads 6 dB with mode 0 but the limiter's -0.01 dB with mode 1.
    const Case cases[] = {
        { 0.0f, 0.0f, 0, -100.0f },
        { 0.0f, 1.0f, 0, 0.0f },
        { 6.0f, 1.0f, 0, 6.0f },
        { 6.0f, 1.0f, 1, -0.01f },
    };

    for (const auto& c : cases)
    {
        BrasswickZRXAudioProcessor processor;
        setNeutralChain (processor);
        setParameter (processor, ParameterIds::inputGain, c.inputGainDb);
        setParameter (processor, ParameterIds::clipMode, (float) c.clipMode);
        prepareProcessor (processor, sampleRate);

        auto buffer = makeSine (2, 9600, 1000.0, c.amplitude, sampleRate);
        processInBlocks (processor, buffer, 4800);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR (processor.getOutputLevelDb (channel), c.expectedDb, 0.05f) << c.inputGainDb << " dB, mode " << c.clipMode;
    }
}

TEST (MeterReadings, CountOneUpdatePerProcessedPiece)
{
    BrasswickZRXAudioProcessor processor;
    setNeutralChain (processor);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 100000);
    buffer.clear();

    processor.processBlock (buffer, midi); // not prepared yet
    EXPECT_EQ (processor.getMeterUpdateCount(), 0);
    EXPECT_EQ (processor.getOutputLevelDb (0), -100.0f);

    prepareProcessor (processor, sampleRate, 512);
    processor.processBlock (buffer, midi); // four pieces of at most 32768 samples
    // 100000 samples in pieces of at most 32768 give four: three full ones and 1696 samples from
    // 98304.
    EXPECT_EQ (processor.getMeterUpdateCount(), 4);

    // The last piece decides the readings.
    buffer.setSample (0, 10, 0.5f);

    // The sine fills only the last piece of channel 1, the piece whose peaks the meters show.
    for (int i = 98304; i < 100000; ++i)
        buffer.setSample (1, i, 0.25f * (float) std::sin (0.1 * i));

    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getMeterUpdateCount(), 8);
    // The 0.5 sample at index 10 lies in the first piece, so channel 0 reads far below it.
    EXPECT_LT (processor.getOutputLevelDb (0), -60.0f);
    // A peak of 0.25 is 20·log10(0.25), about -12.04 dB.
    EXPECT_NEAR (processor.getOutputLevelDb (1), -12.04f, 0.25f);

    // A fully dry mix still meters.
    setParameter (processor, ParameterIds::globalMix, 0.0f);
    juce::AudioBuffer<float> small (2, 256);
    for (int i = 0; i < 40; ++i)
    {
        small.clear();
        processor.processBlock (small, midi);
    }
    // Forty blocks of 256 samples add one update each to the 8 before.
    EXPECT_EQ (processor.getMeterUpdateCount(), 48);
    EXPECT_EQ (processor.getOutputLevelDb (1), -100.0f);
}

// At every rate, including 8 kHz where 20000 Hz is past Nyquist, each pair of cut-offs at the ends
// of their ranges is applied after prepare with tape, tube and tone at 100. Then both filters go
// off and a new half second of 0.5 sine must peak between 0.3 and 1.0 over its last quarter
// second.
TEST (OutputStagesInTheChain, FiltersStayStableAtEveryRateWithTheCutoffsAtTheEnds)
{
    for (auto rate : { 8000.0, 22050.0, 32000.0, 44100.0, 96000.0, 192000.0 })
    {
        for (auto [lowCut, highCut] : { std::pair { 20000.0f, 10.0f }, { 10.0f, 20000.0f }, { 20000.0f, 20000.0f } })
        {
            BrasswickZRXAudioProcessor processor;
            setParameter (processor, ParameterIds::tapeMix, 100.0f);
            setParameter (processor, ParameterIds::tubeMix, 100.0f);
            setParameter (processor, ParameterIds::toneTilt, 100.0f);
            processor.v3Enabled = true;
            prepareProcessor (processor, rate);
            setParameter (processor, ParameterIds::outLowCutFreq, lowCut);
            setParameter (processor, ParameterIds::outHighCutFreq, highCut);

            auto buffer = makeSine (2, (int) rate / 2, 997.0, 0.5f, rate);
            processInBlocks (processor, buffer, 512);

            // Then both off: whatever the filters did, they leave nothing behind.
            setParameter (processor, ParameterIds::outLowCutFreq, 0.0f);
            setParameter (processor, ParameterIds::outHighCutFreq, 20001.0f);
            auto after = makeSine (2, (int) rate / 2, 997.0, 0.5f, rate);
            processInBlocks (processor, after, 512);

            const auto tail = after.getNumSamples() / 2;
            EXPECT_GT (after.getMagnitude (0, tail, tail), 0.3f) << rate << " Hz, " << lowCut << " / " << highCut;
            EXPECT_LT (after.getMagnitude (0, tail, tail), 1.0f) << rate << " Hz, " << lowCut << " / " << highCut;
        }
    }
}

// Renders one 220 Hz sine with drift off, on at amount 0 and on at amount 5: amount 0 must match
// drift off sample for sample with equal channels, and amount 5 must set the channels apart by
// more than 1e-5 but less than 0.01.
TEST (OutputStagesInTheChain, DriftSaturationSetsIdenticalChannelsApart)
{
    auto render = [] (bool drift, float amount)
    {
        BrasswickZRXAudioProcessor processor;
        setNeutralChain (processor);
        processor.v3Enabled = drift;
        processor.v3Amount = amount;
        prepareProcessor (processor, sampleRate);
        auto buffer = makeSine (2, 24000, 220.0, 0.8f, sampleRate);
        processInBlocks (processor, buffer, 512);
        return buffer;
    };

    const auto off = render (false, 1.0f);
    const auto silentDrift = render (true, 0.0f);
    const auto fullDrift = render (true, 5.0f);

    for (int i = 0; i < off.getNumSamples(); ++i)
    {
        ASSERT_EQ (silentDrift.getSample (0, i), off.getSample (0, i)) << i;
        ASSERT_EQ (off.getSample (0, i), off.getSample (1, i)) << i;
    }

    float largestDifference = 0.0f;
    for (int i = 0; i < fullDrift.getNumSamples(); ++i)
        largestDifference = std::max (largestDifference, std::abs (fullDrift.getSample (0, i) - fullDrift.getSample (1, i)));

    EXPECT_GT (largestDifference, 1.0e-5f);
    EXPECT_LT (largestDifference, 0.01f);
}

TEST (OutputStagesInTheChain, CrosstalkLeaksATraceIntoTheOtherChannel)
{
    BrasswickZRXAudioProcessor processor;
    setNeutralChain (processor);
    prepareProcessor (processor, sampleRate);

    auto buffer = makeSine (2, 24000, 1000.0, 0.5f, sampleRate);
    buffer.clear (1, 0, buffer.getNumSamples());
    processInBlocks (processor, buffer, 512);

    const auto left = measureAmplitude (buffer, 0, 1000.0, sampleRate, 12000, 12000);
    const auto right = measureAmplitude (buffer, 1, 1000.0, sampleRate, 12000, 12000);
    // The 1 kHz amplitude leaking into the silent right channel, measured over the second half
    // second, must be a thousandth of the left's, which is -60 dB.
    EXPECT_NEAR (right / left, 0.001, 1.0e-6);
}
