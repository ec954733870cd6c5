/*
 * Checks how key presses sent to the editor in a focused window are routed: the shortcut listener
 * sees them before the editor's own keyPressed, and no shortcut acts while a knob's text entry, a
 * confirm dialog, a menu or the preset name dialog holds the keys. ProbeEditor counts the presses
 * that reach keyPressed. The EditorWindow fixture builds a fresh processor and editor for each
 * test and shows them as a focused window. Its press helper sends one key and then runs the
 * message loop briefly, so the assertions see what the key caused.
 */
#include "GuiWindowSupport.h"
#include "editor/dialogs/DialogLaunchers.h"
#include "editor/support/EditorTestSupport.h"
#include "editor/support/WidgetTestSupport.h"
#include "engine/ParameterLayout.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Editor = BrasswickZRXAudioProcessorEditor;

// The key code is the upper-case letter and the text character is the letter as given: 'g' yields
// code 'G' with text 'g', and 'G' yields code 'G' with text 'G'.
juce::KeyPress letter (char character)
{
    return juce::KeyPress (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) character), {}, (juce::juce_wchar) character);
}

// Carries no text character, so only the key code and the Shift modifier can identify it.
const juce::KeyPress shiftRight (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0);

// Counts the presses that reach the editor's own keyPressed.
class ProbeEditor : public Editor
{
public:
    using Editor::Editor;

    // Counts first and then returns the base result, so the count never changes how a press is
    // routed.
    bool keyPressed (const juce::KeyPress& key) override
    {
        ++ownKeyPresses;
        return Editor::keyPressed (key);
    }

    int ownKeyPresses = 0;
};

// An editor as a host shows it: a real window with the keyboard focus.
class EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor = std::make_unique<ProbeEditor> (processor);
        showAsFocusedWindow (*editor);
        // A failed assertion here ends SetUp, and the test body does not run.
        ASSERT_TRUE (editor->getPeer()->isFocused()) << "the window needs the keyboard focus";

        // The toggle attachments' first update reaches the buttons as a click.
        editor->buttonFlashOverlay.stopTimer();
    }

    // Resetting the editor first, then running the loop, lets its deferred deletions finish while
    // the processor still exists.
    void TearDown() override
    {
        editor = nullptr;
        runMessageLoopFor (20); // lets released dialog contents go
    }

    // The short loop run lets messages posted by the key, such as a dialog's answer or a menu's
    // dismissal, be handled before the test checks anything.
    void press (const juce::KeyPress& key)
    {
        sendKey (*editor, key);
        runMessageLoopFor (5);
    }

    // Toggle parameters normalise to 0 or 1, so any value above 0.5 counts as on.
    bool on (const char* id) { return processor.parameters.getParameter (id)->getValue() > 0.5f; }

    // A running flash timer is the trace a shortcut's button flash leaves, for example a preset
    // step from Shift+Right.
    bool anyFlashRunning() { return editor->buttonFlashOverlay.isTimerRunning(); }

    juce::TextEditor* openKnobEntry (InteractiveSlider& knob)
    {
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        // A mouse event with a click count of 2 opens the knob's inline label; the wait ends once
        // its text editor holds the focus.
        knob.mouseDoubleClick (makeMouseEvent (knob, centre, {}, centre, 2));
        runMessageLoopUntil ([&knob]
                             {
                                 auto* label = knob.getInlineEditLabel();
                                 return label != nullptr && label->getCurrentTextEditor() != nullptr && label->getCurrentTextEditor()->hasKeyboardFocus (true); });
        auto* label = knob.getInlineEditLabel();
        return label != nullptr ? label->getCurrentTextEditor() : nullptr;
    }

    // Who typed letters reach: the field inside the open dialog, or something else.
    juce::TextEditor* dialogField()
    {
        // Yields null unless the active host is an embedded dialog showing preset name content.
        auto* host = dynamic_cast<KyvDialog::EmbeddedDialogHost*> (editor->activeDialogHost.getComponent());
        auto* content = host != nullptr ? dynamic_cast<KyvDialog::PresetNameContent*> (host->getContent()) : nullptr;
        return content != nullptr ? &content->textEditor : nullptr;
    }

    // Declared before the editor, so the processor is constructed first and outlives it.
    BrasswickZRXAudioProcessor processor;
    std::unique_ptr<ProbeEditor> editor;
};
} // namespace

TEST_F (EditorWindow, TheShortcutListenerIsAskedBeforeTheEditorsOwnKeyPressed)
{
    // The listener takes A, which switches to slot B; ownKeyPresses staying 0 shows the press
    // stopped there.
    press (letter ('a'));
    EXPECT_FALSE (processor.isStateA.load()) << "A switched the slot";
    EXPECT_EQ (editor->ownKeyPresses, 0) << "a press the listener acts on goes no further";

    // G passes the listener and reaches keyPressed, which shows the panel; the upper-case press
    // then hides it again.
    press (letter ('g'));
    EXPECT_TRUE (editor->advancedPanel.isVisible()) << "the listener never takes G";
    EXPECT_EQ (editor->ownKeyPresses, 1);

    press (letter ('G'));
    EXPECT_FALSE (editor->advancedPanel.isVisible());
}

TEST_F (EditorWindow, WithShortcutsOffOnlyGActs)
{
    processor.uiShortcutsEnabled = false;
    // The starting trafo state is recorded because the test only checks that it is unchanged.
    const auto trafo = on (ParameterIds::trafoOn);

    for (auto key : { letter ('i'), letter ('a'), letter ('b'), letter ('c'), letter ('m'), letter ('p'), shiftRight })
        press (key);

    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_FALSE (on (ParameterIds::bypassOn));
    EXPECT_EQ (on (ParameterIds::trafoOn), trafo);
    EXPECT_FALSE (editor->extrasPanel.isVisible());
    EXPECT_FALSE (anyFlashRunning());
    // All seven presses reached keyPressed, including Shift+Right, yet none of them acted.
    EXPECT_EQ (editor->ownKeyPresses, 7) << "each press went on to the editor, which ignored it";

    press (letter ('g'));
    EXPECT_TRUE (editor->advancedPanel.isVisible());
}

TEST_F (EditorWindow, AFocusedKnobEntrySwallowsLettersAndShortcuts)
{
    // Once the entry's text editor has focus, even G never reaches the editor (count 0).
    auto* entry = openKnobEntry (editor->toneTiltKnob);
    ASSERT_NE (entry, nullptr);

    for (auto key : { letter ('a'), letter ('b'), letter ('i'), letter ('g'), shiftRight })
        press (key);

    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_FALSE (on (ParameterIds::bypassOn));
    EXPECT_FALSE (editor->extrasPanel.isVisible());
    EXPECT_FALSE (editor->advancedPanel.isVisible());
    EXPECT_FALSE (anyFlashRunning());
    EXPECT_EQ (editor->ownKeyPresses, 0);
}

TEST_F (EditorWindow, NoShortcutActsWhileAConfirmDialogIsOpen)
{
    editor->toneTiltKnob.setValue (80.0, juce::sendNotificationSync);
    const auto trafo = on (ParameterIds::trafoOn);
    std::vector<int> results;
    KyvDialog::showConfirmDialog (editor.get(), "Overwrite Preset", "\"User/Mine\" already exists. Overwrite it?", "Overwrite", "Cancel", [&results] (int result)
                                  { results.push_back (result); });
    runMessageLoopFor (20);
    // The dialog must be registered and own the focus before any key is sent, otherwise the check
    // below proves nothing.
    ASSERT_EQ (editor->openDialogCount.load(), 1);
    ASSERT_TRUE (editor->activeDialogHost->hasKeyboardFocus (true));

    // The overwrite would save whatever these changed.
    for (auto key : { letter ('c'), letter ('a'), shiftRight, letter ('b'), letter ('m'), letter ('i'), letter ('g') })
        press (key);

    EXPECT_TRUE (processor.isStateA.load()) << "A switched behind the dialog";
    // Slot B's stored state stays empty only if C never copied A into it.
    EXPECT_TRUE (processor.slotStateB.isEmpty()) << "C copied behind the dialog";
    EXPECT_FALSE (anyFlashRunning()) << "Shift+Right stepped the preset behind the dialog";
    EXPECT_FALSE (on (ParameterIds::bypassOn));
    EXPECT_EQ (on (ParameterIds::trafoOn), trafo);
    EXPECT_FALSE (editor->extrasPanel.isVisible());
    EXPECT_FALSE (editor->advancedPanel.isVisible());
    EXPECT_TRUE (results.empty());
    EXPECT_EQ (editor->openDialogCount.load(), 1);

    // Closed, the shortcuts act again.
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    // Escape cancels, which delivers exactly one result of 0 and unregisters the host.
    EXPECT_EQ (results, std::vector<int> { 0 });
    ASSERT_EQ (editor->openDialogCount.load(), 0);
    press (letter ('a'));
    EXPECT_FALSE (processor.isStateA.load());
}

TEST_F (EditorWindow, NoShortcutActsWhileAMenuIsOpenAndEscapeClosesIt)
{
    // Runs the same checks for the preset menu, opened with P, and for the state menu of slot
    // index 1, anchored on the B button.
    for (const auto* menu : { "preset menu", "state menu" })
    {
        SCOPED_TRACE (menu);
        const auto isPresetMenu = juce::String (menu) == "preset menu";

        if (isPresetMenu)
            press (letter ('p'));
        else
            editor->showStateMenu (1, editor->slotBButton);

        // The SafePointer turns null when the callout is deleted; the wait after Escape relies on
        // this.
        juce::Component::SafePointer<juce::CallOutBox> callout (isPresetMenu ? editor->presetMenuCallout : editor->stateMenuCallout);
        ASSERT_NE (callout, nullptr);
        const auto* content = callout->getChildComponent (0);
        const auto trafo = on (ParameterIds::trafoOn);
        const auto storedB = processor.slotStateB;

        for (auto key : { letter ('b'), letter ('a'), letter ('c'), letter ('m'), letter ('i'), letter ('g'), shiftRight })
            press (key);

        EXPECT_FALSE (on (ParameterIds::bypassOn)) << "B bypassed behind the menu";
        EXPECT_TRUE (processor.isStateA.load()) << "A switched the slot behind the menu";
        EXPECT_EQ (processor.slotStateB, storedB) << "C copied behind the menu";
        EXPECT_EQ (on (ParameterIds::trafoOn), trafo);
        EXPECT_FALSE (editor->extrasPanel.isVisible());
        EXPECT_FALSE (editor->advancedPanel.isVisible());
        EXPECT_FALSE (anyFlashRunning()) << "Shift+Right stepped the preset behind the menu";
        ASSERT_NE (callout, nullptr);
        EXPECT_TRUE (callout->isVisible()) << "the menu stays open";
        // The same child pointer shows the menu was not rebuilt behind the keys.
        EXPECT_EQ (callout->getChildComponent (0), content) << "with what it showed";

        press (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (runMessageLoopUntil ([&callout]
                                          { return callout == nullptr; },
                                          1000))
            << "Escape closes the menu";

        // Closed, the shortcuts act again.
        press (letter ('a'));
        // The first A switches to B and the second switches back, so the next menu starts on slot
        // A, as its isStateA check expects.
        EXPECT_FALSE (processor.isStateA.load());
        press (letter ('a'));
        ASSERT_TRUE (processor.isStateA.load());
    }
}

TEST_F (EditorWindow, LettersTypedIntoTheNameFieldDuringHostAutomationStayInTheField)
{
    std::vector<juce::String> names;
    KyvDialog::showPresetNameDialog (editor.get(), "Save Preset", "Enter a name for the new preset", "", [&names] (int, const juce::String& name)
                                     { names.push_back (name); });
    runMessageLoopFor (20);
    auto* field = dialogField();
    ASSERT_NE (field, nullptr);
    ASSERT_TRUE (field->hasKeyboardFocus (false));

    // Every letter here is a shortcut key, so any letter that leaked would act or go missing from
    // the field.
    const juce::String typed ("camgibp");
    // Flips each round, so the bypass alternates between on and off and the overlay changes every
    // time.
    auto bypass = false;

    for (auto character : typed)
    {
        // The host automates on its own thread; the editor restacks its layers in
        // response (the bypass dims, the slot turns dirty and clean).
        bypass = ! bypass;
        // setValueNotifyingHost is called off the message thread; joining and then waiting until
        // bypassOverlayShown matches guarantees the editor has restacked before the letter is
        // typed.
        std::thread automation ([this, bypass]
                                {
                                    auto* byp = processor.parameters.getParameter (ParameterIds::bypassOn);
                                    auto* tilt = processor.parameters.getParameter (ParameterIds::toneTilt);
                                    byp->setValueNotifyingHost (bypass ? 1.0f : 0.0f);
                                    tilt->setValueNotifyingHost (bypass ? 0.9f : 0.5f); });
        automation.join();
        ASSERT_TRUE (runMessageLoopUntil ([this, bypass]
                                          { return editor->bypassOverlayShown == bypass; }));
        runMessageLoopFor (20);

        // The focus is checked before every letter, so a loss is reported at the round that caused
        // it.
        ASSERT_TRUE (field->hasKeyboardFocus (false)) << "lost before typing '" << juce::String::charToString (character) << "'";
        // Uses the character itself as the key code, with no modifiers, the way plain typing
        // arrives.
        press (juce::KeyPress ((int) character, {}, character));
    }

    EXPECT_EQ (field->getText(), typed);
    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_FALSE (editor->extrasPanel.isVisible());
    EXPECT_FALSE (editor->advancedPanel.isVisible());
    // The last child is the topmost, so the restacking never lifted another layer over the dialog.
    EXPECT_EQ (editor->getIndexOfChildComponent (editor->activeDialogHost), editor->getNumChildComponents() - 1) << "the dialog stays on top";
    EXPECT_TRUE (names.empty());
}
