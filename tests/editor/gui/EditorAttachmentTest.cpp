/*
 * Checks that the editor's knobs and toggle buttons stay bound to the processor's parameters in
 * both directions: a change made on the widget reaches the parameter store, and a change pushed
 * through setValueNotifyingHost, as host automation would, reaches the widget. Each test gets a
 * fresh EditorFixture through EditorBindings, and the table tests reach each widget through a
 * pointer to an editor member. Further tests cover the cutoff knobs' texts, the advanced knobs
 * that write clamped atomic processor settings, the Alt-click reset, what opening the editor
 * resets, and how a change message refreshes the state buttons. The message-loop helpers let
 * asynchronous updates land before a check.
 */
#include "GuiWindowSupport.h"
#include "editor/support/EditorTestSupport.h"
#include "editor/support/WidgetTestSupport.h"
#include "engine/ParameterLayout.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// One knob row: the parameter id, the editor's knob as a pointer to member, and two values in the
// parameter's plain units.
struct KnobCase
{
    const char* id;
    InteractiveSlider BrasswickZRXAudioProcessorEditor::*knob;
    // The two values differ, so the host step can only pass if the knob really moves away from
    // what the editor step left.
    double fromEditor, fromHost;
};

// All rows run in one fixture in this order, and each row reads only its own parameter, so what
// earlier rows left elsewhere does not matter.
const KnobCase knobCases[] = {
    { ParameterIds::tubeMix, &BrasswickZRXAudioProcessorEditor::tubeMixKnob, 40.0, 75.0 },
    { ParameterIds::tapeMix, &BrasswickZRXAudioProcessorEditor::tapeMixKnob, 25.0, 90.0 },
    { ParameterIds::inputGain, &BrasswickZRXAudioProcessorEditor::inputGainKnob, 6.0, -3.0 },
    { ParameterIds::toneTilt, &BrasswickZRXAudioProcessorEditor::toneTiltKnob, 70.0, 20.0 },
    { ParameterIds::outputGain, &BrasswickZRXAudioProcessorEditor::outputGainKnob, -6.0, 4.0 },
    { ParameterIds::outLowCutFreq, &BrasswickZRXAudioProcessorEditor::lowCutKnob, 120.0, 40.0 },
    { ParameterIds::globalMix, &BrasswickZRXAudioProcessorEditor::globalMixKnob, 50.0, 80.0 },
    { ParameterIds::outHighCutFreq, &BrasswickZRXAudioProcessorEditor::highCutKnob, 9000.0, 15000.0 },
};

// A toggle row needs no values, since a click only flips the state.
struct ToggleCase
{
    const char* id;
    BarButton BrasswickZRXAudioProcessorEditor::*button;
};

const ToggleCase toggleCases[] = {
    { ParameterIds::bypassOn, &BrasswickZRXAudioProcessorEditor::bypassButton },
    { ParameterIds::trafoOn, &BrasswickZRXAudioProcessorEditor::trafoButton },
    { ParameterIds::tonePost, &BrasswickZRXAudioProcessorEditor::toneButton },
};

// Plays the host: turns a plain value into the parameter's 0..1 range and sets it with host
// notification, so the attachments hear it as automation. The id must name a parameter of the
// layout, since the pointer is used without a check.
void setFromHost (BrasswickZRXAudioProcessor& processor, const juce::String& id, float plain)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

class EditorBindings : public ::testing::Test
{
protected:
    // Each test owns its own fixture, so no state carries over between tests.
    BrasswickZRXAudioProcessorEditor& editor() { return *fixture.editor; }
    EditorFixture fixture;
};
} // namespace

TEST_F (EditorBindings, KnobsMoveTheirParametersAndFollowTheHost)
{
    for (const auto& knobCase : knobCases)
    {
        SCOPED_TRACE (knobCase.id);
        auto& knob = editor().*knobCase.knob;

        // sendNotificationSync runs the slider's listeners before setValue returns, so the
        // parameter can be read at once.
        knob.setValue (knobCase.fromEditor, juce::sendNotificationSync);
        EXPECT_NEAR (plainValue (fixture.processor, knobCase.id), knobCase.fromEditor, 0.01);

        setFromHost (fixture.processor, knobCase.id, (float) knobCase.fromHost);
        // No message loop runs here, so a host change made on the message thread must reach the
        // knob straight away.
        EXPECT_NEAR (knob.getValue(), knobCase.fromHost, 0.01);
    }
}

TEST_F (EditorBindings, HostAutomationFromAnotherThreadReachesTheKnobOnTheMessageThread)
{
    // The write comes from a thread other than the message thread, as host automation can; joining
    // first makes sure it is done before the wait starts.
    std::thread automation ([this]
                            { setFromHost (fixture.processor, ParameterIds::tubeMix, 63.0f); });
    automation.join();

    // The knob can only follow once the message loop delivers the change, so the loop spins until
    // the value is within 0.01 of 63 or the helper gives up.
    EXPECT_TRUE (runMessageLoopUntil ([this]
                                      { return std::abs (editor().tubeMixKnob.getValue() - 63.0) < 0.01; }));
}

TEST_F (EditorBindings, ButtonsFlipTheirParametersAndFollowTheHost)
{
    for (const auto& toggleCase : toggleCases)
    {
        SCOPED_TRACE (toggleCase.id);
        auto& button = editor().*toggleCase.button;
        const auto before = button.getToggleState();
        // Button and parameter must agree before the click, or the flip check means nothing;
        // ASSERT stops this row on a mismatch.
        ASSERT_EQ (before, plainValue (fixture.processor, toggleCase.id) > 0.5f);

        button.triggerClick();
        // triggerClick posts its click as a message, so the loop must run before the parameter can
        // have flipped.
        runMessageLoopFor (20);
        EXPECT_EQ (plainValue (fixture.processor, toggleCase.id) > 0.5f, ! before);

        // Setting the old value back from the host must bring the button back without running the
        // loop.
        setFromHost (fixture.processor, toggleCase.id, before ? 1.0f : 0.0f);
        EXPECT_EQ (button.getToggleState(), before);
    }
}

// The knobs show the parameters' own texts once bound: whole hertz, or "OFF".
TEST_F (EditorBindings, CutoffKnobsReadOffAtTheirEnds)
{
    auto& lowCut = editor().lowCutKnob;
    auto& highCut = editor().highCutKnob;

    // Values at the low end read "OFF" and the rest show whole hertz, so 120.4 reads "120".
    for (auto [value, text] : { std::pair { 0.0, "OFF" }, { 5.0, "OFF" }, { 11.0, "11" }, { 120.4, "120" } })
        EXPECT_EQ (lowCut.getTextFromValue (value), juce::String (text)) << value;

    for (auto [value, text] : { std::pair { 20001.0, "OFF" }, { 15000.0, "15000" }, { 8000.0, "8000" }, { 11.0, "11" } })
        EXPECT_EQ (highCut.getTextFromValue (value), juce::String (text)) << value;
}

TEST_F (EditorBindings, AdvancedKnobsWriteTheProcessorSettingsClamped)
{
    auto& processor = fixture.processor;

    // Values inside the knobs' ranges pass straight through to the atomic settings.
    editor().v3AmountKnob.setValue (2.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.v3Amount.load(), 2.5f);

    editor().trafoAmountKnob.setValue (130.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.trafoAmount.load(), 130.0f);

    // The slider takes every value it is given into its range before it notifies,
    // so the callbacks' own limits show only when one runs while the knob's value
    // object, written from outside, still holds more than the range.
    struct Beyond
    {
        // The knob to drive, the value forced into its value object, the setting its callback
        // writes, and the value both the setting and the knob should end at.
        InteractiveSlider& knob;
        double value;
        std::atomic<float>& setting;
        float expected;
    };

    // From these rows the drift callback keeps 0..5 (9 gives 5, -2 gives 0) and the trafo callback
    // keeps 50..150 (10 gives 50, 200 gives 150).
    for (const auto& c : { Beyond { editor().v3AmountKnob, 9.0, processor.v3Amount, 5.0f },
                           Beyond { editor().v3AmountKnob, -2.0, processor.v3Amount, 0.0f },
                           Beyond { editor().trafoAmountKnob, 10.0, processor.trafoAmount, 50.0f },
                           Beyond { editor().trafoAmountKnob, 200.0, processor.trafoAmount, 150.0f } })
    {
        SCOPED_TRACE (c.value);
        // Writing the Value object directly skips the slider's own range limit; the assert shows
        // the slider reports the raw value for now.
        c.knob.getValueObject() = c.value;
        ASSERT_EQ (c.knob.getValue(), c.value);
        // Calling the callback by hand makes it run against the out-of-range value.
        c.knob.onValueChange();
        EXPECT_FLOAT_EQ (c.setting.load(), c.expected);

        // The loop lets the slider handle its value object, which brings the knob to the same
        // clamped value.
        runMessageLoopFor (5);
        EXPECT_DOUBLE_EQ (c.knob.getValue(), (double) c.expected) << "the slider has taken it back";
    }

    EXPECT_DOUBLE_EQ (editor().v3AmountKnob.getDoubleClickReturnValue(), 1.0);
}

// The framework's single-click reset: Alt with a click on the drift amount knob sets
// it, and the processor's amount with it, to 1.0. A plain click and a double-click
// (which opens the knob's text entry) leave the value alone.
TEST_F (EditorBindings, AltClickResetsTheDriftAmountKnobAndTheProcessorToOne)
{
    auto& processor = fixture.processor;
    // G opens the advanced panel, where the drift knob lives, and the key only reaches the editor
    // once it is a focused window.
    showAsFocusedWindow (editor());
    sendKey (editor(), juce::KeyPress ('G', {}, 'g'));
    ASSERT_TRUE (editor().advancedPanel.isVisible());

    auto& knob = editor().v3AmountKnob;
    // The centre is taken in editor coordinates, since sendMouse delivers the events at the
    // editor.
    const auto centre = editor().getLocalArea (&knob, knob.getLocalBounds()).getCentre().toFloat();
    // Clicks far enough apart on the knob never make a double-click.
    const auto click = [this] (juce::Point<float> at, juce::ModifierKeys mods)
    {
        // Press with the left button plus any given modifier, then release with none, then let the
        // loop handle what the click starts.
        sendMouse (editor(), at, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
        sendMouse (editor(), at, {});
        runMessageLoopFor (10);
    };

    knob.setValue (3.2, juce::sendNotificationSync);
    click (centre.translated (-20.0f, 0.0f), {});
    EXPECT_NEAR (knob.getValue(), 3.2, 1.0e-9) << "a plain click";
    EXPECT_FLOAT_EQ (processor.v3Amount.load(), 3.2f);

    click (centre.translated (20.0f, 0.0f), juce::ModifierKeys::altModifier);
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
    EXPECT_FLOAT_EQ (processor.v3Amount.load(), 1.0f);
    // The Alt-click reset must not open the knob's text entry.
    EXPECT_FALSE (knob.isInlineEditorOpen());

    knob.setValue (4.5, juce::sendNotificationSync);
    const auto local = knob.getLocalBounds().getCentre().toFloat();
    // The double-click goes straight to the knob with a click count of 2.
    knob.mouseDoubleClick (makeMouseEvent (knob, local, {}, local, 2));
    EXPECT_TRUE (knob.isInlineEditorOpen());
    EXPECT_DOUBLE_EQ (knob.getValue(), 4.5);
    EXPECT_FLOAT_EQ (processor.v3Amount.load(), 4.5f);
    knob.closeInlineEditor();
}

TEST_F (EditorBindings, OpeningResetsTheTrafoAmountAndShowsTheCurrentV3Amount)
{
    // Set before a new editor opens: the trafo amount must go back to 100 (140 becomes 100), while
    // the drift amount 3.25 is kept and shown.
    fixture.processor.trafoAmount = 140.0f;
    fixture.processor.v3Amount = 3.25f;

    auto& editor = fixture.openEditor();
    EXPECT_FLOAT_EQ (fixture.processor.trafoAmount.load(), 100.0f);
    EXPECT_DOUBLE_EQ (editor.trafoAmountKnob.getValue(), 100.0);
    EXPECT_NEAR (editor.v3AmountKnob.getValue(), 3.25, 1e-6);
}

TEST_F (EditorBindings, ChangeMessageRefreshesTheStateButtons)
{
    fixture.processor.v3Enabled = true;
    fixture.processor.tanh27Enabled = false;
    // Clip mode 2 is expected to read "AGGRO".
    setFromHost (fixture.processor, ParameterIds::clipMode, 2.0f);

    // The change message is handled asynchronously; once the V3 text shows, the other buttons are
    // read without waiting more, so they must be updated by then.
    fixture.processor.sendChangeMessage();
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return editor().v3Button.getButtonText() == "V3 ON"; }));

    EXPECT_EQ (editor().tanh27Button.getButtonText(), "TANH27");
    EXPECT_EQ (editor().v3Button.customBackground, juce::Colour (0xffec5a37));
    EXPECT_EQ (editor().tanh27Button.customBackground, juce::Colour (0xff2d2d2d));
    EXPECT_EQ (editor().clipModeButton.getButtonText(), "AGGRO");
    EXPECT_EQ (editor().clipModeButton.customBackground, juce::Colours::white);
    EXPECT_EQ (editor().clipModeButton.customText, juce::Colour (0xffec5a37));
    EXPECT_TRUE (editor().slotAButton.isActive) << "the A/B buttons keep their look";
}
