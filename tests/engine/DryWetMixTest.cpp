/*
 * Tests the processor's dry/wet path. Once bypass or a zero global mix has settled, the output
 * must equal the input bit for bit; moving into and out of either must not jump; and the first
 * block after preparation must already use the current mix. Sines are processed in blocks of 512,
 * with parameters set at the start of a block. Tone tilt and input gain are raised first so the
 * wet output clearly differs from the input.
 */
#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 512;

struct MixCase
{
    const char* name;
    const char* parameter;
    float dryValue;
    float wetValue;
};

// Lists the two ways to go dry, bypass on or global mix at 0, each with its dry and its wet
// setting.
const MixCase mixCases[] {
    { "bypass", ParameterIds::bypassOn, 1.0f, 0.0f },
    { "global mix", ParameterIds::globalMix, 0.0f, 100.0f },
};

// Samples from which the output must equal the input: the wet share reaches 0
// after the mix ramp's step count, counted from the block that saw the change.
int firstDrySample (int changeSample, int rampSteps)
{
    // Worked example: a change at sample 4096 with 959 steps gives 5054, so sample 5053 is the
    // last wet one.
    return changeSample + rampSteps - 1;
}
} // namespace

TEST (DryWetMix, SettledBypassAndZeroMixPassTheInputBitExact)
{
    struct RateCase
    {
        double rate;
        int rampSteps;
    };

    for (const auto& mix : mixCases)
    {
        // The mix ramp's step count differs with the sample rate, so each rate carries its own
        // count.
        for (const auto rateCase : { RateCase { 48000.0, 959 }, RateCase { 44100.0, 881 } })
        {
            SCOPED_TRACE (juce::String (mix.name) + " at " + juce::String (rateCase.rate));

            BrasswickZRXAudioProcessor processor;
            setParameter (processor, ParameterIds::toneTilt, 80.0f);
            setParameter (processor, ParameterIds::inputGain, 6.0f);
            prepareProcessor (processor, rateCase.rate, blockSize);

            // The change lands at the start of block 8, which is sample 4096, and eight more
            // blocks follow it.
            const auto changeSample = 8 * blockSize;
            const auto input = makeSine (2, changeSample + 8 * blockSize, 1000.0, 0.5f, rateCase.rate);
            auto output = input;

            processInBlocks (processor, output, blockSize, [&] (int start)
                             {
                                 if (start == changeSample)
                                     setParameter (processor, mix.parameter, mix.dryValue); });

            const auto lastWetSample = firstDrySample (changeSample, rateCase.rampSteps) - 1;
            // The sample just before the ramp ends must still differ from the input, which proves
            // the exact match does not start too early.
            EXPECT_NE (output.getSample (0, lastWetSample), input.getSample (0, lastWetSample));

            for (int channel = 0; channel < 2; ++channel)
                for (int i = lastWetSample + 1; i < output.getNumSamples(); ++i)
                    ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i)) << "sample " << i;
        }
    }
}

TEST (DryWetMix, EngagingAndReleasingNeverSteps)
{
    constexpr double rate = 48000.0;

    for (const auto& mix : mixCases)
    {
        SCOPED_TRACE (mix.name);

        BrasswickZRXAudioProcessor processor;
        setParameter (processor, ParameterIds::toneTilt, 90.0f);
        setParameter (processor, ParameterIds::inputGain, 9.0f);
        prepareProcessor (processor, rate, blockSize);

        // Engages at block 40 and releases at block 80, leaving 40 more blocks after the release.
        const auto engage = 40 * blockSize;
        const auto release = 80 * blockSize;
        const auto input = makeSine (2, 120 * blockSize, 1000.0, 0.5f, rate);
        auto output = input;

        processInBlocks (processor, output, blockSize, [&] (int start)
                         {
                             if (start == engage)
                                 setParameter (processor, mix.parameter, mix.dryValue);
                             else if (start == release)
                                 setParameter (processor, mix.parameter, mix.wetValue); });

        // The signal's own largest change, wet (before engaging) and dry.
        const auto ownStep = std::max (largestStep (output, 0, engage - 4 * blockSize, engage), largestStep (input, 0, 0, input.getNumSamples()));
        // Guards the test itself: the wet output must step at least 1.5 times as hard as the
        // input, so that a jump to dry at the switch would show up as a larger step.
        ASSERT_GT (largestStep (output, 0, engage - 4 * blockSize, engage), 1.5f * largestStep (input, 0, 0, input.getNumSamples()));

        // From the engage point to the end, no step may exceed the signal's own largest step by
        // more than 0.1 percent.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LE (largestStep (output, channel, engage, output.getNumSamples()), ownStep * 1.001f);
    }
}

TEST (DryWetMix, FirstBlockAfterPreparationUsesTheCurrentMix)
{
    constexpr double rate = 48000.0;
    const auto input = makeSine (2, blockSize, 440.0, 0.5f, rate);

    BrasswickZRXAudioProcessor half, wet;
    setParameter (half, ParameterIds::globalMix, 50.0f);
    prepareProcessor (half, rate, blockSize);
    prepareProcessor (wet, rate, blockSize);

    auto halfOutput = input;
    auto wetOutput = input;
    processInBlocks (half, halfOutput, blockSize);
    processInBlocks (wet, wetOutput, blockSize);

    // With the mix at 50 from the start, each first-block sample must equal half the input plus
    // half the fully wet output exactly. A ramp that started from any other mix would break this.
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (halfOutput.getSample (0, i), input.getSample (0, i) * 0.5f + wetOutput.getSample (0, i) * 0.5f) << "sample " << i;
}
