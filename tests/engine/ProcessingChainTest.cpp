/*
 * Tests how the processor handles blocks. Before preparation it leaves audio untouched. It cuts
 * long blocks into pieces, silences channels past the stereo pair and treats mono like the left
 * channel of stereo. It also checks how the first preparation fills the inactive A/B slot. Inputs
 * come from a fixed-seed noise generator, and outputs are compared sample for sample, so two
 * processors fed the same input can be matched bit for bit. A separate test pins the step counts
 * of single-precision juce::SmoothedValue ramps at the engine's ramp lengths.
 */
#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"
#include "engine/dsp/SmootherRamps.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;

// The fixed seed gives identical output for every call of the same length. Channels are filled one
// after another, so makeNoise (6, n) and makeNoise (2, n) share their first two channels. Each
// value is amplitude times (2x − 1) with x in [0, 1), so it lies in [−amplitude, amplitude).
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude = 0.5f)
{
    juce::Random random (1234);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

// Floats are compared exactly. ASSERT_EQ returns from this helper at the first differing index, so
// at most one mismatch is reported per channel.
void expectSameSamples (const juce::AudioBuffer<float>& actual, int actualChannel, const juce::AudioBuffer<float>& expected, int expectedChannel)
{
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

    for (int i = 0; i < actual.getNumSamples(); ++i)
        ASSERT_EQ (actual.getSample (actualChannel, i), expected.getSample (expectedChannel, i)) << "sample " << i;
}

// Counts getNextValue calls for a ramp from 0 to 1 until isSmoothing turns false. This gives the
// ramp's length in samples as the float smoother actually runs it, not rate times seconds.
int countRampSteps (double rampSeconds, double rate)
{
    juce::SmoothedValue<float> smoother;
    smoother.reset (rate, rampSeconds);
    smoother.setCurrentAndTargetValue (0.0f);
    smoother.setTargetValue (1.0f);

    int steps = 0;

    while (smoother.isSmoothing())
    {
        smoother.getNextValue();
        ++steps;
    }

    return steps;
}
} // namespace

TEST (SmootherRamps, SinglePrecisionRampsCanBeOneStepShort)
{
    struct Case
    {
        double ramp;
        double rate;
        int steps;
    };

    // Each count is what countRampSteps returns for that ramp and rate. As the test name says,
    // some come out one step short.
    const Case cases[] {
        { SmootherRamps::mix, 48000.0, 959 },
        { SmootherRamps::mix, 44100.0, 881 },
        { SmootherRamps::toneOrderFade, 48000.0, 719 },
        { SmootherRamps::toneOrderFade, 44100.0, 661 },
        { SmootherRamps::highPassFrequency, 44100.0, 1763 },
        { SmootherRamps::highPassOn, 44100.0, 1764 },
        { SmootherRamps::lowPassOn, 48000.0, 1440 },
        { SmootherRamps::trafoOn, 44100.0, 440 },
        { SmootherRamps::tilt, 48000.0, 4320 },
        { SmootherRamps::clipOn, 48000.0, 1104 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (countRampSteps (c.ramp, c.rate), c.steps) << c.ramp << " s at " << c.rate << " Hz";
}

// With no prepareToPlay, processBlock must pass the audio through unchanged and post no meter
// updates.
TEST (ProcessingChain, LeavesBuffersAloneBeforePreparation)
{
    BrasswickZRXAudioProcessor processor;
    auto buffer = makeNoise (2, 256);
    const auto input = buffer;

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    expectSameSamples (buffer, 0, input, 0);
    expectSameSamples (buffer, 1, input, 1);
    EXPECT_EQ (processor.getMeterUpdateCount(), 0);
}

// Preparing both processors with 512 and then sending one 100000-sample call tests splitting
// inside processBlock. 100000 splits into 32768, 32768, 32768 and 1696, which is four pieces and
// four meter updates. The output must equal the reference fed in 32768-sample blocks.
TEST (ProcessingChain, SplitsLongBlocksIntoPiecesOfTheMaximumSize)
{
    BrasswickZRXAudioProcessor split, reference;
    prepareProcessor (split, sampleRate, 512);
    prepareProcessor (reference, sampleRate, 512);

    auto buffer = makeNoise (2, 100000);
    auto expected = buffer;

    juce::MidiBuffer midi;
    split.processBlock (buffer, midi);
    processInBlocks (reference, expected, 32768);

    EXPECT_EQ (split.getMeterUpdateCount(), 4);
    expectSameSamples (buffer, 0, expected, 0);
    expectSameSamples (buffer, 1, expected, 1);
}

// Both inputs come from the same seed, so channels 0 and 1 match. The four extra channels must
// come out fully silent.
TEST (ProcessingChain, SilencesChannelsBeyondTheStereoPair)
{
    BrasswickZRXAudioProcessor wide, stereo;
    prepareProcessor (wide, sampleRate);
    prepareProcessor (stereo, sampleRate);

    auto buffer = makeNoise (6, 2048);
    auto expected = makeNoise (2, 2048);
    processInBlocks (wide, buffer, 512);
    processInBlocks (stereo, expected, 512);

    expectSameSamples (buffer, 0, expected, 0);
    expectSameSamples (buffer, 1, expected, 1);

    for (int channel = 2; channel < 6; ++channel)
        EXPECT_EQ (buffer.getMagnitude (channel, 0, buffer.getNumSamples()), 0.0f) << "channel " << channel;
}

// The stereo reference has a silent right channel. 4096 samples in 512-sample blocks gives eight
// blocks, hence eight meter updates.
TEST (ProcessingChain, ProcessesMonoBlocksLikeTheLeftChannel)
{
    BrasswickZRXAudioProcessor mono, stereo;
    prepareProcessor (mono, sampleRate);
    prepareProcessor (stereo, sampleRate);

    auto buffer = makeNoise (1, 4096);
    juce::AudioBuffer<float> expected (2, 4096);
    expected.clear();
    expected.copyFrom (0, 0, buffer, 0, 0, 4096);

    processInBlocks (mono, buffer, 512);
    processInBlocks (stereo, expected, 512);

    expectSameSamples (buffer, 0, expected, 0);
    EXPECT_EQ (mono.getMeterUpdateCount(), 8);
}

// Slot A is active on a fresh instance, so the first preparation fills slot B. The stored tree
// leaves out bypassOn but keeps tonePost and the tubeMix value of 30 set beforehand.
TEST (ProcessingChain, FirstPreparationFillsTheEmptyInactiveSlotOnce)
{
    BrasswickZRXAudioProcessor processor;
    setParameter (processor, ParameterIds::bypassOn, 1.0f);
    setParameter (processor, ParameterIds::tubeMix, 30.0f);
    prepareProcessor (processor, sampleRate);

    ASSERT_FALSE (processor.slotStateB.isEmpty());
    EXPECT_TRUE (processor.slotStateA.isEmpty());
    EXPECT_TRUE (processor.stateInitialised);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (processor.slotStateB.getData(), (int) processor.slotStateB.getSize());
    ASSERT_NE (xml, nullptr);
    const auto tree = juce::ValueTree::fromXml (*xml);
    EXPECT_TRUE (tree.hasType (parameterTreeType));
    EXPECT_FALSE (tree.getChildWithProperty ("id", ParameterIds::bypassOn).isValid());
    EXPECT_TRUE (tree.getChildWithProperty ("id", ParameterIds::tonePost).isValid());
    EXPECT_FLOAT_EQ ((float) tree.getChildWithProperty ("id", ParameterIds::tubeMix).getProperty ("value"), 30.0f);

    // A second preparation, at a new rate and with tubeMix changed to 80, must not refill slot B.
    const auto firstFill = processor.slotStateB;
    setParameter (processor, ParameterIds::tubeMix, 80.0f);
    prepareProcessor (processor, 44100.0);
    EXPECT_EQ (processor.slotStateB, firstFill);
}

// A state flagged as already initialised, as after a restore, stops the first fill, so both slots
// stay empty.
TEST (ProcessingChain, RestoredStateSuppressesTheFirstFill)
{
    BrasswickZRXAudioProcessor processor;
    processor.stateInitialised = true;
    prepareProcessor (processor, sampleRate);

    EXPECT_TRUE (processor.slotStateA.isEmpty());
    EXPECT_TRUE (processor.slotStateB.isEmpty());
}
