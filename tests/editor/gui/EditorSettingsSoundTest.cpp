/*
 * Checks that the editor's V3 switch, V3 amount knob and tanh27 switch change what the processor
 * renders. Each test flips a control through the editor and renders the same sine again. It then
 * compares samples with earlier renders through largestDifference: exact equality shows a setting
 * has no effect, and a gap above a threshold shows it has one. SetUp puts the processor on a
 * neutral chain before every test.
 */
#include "editor/support/EditorTestSupport.h"
#include "engine/ParameterLayout.h"
#include "engine/ProcessorTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;

// A loud sine through the processor from a fresh start, as a host would play it.
juce::AudioBuffer<float> render (BrasswickZRXAudioProcessor& processor)
{
    prepareProcessor (processor, sampleRate);
    // 24000 samples at 48000 Hz is half a second of two-channel 220 Hz sine.
    auto buffer = makeSine (2, 24000, 220.0, 0.8f, sampleRate);
    processInBlocks (processor, buffer, 512);
    return buffer;
}

// Scans only as many samples as a holds, so b must be at least as long; every render here has
// 24000. Identical signals give exactly 0.
float largestDifference (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
{
    float largest = 0.0f;

    for (int i = 0; i < a.getNumSamples(); ++i)
        largest = std::max (largest, std::abs (a.getSample (channelA, i) - b.getSample (channelB, i)));

    return largest;
}

void click (juce::Button& button)
{
    button.triggerClick();
    // The message loop runs briefly so whatever the click sets off has reached the processor
    // before the next render.
    runMessageLoopFor (20);
}

class EditorSettingsSound : public ::testing::Test
{
protected:
    void SetUp() override { setNeutralChain (fixture.processor); }

    BrasswickZRXAudioProcessorEditor& editor() { return *fixture.editor; }

    EditorFixture fixture;
};
} // namespace

TEST_F (EditorSettingsSound, DriftSwitchAndAmountKnobReachTheAudio)
{
    const auto off = render (fixture.processor);
    EXPECT_EQ (largestDifference (off, 0, off, 1), 0.0f) << "without drift both channels are alike";
    // Exact equality needs every render to start from the same state, so a second render matches
    // the first sample for sample.
    EXPECT_EQ (largestDifference (render (fixture.processor), 0, off, 0), 0.0f) << "a render repeats exactly";

    click (editor().v3Button);
    ASSERT_EQ (editor().v3Button.getButtonText(), "V3 ON");
    const auto drift = render (fixture.processor);
    const auto driftSpread = largestDifference (drift, 0, drift, 1);
    EXPECT_GT (driftSpread, 1.0e-6f) << "drift sets the channels apart";

    editor().v3AmountKnob.setValue (5.0, juce::sendNotificationSync);
    const auto strongDrift = render (fixture.processor);
    EXPECT_GT (largestDifference (strongDrift, 0, drift, 0), 1.0e-4f) << "the amount shapes the drift";

    editor().v3AmountKnob.setValue (0.0, juce::sendNotificationSync);
    const auto noAmount = render (fixture.processor);
    EXPECT_EQ (largestDifference (noAmount, 0, off, 0), 0.0f) << "no amount sounds like no drift";

    // The amount goes back to 1.0 before the switch goes off, so the last check shows that the
    // switch alone removes the drift even with a nonzero amount.
    editor().v3AmountKnob.setValue (1.0, juce::sendNotificationSync);
    click (editor().v3Button);
    ASSERT_EQ (editor().v3Button.getButtonText(), "V3 OFF");
    EXPECT_EQ (largestDifference (render (fixture.processor), 0, off, 0), 0.0f);
}

TEST_F (EditorSettingsSound, ShaperSwitchChangesTheTransformersSound)
{
    setParameter (fixture.processor, ParameterIds::trafoOn, 1.0f);
    ASSERT_TRUE (fixture.processor.tanh27Enabled.load());
    const auto withTanh27 = render (fixture.processor);

    click (editor().tanh27Button);
    ASSERT_EQ (editor().tanh27Button.getButtonText(), "TANH27");
    const auto withoutTanh27 = render (fixture.processor);
    EXPECT_GT (largestDifference (withTanh27, 0, withoutTanh27, 0), 1.0e-4f);

    click (editor().tanh27Button);
    EXPECT_EQ (largestDifference (render (fixture.processor), 0, withTanh27, 0), 0.0f);
}
