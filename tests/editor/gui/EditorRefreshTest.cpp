/*
 * Checks how the editor refreshes after parameter changes and how its overlay fades run. The dirty
 * mark on the preset label and the state buttons must follow host automation, including automation
 * from another thread. A tracking-suppression window must keep the editor's dirty mirror from
 * copying the processor's flag, and recapturing a baseline must clear the mark. The bypass, click,
 * slot and preset flashes are stepped frame by frame by calling their timer callbacks directly.
 * Most tests apply a change and then call deliverRequestedUpdate, so the refresh runs at once
 * without the message loop; only the cross-thread test runs the loop until a predicate holds.
 */
#include "editor/dialogs/DialogLaunchers.h"
#include "editor/support/EditorTestSupport.h"
#include "editor/support/WidgetTestSupport.h"
#include "engine/ParameterLayout.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using Editor = BrasswickZRXAudioProcessorEditor;

// Takes a value already in 0..1 and goes through setValueNotifyingHost, so the parameter's
// listeners, the editor among them, hear of the change as they would from the host.
void setNormalised (BrasswickZRXAudioProcessor& processor, const char* id, float normalised)
{
    processor.parameters.getParameter (id)->setValueNotifyingHost (normalised);
}

void setPlain (BrasswickZRXAudioProcessor& processor, const char* id, float plain)
{
    auto* parameter = processor.parameters.getParameter (id);
    // Maps a value in the parameter's own range to 0..1 first, so callers can write plain values
    // such as 50.0 for toneTilt or 2.0 for clipMode.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

bool labelMarksDirty (Editor& editor)
{
    // The display text is padded with spaces, as in " Default ", so trailing spaces are trimmed
    // before looking for the " *" mark.
    return editor.presetDisplayButton.getButtonText().trimEnd().endsWith (" *");
}

// Each call is exactly one frame of the overlay's fade, whatever the real timer would do, so alpha
// values after n ticks are exact.
void tick (EphemeralOverlay& overlay, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        overlay.timerCallback();
}

class EditorRefresh : public ::testing::Test
{
protected:
    Editor& editor() { return *fixture.editor; }
    BrasswickZRXAudioProcessor& processor() { return fixture.processor; }

    // A change made on the message thread, refreshed without running the loop, so
    // that no overlay timer ticks on its own.
    void change (const char* id, float normalised)
    {
        setNormalised (processor(), id, normalised);
        editor().deliverRequestedUpdate();
    }

    EditorFixture fixture;
};
} // namespace

//==============================================================================
TEST (EditorRefreshFromAnotherThread, HostAutomationMarksThePresetLabelAndTheStateButtons)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto& processor = fixture.processor;
    // Puts every tracked parameter at a known value and then makes those values slot 0's clean
    // reference; the bypass is left as it is.
    setPlain (processor, ParameterIds::toneTilt, 50.0f);
    setPlain (processor, ParameterIds::tonePost, 0.0f);
    setPlain (processor, ParameterIds::clipMode, 0.0f);
    setPlain (processor, ParameterIds::trafoOn, 0.0f);
    editor.recaptureSlotBaseline (0);
    // The refresh is asynchronous here, so the test waits until the mark is gone and clip mode 0
    // reads "OFF".
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! labelMarksDirty (editor) && editor.clipModeButton.getButtonText() == "OFF"; }));

    // The host moves the tracked parameters to and fro on its own thread while the
    // message thread refreshes; it ends on the moved values.
    std::atomic<bool> done { false };
    std::thread automation ([&]
                            {
                                // Odd i means moved, and the last pass has i = 399, which is odd.
                                for (int i = 0; i < 400; ++i)
                                {
                                    const auto moved = i % 2 == 1;
                                    setPlain (processor, ParameterIds::toneTilt, moved ? 85.0f : 50.0f);
                                    setPlain (processor, ParameterIds::trafoOn, moved ? 1.0f : 0.0f);
                                    setPlain (processor, ParameterIds::tonePost, moved ? 1.0f : 0.0f);
                                    setPlain (processor, ParameterIds::clipMode, moved ? 2.0f : 0.0f);
                                    setPlain (processor, ParameterIds::bypassOn, moved ? 1.0f : 0.0f);
                                    // Yielding lets the message thread run its refreshes between
                                    // the host's writes.
                                    std::this_thread::yield();
                                }
                                done = true; });

    runMessageLoopUntil ([&]
                         { return done.load(); },
                         10000);
    // Joined before anything else happens, so no other thread writes while the final moves are set
    // up.
    automation.join();

    // The parameter store copies values into its tree on a message-thread timer,
    // and a copy that crosses a change made on another thread puts the older value
    // back. That is the framework's, so the final moves come while the message
    // thread waits, once its copies have settled.
    runMessageLoopFor (100);
    std::thread finalMoves ([&]
                            {
                                setPlain (processor, ParameterIds::toneTilt, 85.0f);
                                setPlain (processor, ParameterIds::trafoOn, 1.0f);
                                setPlain (processor, ParameterIds::tonePost, 1.0f);
                                setPlain (processor, ParameterIds::clipMode, 2.0f);
                                setPlain (processor, ParameterIds::bypassOn, 1.0f); });
    finalMoves.join();

    // On failure, the streamed text shows which label the editor ended on.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return labelMarksDirty (editor) && editor.toneButton.getButtonText() == "TONE: POST" && editor.clipModeButton.getButtonText() == "AGGRO"; }))
        << editor.presetDisplayButton.getButtonText();
    // Trafo and tone are on and share one background, clip mode 2 paints white, and the bypass at
    // 1 shows the dim.
    EXPECT_EQ (editor.trafoButton.customBackground, juce::Colour (0xffec5a37));
    EXPECT_EQ (editor.toneButton.customBackground, juce::Colour (0xffec5a37));
    EXPECT_EQ (editor.clipModeButton.customBackground, juce::Colours::white);
    EXPECT_TRUE (editor.bypassOverlayShown);

    // Back where the baseline was: the mark goes, the buttons follow.
    std::thread back ([&]
                      {
                          // Only the tracked parameters return; the bypass stays on, since it
                          // takes no part in the dirty mark.
                          setPlain (processor, ParameterIds::toneTilt, 50.0f);
                          setPlain (processor, ParameterIds::trafoOn, 0.0f);
                          setPlain (processor, ParameterIds::tonePost, 0.0f);
                          setPlain (processor, ParameterIds::clipMode, 0.0f); });
    back.join();

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return ! labelMarksDirty (editor) && editor.toneButton.getButtonText() == "TONE: PRE" && editor.clipModeButton.getButtonText() == "OFF"; }))
        << editor.presetDisplayButton.getButtonText();
    // With trafo off, its background is the same value that the other test files name the off
    // state.
    EXPECT_EQ (editor.trafoButton.customBackground, juce::Colour (0xff2d2d2d));
}

//==============================================================================
TEST_F (EditorRefresh, ButtonsFollowInsideTheTrackingWindowWhileTheDirtyMirrorWaits)
{
    // The current state is read so the change below flips it, whatever the default is.
    const auto trafo = editor().isParameterOn (ParameterIds::trafoOn);
    // Suppresses tracking for 5000 and keeps the resulting deadline, an atomic, to compare
    // against.
    editor().suppressParameterTracking (5000);
    const auto deadline = editor().trackingSuppressedUntilMs.load();

    // A shorter window asked for later does not cut the longer one short.
    editor().suppressParameterTracking (60);
    EXPECT_EQ (editor().trackingSuppressedUntilMs.load(), deadline);

    // Inside the window the processor still flags the slot, but the mirror and the label stay
    // clean, while the trafo button's background still follows the new state.
    change (ParameterIds::trafoOn, trafo ? 0.0f : 1.0f);
    EXPECT_TRUE (processor().slotDirty[0].load()) << "the processor tracks on its own";
    EXPECT_FALSE (editor().slotDirtyMirror[0].load());
    EXPECT_FALSE (labelMarksDirty (editor()));
    EXPECT_EQ (editor().trafoButton.customBackground, juce::Colour (trafo ? 0xff2d2d2d : 0xffec5a37));

    // Out of the window the next tracked change copies the flag.
    editor().trackingSuppressedUntilMs = 0;
    change (ParameterIds::toneTilt, 0.9f);
    EXPECT_TRUE (editor().slotDirtyMirror[0].load());
    EXPECT_TRUE (labelMarksDirty (editor()));
}

TEST_F (EditorRefresh, PresetLabelIsRebuiltOnlyWhenTheActiveSlotFlips)
{
    // A baseline at 50, then a refresh, so both the slot and the label start clean.
    setPlain (processor(), ParameterIds::toneTilt, 50.0f);
    editor().recaptureSlotBaseline (0);
    editor().deliverRequestedUpdate();

    // 50.3 still reads 50: clean, and no rebuild is asked for.
    setPlain (processor(), ParameterIds::toneTilt, 50.3f);
    // No deliverRequestedUpdate is needed, since the request flag is set as the parameter changes.
    EXPECT_FALSE (editor().presetLabelDirty.load());

    // Without a baseline mirror the mirror stays as it is.
    editor().slotHasBaselineMirror[0] = false;
    // 90 is far from the baseline, so the processor marks the slot dirty, yet the mirror is left
    // alone.
    setPlain (processor(), ParameterIds::toneTilt, 90.0f);
    EXPECT_TRUE (processor().slotDirty[0].load());
    EXPECT_FALSE (editor().slotDirtyMirror[0].load());
    EXPECT_FALSE (editor().presetLabelDirty.load());

    editor().slotHasBaselineMirror[0] = true;
    // With the mirror enabled again, 91 flips it from clean to dirty, which is the flip that asks
    // for a rebuild.
    setPlain (processor(), ParameterIds::toneTilt, 91.0f);
    EXPECT_TRUE (editor().presetLabelDirty.load());
    editor().deliverRequestedUpdate();
    EXPECT_TRUE (labelMarksDirty (editor()));

    // The bypass is never tracked.
    setNormalised (processor(), ParameterIds::bypassOn, 1.0f);
    EXPECT_FALSE (editor().presetLabelDirty.load());
}

TEST_F (EditorRefresh, RecapturingABaselineCleansTheSlotAndItsLabel)
{
    // 0.95 normalised is far enough from the default to make slot 0 dirty and mark its label.
    change (ParameterIds::toneTilt, 0.95f);
    ASSERT_TRUE (labelMarksDirty (editor()));

    editor().recaptureSlotBaseline (0);
    editor().recaptureSlotBaseline (5); // outside the slots: nothing
    editor().deliverRequestedUpdate();

    EXPECT_FALSE (processor().slotDirty[0].load());
    EXPECT_FALSE (editor().slotDirtyMirror[0].load());
    EXPECT_TRUE (editor().slotHasBaselineMirror[0].load());
    // The baseline array holds toneTilt at index 1, stored as its normalised value.
    EXPECT_FLOAT_EQ (editor().slotBaselines[0][1], processor().parameters.getParameter (ParameterIds::toneTilt)->getValue());
    EXPECT_FALSE (labelMarksDirty (editor()));
}

//==============================================================================
TEST_F (EditorRefresh, BypassDimsOverNineTicksAndHoldsThenFadesOut)
{
    auto& overlay = editor().bypassOverlay;
    ASSERT_FALSE (overlay.isVisible());
    // Rendered before any bypass, as the reference for the dimming checks.
    const auto clean = renderComponent (editor());

    // 150 ms at 60 ticks a second: nine ticks from nothing to 0.8.
    change (ParameterIds::bypassOn, 1.0f);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isTimerRunning());
    // The overlay is shown at alpha 0, since no tick has run yet.
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    tick (overlay, 3);
    // Three of nine steps: 0.8 * 3 / 9 is about 0.267.
    EXPECT_NEAR (overlay.getAlpha(), 0.8f * 3.0f / 9.0f, 0.01f);
    tick (overlay, 7);
    // Ten ticks overshoot the nine, and alpha stops at 0.8 instead of going past it.
    EXPECT_FLOAT_EQ (overlay.getAlpha(), 0.8f);
    EXPECT_FALSE (overlay.isTimerRunning()) << "holds at its peak";
    EXPECT_TRUE (overlay.isVisible());

    // The editor below the bar shows through at a fifth of its brightness.
    const auto dimmed = renderComponent (editor());
    writeRender (dimmed, "editor-bypass-dimmed");
    // Black at 0.8 over a pixel leaves 0.2 of each channel, within 2 levels of rounding.
    for (auto point : { juce::Point<int> (100, 200), juce::Point<int> (400, 300), juce::Point<int> (700, 100) })
    {
        const auto before = juce::Colour (pixelAt (clean, point.x, point.y));
        const auto after = juce::Colour (pixelAt (dimmed, point.x, point.y));
        EXPECT_NEAR (after.getRed(), before.getRed() * 0.2f, 2.0f) << point.toString();
        EXPECT_NEAR (after.getGreen(), before.getGreen() * 0.2f, 2.0f) << point.toString();
    }
    EXPECT_EQ (pixelAt (dimmed, 100, 20), pixelAt (clean, 100, 20)) << "the top bar stays lit";

    change (ParameterIds::bypassOn, 0.0f);
    tick (overlay, 3);
    // The fade out uses the same step: three ticks down from 0.8 leaves 0.8 * 6 / 9, about 0.533.
    EXPECT_NEAR (overlay.getAlpha(), 0.8f * 6.0f / 9.0f, 0.01f);
    tick (overlay, 7);
    // Ten ticks out take it past zero, and the overlay hides and stops its timer.
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isTimerRunning());
}

TEST_F (EditorRefresh, BypassOffMidFadeFallsFromTheAlphaReached)
{
    auto& overlay = editor().bypassOverlay;
    change (ParameterIds::bypassOn, 1.0f);
    tick (overlay, 3);
    const auto reached = overlay.getAlpha();

    change (ParameterIds::bypassOn, 0.0f);
    tick (overlay, 1);
    // The fall runs nine ticks from the alpha reached, so each step is a ninth of that alpha:
    // about 0.267, then about 0.237 after one tick.
    EXPECT_NEAR (overlay.getAlpha(), reached * 8.0f / 9.0f, 0.01f);
    EXPECT_TRUE (overlay.isVisible());
}

TEST_F (EditorRefresh, BypassOnAndOffBeforeTheUpdateMovesNothing)
{
    auto& overlay = editor().bypassOverlay;
    change (ParameterIds::bypassOn, 1.0f);
    tick (overlay, 10);
    ASSERT_FLOAT_EQ (overlay.getAlpha(), 0.8f);
    ASSERT_FALSE (overlay.isTimerRunning());

    // Off and on again before the update: the dim already shows the bypass.
    setNormalised (processor(), ParameterIds::bypassOn, 0.0f);
    setNormalised (processor(), ParameterIds::bypassOn, 1.0f);
    editor().deliverRequestedUpdate();

    EXPECT_TRUE (editor().bypassOverlayShown);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), 0.8f);
    EXPECT_FALSE (overlay.isTimerRunning()) << "no fade runs";
}

TEST_F (EditorRefresh, BypassOffBeforeAnyTickHidesAtOnce)
{
    auto& overlay = editor().bypassOverlay;
    change (ParameterIds::bypassOn, 1.0f);
    // No tick has run, so the dim is still at alpha 0.
    ASSERT_EQ (overlay.getAlpha(), 0.0f);

    // Turning off at alpha 0 hides the overlay at once rather than starting a fade from nothing.
    change (ParameterIds::bypassOn, 0.0f);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isTimerRunning());
}

//==============================================================================
TEST_F (EditorRefresh, ClickFlashRisesInFourTicksAndIsGoneSixteenLater)
{
    auto& overlay = editor().buttonFlashOverlay;
    // The 1.7 peak asked for is clamped to 1, and the overlay moves into the button's parent, with
    // the button's bounds, a white fill and corners of 12.
    editor().flashButton (editor().trafoButton, 1.7f);

    EXPECT_EQ (overlay.getParentComponent(), &editor().extrasPanel);
    EXPECT_EQ (overlay.getBounds(), editor().trafoButton.getBounds());
    EXPECT_EQ (overlay.fillColour, juce::Colours::white);
    EXPECT_FLOAT_EQ (overlay.cornerSize, 12.0f);
    EXPECT_EQ (overlay.getAlpha(), 0.0f);

    // 60 ms in, 260 ms out, at a peak clamped to 1.
    tick (overlay, 3);
    // 60 ms at 60 ticks a second is 3.6 ticks, so three ticks give 3 / 3.6, about 0.833, and the
    // fourth reaches the peak.
    EXPECT_NEAR (overlay.getAlpha(), 1.0f * 3.0f / 3.6f, 0.01f);
    tick (overlay, 1);
    EXPECT_FLOAT_EQ (overlay.getAlpha(), 1.0f);
    // 260 ms is 15.6 ticks, so the overlay is still visible after 15 ticks and gone on the 16th.
    tick (overlay, 15);
    EXPECT_TRUE (overlay.isVisible());
    tick (overlay, 1);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isTimerRunning());

    // A flash on another button moves the overlay there and takes its corners.
    editor().flashButton (editor().slotAButton, 0.4f);
    EXPECT_EQ (overlay.getParentComponent(), &editor());
    EXPECT_EQ (overlay.getBounds(), editor().slotAButton.getBounds());
    EXPECT_TRUE (overlay.roundTopLeft && overlay.roundBottomLeft);
    EXPECT_FALSE (overlay.roundTopRight || overlay.roundBottomRight);
    EXPECT_FLOAT_EQ (overlay.peakAlpha, 0.4f);
}

TEST_F (EditorRefresh, SlotFlashBlinksTwiceInRedOverTheInactiveSlot)
{
    auto& overlay = editor().buttonFlashOverlay;
    const auto clean = renderComponent (editor());
    // Slot A must be active for slot B to be the inactive slot.
    ASSERT_TRUE (processor().isStateA.load());

    // With slot A active, this call puts the overlay over slot B.
    editor().flashSlotButton (2);
    EXPECT_EQ (overlay.getBounds(), editor().slotBButton.getBounds());
    EXPECT_EQ (overlay.fillColour, juce::Colour (0xffb84444));

    tick (overlay, 4);
    ASSERT_FLOAT_EQ (overlay.getAlpha(), 0.4f);
    const auto lit = renderComponent (editor());
    writeRender (lit, "editor-slot-flash");
    const auto centre = editor().slotBButton.getBounds().getCentre();
    // The expected pixel is the clean pixel blended toward the red fill by the 0.4 alpha, within 3
    // levels.
    const auto expected = juce::Colour (pixelAt (clean, centre.x - 10, centre.y - 8)).interpolatedWith (juce::Colour (0xffb84444), 0.4f);
    EXPECT_TRUE (coloursNear (juce::Colour (pixelAt (lit, centre.x - 10, centre.y - 8)), expected, 3))
        << juce::String::toHexString ((int) pixelAt (lit, centre.x - 10, centre.y - 8));

    // First blink over after 4 + 16 ticks, the second after as many again.
    tick (overlay, 16);
    EXPECT_TRUE (overlay.isVisible());
    tick (overlay, 4);
    EXPECT_FLOAT_EQ (overlay.getAlpha(), 0.4f);
    // The second blink ends after another 4 + 16 ticks.
    tick (overlay, 16);
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (EditorRefresh, PresetFlashIsWhiteOverTheDisplayForThreeHundredFiftyMilliseconds)
{
    auto& overlay = editor().presetFlashOverlay;
    editor().flashPresetDisplay();
    EXPECT_EQ (overlay.getBounds(), editor().presetDisplayButton.getBounds());
    EXPECT_TRUE (overlay.isVisible());

    // 50 ms in (three ticks), 300 ms out (eighteen).
    tick (overlay, 2);
    // Two of the three rising ticks: 0.4 * 2 / 3 is about 0.267.
    EXPECT_NEAR (overlay.getAlpha(), 0.4f * 2.0f / 3.0f, 0.01f);
    tick (overlay, 18);
    // After 20 ticks the fade out has run 17 of its 18, so the overlay is still shown.
    EXPECT_TRUE (overlay.isVisible());
    tick (overlay, 3);
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (EditorRefresh, AFlashNeverCoversAnOpenDialog)
{
    // The editor is put on the desktop and shown so the dialog has a window to open in.
    editor().addToDesktop (0);
    editor().setVisible (true);
    KyvDialog::showPresetNameDialog (&editor(), "Save Preset", "Enter a name for the new preset", "Mine", {});
    auto* host = editor().activeDialogHost.getComponent();
    ASSERT_NE (host, nullptr);

    for (int slot : { 0, 1 })
    {
        editor().flashSlotButton (slot);
        // The dialog's host must stay the editor's last child, the topmost one, after each flash.
        EXPECT_EQ (editor().getIndexOfChildComponent (host), editor().getNumChildComponents() - 1);
    }

    editor().flashPresetDisplay();
    EXPECT_EQ (editor().getIndexOfChildComponent (host), editor().getNumChildComponents() - 1);
    // Taken off the desktop again so the fixture is torn down as it started.
    editor().removeFromDesktop();
}
