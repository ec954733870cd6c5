/*
 * Drives the processor at extreme and odd settings and checks that its output stays finite and
 * bounded. Signals pass through processInBlocks at rates from 1 Hz to 192 kHz, with every control
 * at either end alone and all together. Another case injects a NaN or infinite burst. Each control
 * end is a ControlEnd whose apply function runs before preparation. returnEveryControlToItsDefault
 * resets them partway through, to check that the chain settles after a change too.
 */
#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace
{
// end is exclusive, so passing getNumSamples covers the whole buffer.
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
    // Both channels carry 40 Hz at 2.0 and noise in [-1, 1). Only the left adds a tone at 0.4 of
    // the rate, so its peak can reach 4.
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

// One end of one control: a parameter's plain value or an editor setting.
struct ControlEnd
{
    juce::String name;
    std::function<void (BrasswickZRXAudioProcessor&)> apply;
    // Set for the one end of bypass or mix that leaves the input dry. everyControlAtEitherEnd
    // leaves that end out of the combined settings, so the other controls stay audible.
    bool leavesTheInputDry = false;
};

std::vector<ControlEnd> controlEnds (bool top)
{
    const std::tuple<const char*, float, float> parameters[] {
        { ParameterIds::bypassOn, 0.0f, 1.0f },
        { ParameterIds::inputGain, -24.0f, 24.0f },
        { ParameterIds::outputGain, -24.0f, 24.0f },
        { ParameterIds::trafoOn, 0.0f, 1.0f },
        { ParameterIds::outLowCutFreq, 10.0f, 20000.0f },
        { ParameterIds::outHighCutFreq, 10.0f, 20000.0f },
        { ParameterIds::globalMix, 0.0f, 100.0f },
        { ParameterIds::clipMode, 0.0f, 2.0f },
        { ParameterIds::tonePost, 0.0f, 1.0f },
        { ParameterIds::toneTilt, 0.0f, 100.0f },
        { ParameterIds::tubeMix, 0.0f, 100.0f },
        { ParameterIds::tapeMix, 0.0f, 100.0f },
    };

    std::vector<ControlEnd> ends;

    for (const auto& [id, bottom, topValue] : parameters)
    {
        const auto value = top ? topValue : bottom;
        // Only the bypass at its top (1) and the mix at its bottom (0) count as dry.
        const auto dry = juce::String (id) == (top ? ParameterIds::bypassOn : ParameterIds::globalMix);
        ends.push_back ({ juce::String (id) + " " + juce::String (value), [id = juce::String (id), value] (auto& processor)
                          { setParameter (processor, id, value); },
                          dry });
    }

    // The trafo and drift amounts and the tanh27 switch are processor fields, not parameters.
    // Their ends are 50 and 150, 0 and 5, and off and on.
    const auto trafoAmount = top ? 150.0f : 50.0f;
    const auto driftAmount = top ? 5.0f : 0.0f;
    ends.push_back ({ "trafo amount " + juce::String (trafoAmount), [trafoAmount] (auto& processor)
                      { processor.trafoAmount = trafoAmount; } });
    ends.push_back ({ "drift amount " + juce::String (driftAmount), [driftAmount] (auto& processor)
                      {
                          // Both ends switch v3Enabled on, so the bottom end is an enabled drift
                          // with amount 0.
                          processor.v3Enabled = true;
                          processor.v3Amount = driftAmount; } });
    ends.push_back ({ juce::String ("tanh27 ") + (top ? "on" : "off"), [top] (auto& processor)
                      { processor.tanh27Enabled = top; } });
    return ends;
}

// Each control alone at each end, then all at one end together, but for the end
// that leaves the input dry (the bypass on, the mix at 0).
std::vector<std::vector<ControlEnd>> everyControlAtEitherEnd()
{
    // Each end has 12 parameters and 3 fields. That gives 30 single settings and 2 combined ones
    // of 14 controls each (the dry end left out), 32 in all.
    std::vector<std::vector<ControlEnd>> settings;

    for (const auto top : { false, true })
        for (const auto& end : controlEnds (top))
            settings.push_back ({ end });

    for (const auto top : { false, true })
    {
        std::vector<ControlEnd> together;

        for (const auto& end : controlEnds (top))
            if (! end.leavesTheInputDry)
                together.push_back (end);

        settings.push_back (together);
    }

    return settings;
}

void returnEveryControlToItsDefault (BrasswickZRXAudioProcessor& processor)
{
    // setValueNotifyingHost takes a normalised value, as getDefaultValue returns, so no conversion
    // to plain values is needed.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    // getParameters does not reach these fields, so they are set by hand.
    processor.trafoAmount = 100.0f;
    processor.v3Enabled = false;
    processor.v3Amount = 1.0f;
    processor.tanh27Enabled = true;
}

// How far the level of [start + length, start + 2 length) is from [start, start + length).
float levelChangeDb (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    const auto* samples = buffer.getReadPointer (channel);
    // If the second window's RMS is half the first's, the result is about -6.02 dB. A ratio of
    // zero gives the -200 floor instead of minus infinity.
    return juce::Decibels::gainToDecibels (TestSignals::rms (samples + start + length, length) / TestSignals::rms (samples + start, length), -200.0f);
}
} // namespace

TEST (ChainRobustness, EverySampleRateGivesFiniteOutputAtExtremeSettings)
{
    for (const auto rate : { 1000.0, 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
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
            // Only checks that nothing has blown up. Input and output gains of +24 dB on a program
            // that peaks near 4 may legitimately exceed full scale.
            EXPECT_LT (buffer.getMagnitude (0, buffer.getNumSamples()), 1.0e3f);
        }
    }
}

// At the lowest rate taken, 1 kHz, most design frequencies pass Nyquist. With every
// control at either end, alone and all together, in blocks of 1, 32 and 4,096
// samples, a loud tone comes out finite and at a steady level once the designs
// have settled, and the silence after it decays to silence, also once every
// control has returned to its default.
TEST (ChainRobustness, AtTheLowestRateEveryControlAtEitherEndSettles)
{
    constexpr double rate = 1000.0;
    // Times are in samples. At 1 kHz a second is 1000 samples, so 15 half-seconds is sample 7500,
    // halfway through the silence.
    constexpr int second = (int) rate;
    constexpr int halfSecond = second / 2;

    for (const auto& setting : everyControlAtEitherEnd())
    {
        juce::StringArray names;

        for (const auto& end : setting)
            names.add (end.name);

        for (const auto blockSize : { 1, 32, 4096 })
        {
            SCOPED_TRACE (names.joinIntoString (", ") + ", blocks of " + juce::String (blockSize));

            BrasswickZRXAudioProcessor processor;

            for (const auto& end : setting)
                end.apply (processor);

            prepareProcessor (processor, rate, blockSize);

            // Five seconds of a 40 Hz and a 400 Hz tone, 9.5 dB over full scale,
            // then five seconds of silence; halfway through it the controls return.
            auto buffer = makeSine (2, 10 * second, 40.0, 2.0f, rate);
            // Only the left gets the 400 Hz tone on top of the shared 40 Hz at 2.0. Its peak is
            // about 3, roughly 9.5 dB over full scale.
            buffer.addFrom (0, 0, makeSine (1, 5 * second, 400.0, 1.0f, rate), 0, 0, 5 * second);
            buffer.clear (5 * second, 5 * second);

            processInBlocks (processor, buffer, blockSize, [&] (int start)
                             {
                                 // Fires once, on the first block that starts at or after sample
                                 // 7500. With blocks of 1 that is 7500, with 32 it is 7520, and
                                 // with 4096 it is 8192.
                                 if (start >= 15 * halfSecond && start < 15 * halfSecond + blockSize)
                                     returnEveryControlToItsDefault (processor); });

            for (int channel = 0; channel < 2; ++channel)
                ASSERT_TRUE (TestSignals::allFinite (buffer.getReadPointer (channel), buffer.getNumSamples())) << channel;

            EXPECT_LT (buffer.getMagnitude (0, 5 * second), 10.0f);

            for (int channel = 0; channel < 2; ++channel)
                EXPECT_NEAR (levelChangeDb (buffer, channel, 4 * second, halfSecond), 0.0f, 0.5f) << channel;

            // Samples 7000 to 7500 are the last silence before the controls return. The next check
            // covers 9500 to 10000, the end of the buffer, after they have returned.
            EXPECT_LT (buffer.getMagnitude (14 * halfSecond, halfSecond), 1.0e-5f);
            EXPECT_LT (buffer.getMagnitude (19 * halfSecond, halfSecond), 1.0e-5f);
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

        // A tenth of the rate stays below Nyquist however low the rate is: 0.1 Hz at a rate of 1
        // Hz.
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

        // Forty samples on the left channel only, starting 100 samples into the sixth block.
        for (int i = burstBlock + 100; i < burstBlock + 140; ++i)
            buffer.setSample (0, i, poison);

        processInBlocks (processor, buffer, blockSize);

        // Checking starts at the block after the burst, so the burst's own block is not checked.
        EXPECT_TRUE (allFinite (buffer, burstBlock + blockSize, buffer.getNumSamples()));
        // The last block must still carry signal above 0.1, which shows the chain recovered rather
        // than staying silent.
        EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples() - blockSize, blockSize), 0.1f);
        EXPECT_TRUE (std::isfinite (processor.getOutputLevelDb (0)));
        EXPECT_TRUE (std::isfinite (processor.getOutputLevelDb (1)));
    }
}
