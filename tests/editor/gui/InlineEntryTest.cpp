/*
 * Exercises an InteractiveSlider's inline value entry, its drag and value-text fade, a self-hiding
 * overlay and a dialog text field inside real focused top-level windows. Keys, mouse events and
 * typed text go through shared test helpers, and the message loop is pumped until queued work has
 * run. KnobWindow holds one knob beside a second TextEditor so that focus can move away from the
 * entry. EditorInWindow wraps the full editor fixture and lets a test type values, finish entries
 * and move parameters as a host would. HostListener turns a parameter's gesture and value
 * notifications into a string such as "[v]" for comparison. The entry closes through a queued
 * message, so checks made after Return or Escape first wait for the entry to be gone.
 */
#include "GuiWindowSupport.h"
#include "editor/lookandfeel/KyvLookAndFeels.h"
#include "editor/lookandfeel/LumoLookAndFeel.h"
#include "editor/support/EditorTestSupport.h"
#include "editor/support/WidgetTestSupport.h"
#include "editor/widgets/EphemeralOverlay.h"
#include "editor/widgets/InteractiveSlider.h"
#include "engine/ParameterLayout.h"
#include "support/DrivenClock.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// The field of the knob's inline entry, while it has one.
juce::TextEditor* entryOf (const InteractiveSlider& knob)
{
    // getInlineEditLabel gives null while no entry is open, and a label that is not editing has no
    // current editor, so either step can yield null.
    auto* label = knob.getInlineEditLabel();
    return label != nullptr ? label->getCurrentTextEditor() : nullptr;
}

// Double-clicks the knob as a user does and waits for its entry to take the focus.
juce::TextEditor* openEntryOf (InteractiveSlider& knob)
{
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    // The double-click goes straight to the knob's handler at its centre rather than through the
    // window.
    knob.mouseDoubleClick (makeMouseEvent (knob, centre, {}, centre, 2));
    // The entry must also hold the keyboard focus before anything is typed; otherwise typed keys
    // would reach whichever component still has it. The wait's result is dropped, so callers check
    // the returned pointer for null.
    runMessageLoopUntil ([&knob]
                         { return entryOf (knob) != nullptr && entryOf (knob)->hasKeyboardFocus (true); });
    return entryOf (knob);
}

// A real top-level window holding a knob and a second focusable field, so that
// focus, key routing and clicks elsewhere behave as in a host.
class KnobWindow : public juce::Component
{
public:
    KnobWindow()
    {
        // The knob is a child of the window and falls back to the window's look and feel, so it
        // draws with lookAndFeel.
        setLookAndFeel (&lookAndFeel);
        knob = std::make_unique<InteractiveSlider>();
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // A range of 50 to 150 in steps of 1, starting at 100; the drag test's expected values
        // depend on these 100 steps.
        knob->setRange (50.0, 150.0, 1.0);
        knob->setValue (100.0, juce::dontSendNotification);
        knob->setTextValueSuffix ("%");
        knob->getProperties().set ("knob_type", "white");
        knob->getProperties().set ("integerDisplay", true);
        knob->getProperties().set ("percentDisplay", true);
        knob->valueTextHeight = 16.0f;
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
        knob->setBounds (16, 16, 64, 64);
        addAndMakeVisible (*knob);

        elsewhere.setBounds (100, 16, 100, 24);
        addAndMakeVisible (elsewhere);

        setSize (220, 96);
        setOpaque (true);
        // Later tests assert that the peer is focused, so key presses are routed as they would be
        // in a host.
        showAsFocusedWindow (*this);
    }

    ~KnobWindow() override
    {
        // Resetting the knob first destroys it while the window still points at lookAndFeel. If a
        // test has already reset the knob, this line does nothing.
        knob = nullptr;
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { fillEditorBackdrop (g, getLocalBounds()); }

    void press (const juce::KeyPress& key) { sendKey (*this, key); }
    void mouse (juce::Point<float> position, juce::ModifierKeys mods) { sendMouse (*this, position, mods); }
    void type (const juce::String& text) { typeText (*this, text); }

    juce::TextEditor* entry() const { return entryOf (*knob); }
    void openEntry() { openEntryOf (*knob); }

    // Both conditions must hold: the knob no longer reports a label, and the knob has no children
    // left. The second check relies on the knob having no other children once the entry is gone.
    bool entryClosed() const { return knob->getInlineEditLabel() == nullptr && knob->getNumChildComponents() == 0; }

    LumoLookAndFeel lookAndFeel;
    std::unique_ptr<InteractiveSlider> knob;
    juce::TextEditor elsewhere;
};
} // namespace

TEST (InlineEntry, ReturnCommitsTheTypedValueAndClosesSafely)
{
    KnobWindow window;
    // Without focus, the keys sent below would never reach the entry.
    ASSERT_TRUE (window.getPeer()->isFocused()) << "the window needs the keyboard focus";

    auto changes = 0;
    window.knob->onValueChange = [&]
    { ++changes; };

    window.openEntry();
    ASSERT_NE (window.entry(), nullptr);
    ASSERT_TRUE (window.entry()->hasKeyboardFocus (true));
    EXPECT_TRUE (window.knob->isInlineEditorOpen());
    // The entry does not start pre-filled with the current "100%" text, so the typed "120" is the
    // whole of its text.
    EXPECT_EQ (window.entry()->getText(), "") << "the entry opens empty";

    window.type ("120");
    EXPECT_EQ (window.entry()->getText(), "120");
    // The snapshot covers the knob plus 8 px on each side at three times scale, so the entry drawn
    // over the knob is included.
    writeRender (window.createComponentSnapshot (window.knob->getBounds().expanded (8), true, 3.0f), "knob_inline_entry");

    // The key handler returns into an editor that must still exist.
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    // The value is committed synchronously on Return, before the entry closes, and onValueChange
    // fires exactly once.
    EXPECT_DOUBLE_EQ (window.knob->getValue(), 120.0);
    EXPECT_EQ (changes, 1);

    // The close is queued, so the entry is only gone after the message loop has run.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window.entryClosed(); }));
    EXPECT_FALSE (window.knob->isInlineEditorOpen());
    // Right after a commit the value text shows at full alpha.
    EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 1.0f) << "the new value shows before the usual fade";
    EXPECT_DOUBLE_EQ (window.knob->getValue(), 120.0);
    writeRender (window.createComponentSnapshot (window.knob->getBounds().expanded (8), true, 3.0f), "knob_after_entry");
}

TEST (InlineEntry, ReturnThenKnobDeletedBeforeTheEntryCloses)
{
    KnobWindow window;
    window.openEntry();
    ASSERT_NE (window.entry(), nullptr);

    window.type ("70");
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_DOUBLE_EQ (window.knob->getValue(), 70.0);

    // The posted close finds nothing left to close.
    window.knob = nullptr;
    // The queued close runs during this loop, after the knob is gone. The test has no assertion
    // and passes as long as the loop returns.
    runMessageLoopFor (50);
}

TEST (InlineEntry, EscapeAndFocusLossRestoreTheValueFromTheDoubleClick)
{
    KnobWindow window;

    // The same window runs both rounds: first cancelling with Escape, then cancelling by moving
    // the focus to elsewhere.
    for (auto cancelByClickingElsewhere : { false, true })
    {
        SCOPED_TRACE (cancelByClickingElsewhere ? "focus elsewhere" : "escape");
        // Setting the value without a notification gives each round the same start of 100.
        window.knob->setValue (100.0, juce::dontSendNotification);
        window.openEntry();
        ASSERT_NE (window.entry(), nullptr);

        window.type ("130");
        // The knob is now at 90 and the entry holds 130, yet either way of cancelling must bring
        // back 100, the value at the double-click.
        window.knob->setValue (90.0, juce::sendNotificationSync); // moved meanwhile, e.g. by automation

        if (cancelByClickingElsewhere)
            window.elsewhere.grabKeyboardFocus();
        else
            window.press (juce::KeyPress (juce::KeyPress::escapeKey));

        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return window.entryClosed(); }));
        EXPECT_DOUBLE_EQ (window.knob->getValue(), 100.0);
        EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 1.0f);
    }
}

TEST (InlineEntry, GarbageCommitsNothingAndSecondDoubleClickIsIgnored)
{
    KnobWindow window;
    window.openEntry();
    auto* firstLabel = window.knob->getInlineEditLabel();
    ASSERT_NE (firstLabel, nullptr);

    // A second double-click while the entry is open must keep the same label object, not replace
    // it.
    window.knob->mouseDoubleClick (makeMouseEvent (*window.knob, { 32.0f, 32.0f }, {}, { 32.0f, 32.0f }, 2));
    EXPECT_EQ (window.knob->getInlineEditLabel(), firstLabel);

    // "OFF" is not a number on this 50 to 150 knob; Return closes the entry and leaves the value
    // at 100.
    window.type ("OFF");
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window.entryClosed(); }));
    EXPECT_DOUBLE_EQ (window.knob->getValue(), 100.0);
}

TEST (InlineEntry, KnobDeletedWhileTheEntryIsOpen)
{
    KnobWindow window;
    window.openEntry();
    ASSERT_NE (window.entry(), nullptr);
    window.type ("1");

    // The knob is deleted while its entry is open and focused, before any queued close has run.
    window.knob = nullptr;
    runMessageLoopFor (50);
    // One child remains, elsewhere, so nothing from the entry ended up attached to the window.
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

TEST (DialogTextField, OutlineShowsOnlyWithFocus)
{
    KnobWindow window;
    KyvDialogLookAndFeel dialogLook;
    juce::TextEditor field;
    field.setLookAndFeel (&dialogLook);
    // The dark background keeps the unfocused edge below 0.3 brightness, so only a focus outline
    // can lift the sampled pixel above 0.9.
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2d2d2d));
    field.setBounds (100, 50, 110, 36);
    window.addAndMakeVisible (field);

    auto edgeOf = [&]
    {
        // Pixel (55, 0) is the middle of the field's 110-pixel-wide top edge, where the outline is
        // sampled.
        const auto image = field.createComponentSnapshot (field.getLocalBounds());
        return image.getPixelAt (55, 0);
    };

    window.elsewhere.grabKeyboardFocus();
    runMessageLoopFor (20);
    const auto unfocused = edgeOf();
    EXPECT_LT (unfocused.getBrightness(), 0.3f);

    field.grabKeyboardFocus();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return field.hasKeyboardFocus (true); }));
    const auto focused = edgeOf();
    EXPECT_GT (focused.getBrightness(), 0.9f) << std::hex << focused.getARGB();

    // The field is detached from the window and from dialogLook before the locals are destroyed.
    window.removeChildComponent (&field);
    field.setLookAndFeel (nullptr);
}

TEST (KnobWindow, RealDragWithShiftThenTheValueTextFadesOut)
{
    // The clock is advanced by hand below, so the fade is checked at exact millisecond offsets
    // from the release.
    DrivenClock clock;
    KnobWindow window;
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto leftShift = left.withFlags (juce::ModifierKeys::shiftModifier);
    // The knob's centre in window coordinates: its bounds start at (16, 16) and are 64 square.
    const juce::Point<float> centre (48.0f, 48.0f);

    // A move with no buttons comes first, then the press, then the drag.
    window.mouse (centre, {});
    window.mouse (centre, left);
    window.mouse (centre + juce::Point<float> (50.0f, 0.0f), left);
    // With 500 px covering 100 steps, 50 px to the right moves the value from 100 to about 110.
    EXPECT_NEAR (window.knob->getValue(), 110.0, 0.5); // 500 px cover 100 steps

    // Pressing Shift in place must not jump the value.
    window.mouse (centre + juce::Point<float> (50.0f, 0.0f), leftShift);
    EXPECT_NEAR (window.knob->getValue(), 110.0, 0.5) << "pressing Shift does not move the value";
    window.mouse (centre + juce::Point<float> (130.0f, 0.0f), leftShift);
    // With Shift, a further 80 px at 4000 px per 100 steps adds 2, giving 112.
    EXPECT_NEAR (window.knob->getValue(), 112.0, 0.5); // 80 px of 4000
    EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 1.0f);

    // The button comes up here; the text stays fully shown at the moment of release.
    window.mouse (centre + juce::Point<float> (130.0f, 0.0f), {});
    EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 1.0f);

    // Held for 1.5 s, then gone half a second later.
    const auto released = clock.now();

    // At 1499 ms and 1500 ms the text still shows, at 1999 ms it is fading but not gone, and at
    // 2000 ms it is gone.
    for (const auto ms : { 1499u, 1500u, 1999u, 2000u })
    {
        clock.advanceTo (released + ms);
        // The callback is called directly so each check sees the driven time rather than waiting
        // for a real timer tick.
        window.knob->timerCallback();
        EXPECT_EQ (window.knob->getValueTextAlpha() > 0.0f, ms < 2000) << ms << " ms after the release";
    }

    EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 0.0f);
}

TEST (KnobWindow, OverlayFlashHidesItself)
{
    KnobWindow window;
    EphemeralOverlay flash;
    flash.setBounds (window.knob->getBounds());
    window.addChildComponent (flash);

    flash.fadeInMs = 60;
    flash.fadeOutMs = 260;
    flash.peakAlpha = 0.4f;
    // Two fade-in and fade-out cycles; the overlay must then hide itself and stop its timer.
    flash.cyclesRemaining = 2;
    flash.setVisible (true);
    flash.startTimer (16);

    // Forty ticks of 16 ms: about two thirds of a second, whatever the clock says.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! flash.isVisible(); },
                                      3000));
    EXPECT_FALSE (flash.isTimerRunning());
    EXPECT_FLOAT_EQ (flash.getAlpha(), 0.0f);
}

namespace
{
// What a host hears from one parameter, in order: "[" a gesture begins, "]" it
// ends, "v" a value change.
struct HostListener : juce::AudioProcessorParameter::Listener
{
    // The listener registers in its constructor and unregisters in its destructor, so it must not
    // outlive the parameter.
    explicit HostListener (juce::AudioProcessorParameter& parameterToHear)
        : parameter (parameterToHear)
    {
        parameter.addListener (this);
    }

    ~HostListener() override { parameter.removeListener (this); }

    // Every value change appends "v", whatever the index and value.
    void parameterValueChanged (int, float) override { heard += "v"; }
    void parameterGestureChanged (int, bool starting) override { heard += starting ? "[" : "]"; }

    juce::AudioProcessorParameter& parameter;
    std::string heard;
};

// The editor as a host shows it, in a window with the keyboard focus.
struct EditorInWindow : EditorFixture
{
    EditorInWindow() { showAsFocusedWindow (*editor); }

    void press (const juce::KeyPress& key) { sendKey (*editor, key); }

    // Presses Return or Escape in the entry and waits for the entry to go.
    void finishEntry (InteractiveSlider& knob, int keyCode)
    {
        press (juce::KeyPress (keyCode));
        // The wait ends once the knob reports no label.
        ASSERT_TRUE (runMessageLoopUntil ([&knob]
                                          { return knob.getInlineEditLabel() == nullptr; }));
    }

    void typeValue (InteractiveSlider& knob, const juce::String& text)
    {
        // Opens the entry with a real double-click, types into the focused editor, and commits
        // with Return.
        ASSERT_NE (openEntryOf (knob), nullptr);
        typeText (*editor, text);
        finishEntry (knob, juce::KeyPress::returnKey);
    }

    // The id must name an existing parameter, because the pointer is dereferenced without a check.
    juce::AudioProcessorParameter& parameter (const char* id) { return *processor.parameters.getParameter (id); }

    void hostMoves (const char* id, float plain)
    {
        // The cast to a reference throws std::bad_cast unless the parameter is a
        // RangedAudioParameter. The plain value is converted to the 0 to 1 range before it is set,
        // so listeners hear it as host automation.
        auto& moved = dynamic_cast<juce::RangedAudioParameter&> (parameter (id));
        moved.setValueNotifyingHost (moved.convertTo0to1 (plain));
    }
};
} // namespace

TEST (InlineEntryInEditor, EachValueTheEntryWritesReachesTheHostInOneGesture)
{
    EditorInWindow window;
    auto& knob = window.editor->inputGainKnob;
    HostListener host (window.parameter (ParameterIds::inputGain));

    // Return on "-6" yields exactly one gesture: a begin, one value change and an end.
    window.typeValue (knob, "-6");
    EXPECT_EQ (host.heard, "[v]") << "Return";
    EXPECT_FLOAT_EQ (plainValue (window.processor, ParameterIds::inputGain), -6.0f);

    // Escape restores the value from the double-click, which the host moved meanwhile.
    ASSERT_NE (openEntryOf (knob), nullptr);
    typeText (*window.editor, "3");
    // The host moves the parameter to 12 while the entry is open.
    window.hostMoves (ParameterIds::inputGain, 12.0f);
    // Clearing here drops the "v" from the host's own move, so only Escape's writing remains.
    host.heard.clear();
    window.finishEntry (knob, juce::KeyPress::escapeKey);
    EXPECT_EQ (host.heard, "[v]") << "Escape";
    EXPECT_FLOAT_EQ (plainValue (window.processor, ParameterIds::inputGain), -6.0f);

    // An entry that writes nothing sends nothing.
    host.heard.clear();
    // Escape with nothing changed since the double-click writes nothing, and typing "-6" again
    // matches the current -6, so heard stays empty.
    ASSERT_NE (openEntryOf (knob), nullptr);
    typeText (*window.editor, "3");
    window.finishEntry (knob, juce::KeyPress::escapeKey);
    window.typeValue (knob, "-6");
    EXPECT_EQ (host.heard, "");
}

TEST (InlineEntryInEditor, ValuesTypedWithTwoDecimalsOrFewerAreStoredAsTyped)
{
    using Editor = BrasswickZRXAudioProcessorEditor;

    // The knob is a pointer to an editor member, so one table covers several knobs.
    struct Case
    {
        InteractiveSlider Editor::*knob;
        const char* id;
        const char* typed;
        float stored;
        const char* shown;
    };

    // The last two rows cut toward zero: "2.349" becomes 2.34 and "-20.409" becomes -20.40, not
    // -20.41.
    const Case cases[] = {
        { &Editor::inputGainKnob, ParameterIds::inputGain, "2.3", 2.3f, "2.30" },
        { &Editor::inputGainKnob, ParameterIds::inputGain, "8.2", 8.2f, "8.20" },
        { &Editor::inputGainKnob, ParameterIds::inputGain, "-20.4", -20.4f, "-20.40" },
        { &Editor::outputGainKnob, ParameterIds::outputGain, "-0.29", -0.29f, "-0.29" },
        { &Editor::tubeMixKnob, ParameterIds::tubeMix, "33.3", 33.3f, "33.30" },
        { &Editor::tapeMixKnob, ParameterIds::tapeMix, "4.35", 4.35f, "4.35" },
        // Longer inputs are still cut toward zero at two decimals.
        { &Editor::inputGainKnob, ParameterIds::inputGain, "2.349", 2.34f, "2.34" },
        { &Editor::outputGainKnob, ParameterIds::outputGain, "-20.409", -20.4f, "-20.40" },
    };

    EditorInWindow window;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Applies the member pointer to the fixture's editor to reach that knob.
        auto& knob = window.editor.get()->*c.knob;
        window.typeValue (knob, c.typed);
        EXPECT_NEAR (plainValue (window.processor, c.id), c.stored, 1.0e-4f);
        // The knob's text shows two decimals even for a value typed with one.
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()).toStdString(), c.shown);
    }
}

TEST (InlineEntryInEditor, TheFieldGoesWithTheWindowClosedRightAfterTheEntryClosed)
{
    // Each way leaves the entry to be closed by a queued message.
    const std::pair<const char*, std::function<void (EditorInWindow&)>> ways[] = {
        { "click away", [] (EditorInWindow& w)
          { w.editor->getPeer()->handleFocusLoss(); } },
        { "Escape", [] (EditorInWindow& w)
          { w.press (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "Return", [] (EditorInWindow& w)
          { w.press (juce::KeyPress (juce::KeyPress::returnKey)); } },
    };

    for (const auto& [name, closeEntry] : ways)
    {
        SCOPED_TRACE (name);
        EditorInWindow window;
        auto& knob = window.editor->inputGainKnob;
        ASSERT_NE (openEntryOf (knob), nullptr);
        typeText (*window.editor, "3");
        // A SafePointer clears itself when the label is deleted, so the check below can test for
        // deletion without touching freed memory.
        juce::Component::SafePointer<InteractiveSlider::InlineEditLabel> field (knob.getInlineEditLabel());

        // Each way closes the entry by a message it queues; the host closes the window
        // right after it, before the entry's own clean-up comes round.
        closeEntry (window);
        // Right after the key or focus loss, the entry still counts as open, because its close is
        // still queued.
        ASSERT_TRUE (knob.isInlineEditorOpen());
        juce::MessageManager::callAsync ([&window]
                                         { window.closeEditor(); });

        ASSERT_TRUE (runMessageLoopUntil ([&window]
                                          { return window.editor == nullptr; }));
        EXPECT_EQ (field.getComponent(), nullptr) << "the field outlived its knob";
        runMessageLoopFor (20); // the clean-up finds nothing left to do
    }
}

// The host closes the window while the editor holds something (a project switch, a
// window manager, a shortcut of the host's own), and the button comes up while no
// window is there to hear it. Whatever was held, the window takes its gestures
// with it and the close sets nothing; in the next window the first drag moves
// TUBE, inside a gesture of its own. Before, a held drag left TUBE's gesture open
// for good, and the next window ignored its first drag.
TEST (ClosingTheWindow, EndsEveryGestureAndTheNextWindowTakesTheFirstDrag)
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto centreOf = [] (juce::Component& widget)
    { return widget.getBounds().getCentre().toFloat(); };

    // Each case has a name, the action that leaves something held when the window closes, and what
    // TUBE's listener should have heard by then.
    struct Held
    {
        const char* name;
        std::function<void (EditorInWindow&)> hold;
        std::string tubeHeard;
    };

    // A drag leaves TUBE's gesture open, so closing must end it: "[v]". A press on bypass and an
    // uncommitted entry send nothing.
    const Held cases[] = {
        { "a drag on TUBE", [&] (EditorInWindow& w)
          {
              sendMouse (*w.editor, centreOf (w.editor->tubeMixKnob), left);
              sendMouse (*w.editor, centreOf (w.editor->tubeMixKnob) - juce::Point<float> (0.0f, 50.0f), left);
          },
          "[v]" },
        { "a press on BYP", [&] (EditorInWindow& w)
          { sendMouse (*w.editor, centreOf (w.editor->bypassButton), left); },
          "" },
        { "a value typed into TUBE", [] (EditorInWindow& w)
          {
              ASSERT_NE (openEntryOf (w.editor->tubeMixKnob), nullptr);
              typeText (*w.editor, "75");
          },
          "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorInWindow window;
        // Both listeners live on the processor, which outlives the editor window, so they also
        // hear the next window.
        HostListener tube (window.parameter (ParameterIds::tubeMix)), bypass (window.parameter (ParameterIds::bypassOn));

        c.hold (window);
        // The value is captured after the hold, so any change made by the close would show up in
        // the check below.
        const auto tubeHeld = plainValue (window.processor, ParameterIds::tubeMix);
        window.closeEditor();
        EXPECT_EQ (tube.heard, c.tubeHeard);
        EXPECT_EQ (bypass.heard, "");
        EXPECT_FLOAT_EQ (plainValue (window.processor, ParameterIds::tubeMix), tubeHeld);

        // The next window: 50 px up is a tenth of the 500 px that cover TUBE's range.
        showAsFocusedWindow (window.openEditor());
        const auto start = centreOf (window.editor->tubeMixKnob);
        tube.heard.clear();
        sendMouse (*window.editor, start, left);
        sendMouse (*window.editor, start - juce::Point<float> (0.0f, 50.0f), left);
        sendMouse (*window.editor, start - juce::Point<float> (0.0f, 50.0f), {});
        EXPECT_EQ (tube.heard, "[v]");
        // The expected value of tubeHeld + 10 assumes TUBE's range spans 100 units, a tenth of
        // which is 10.
        EXPECT_NEAR (plainValue (window.processor, ParameterIds::tubeMix), tubeHeld + 10.0f, 0.01f);
    }
}
