#include "GuiWindowSupport.h"
#include "editor/ChoiceParameters.h"
#include "editor/support/EditorTestSupport.h"
#include "engine/ParameterLayout.h"
#include "presets/ParameterHost.h"
#include "presets/PresetManager.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Editor = BrasswickZRXAudioProcessorEditor;

// What a command can change, as text, so that a failing row shows every difference.
struct Observed
{
    // observe overwrites every field, so these defaults matter only for an Observed built by hand.
    bool slotA = true, slotAMarked = true, slotBMarked = false;
    bool bypass = false, trafo = false, tonePost = false;
    int clipMode = 0;
    bool v3 = false, tanh27 = true, shortcuts = true;
    bool extrasShown = false, advancedShown = false;
    juce::String extrasText, clipText, toneText, v3Text, tanh27Text;
    juce::String liveTilt, inactiveSlotTilt;
    // Taken from the size of the fixture's record of opened links.
    int linksOpened = 0;
    // Text from describeFlash, "none" while no flash runs.
    juce::String flash;

    // One line per area, so a failing comparison prints every field of both states.
    juce::String describe() const
    {
        juce::StringArray lines;
        lines.add ("active slot " + juce::String (slotA ? "A" : "B") + ", marked A " + juce::String ((int) slotAMarked) + " B " + juce::String ((int) slotBMarked));
        lines.add ("bypass " + juce::String ((int) bypass) + ", trafo " + juce::String ((int) trafo) + ", tonePost " + juce::String ((int) tonePost) + ", clipMode " + juce::String (clipMode));
        lines.add ("v3 " + juce::String ((int) v3) + ", tanh27 " + juce::String ((int) tanh27) + ", shortcuts " + juce::String ((int) shortcuts));
        lines.add ("extras " + juce::String ((int) extrasShown) + " \"" + extrasText + "\", advanced " + juce::String ((int) advancedShown));
        lines.add ("texts: " + clipText + " | " + toneText + " | " + v3Text + " | " + tanh27Text);
        lines.add ("toneTilt live " + liveTilt + ", in the inactive slot " + inactiveSlotTilt + ", links " + juce::String (linksOpened));
        lines.add ("flash " + flash);
        return lines.joinIntoString ("\n");
    }
};

// Returns the inactive slot's tone tilt to one decimal (80 gives "80.0"), or "none" for an empty
// slot, "unreadable" when the blob holds no XML, and "missing" when no toneTilt PARAM is in it.
juce::String inactiveSlotToneTilt (BrasswickZRXAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    {
        const juce::SpinLock::ScopedLockType lock (processor.slotStateLock);
        // The blob is copied under the lock and parsed after it is released; while isStateA is
        // true, B is the inactive slot.
        blob = processor.isStateA.load() ? processor.slotStateB : processor.slotStateA;
    }

    if (blob.isEmpty())
        return "none";

    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());

    if (xml == nullptr)
        return "unreadable";

    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == ParameterIds::toneTilt)
            return juce::String (param->getDoubleAttribute ("value"), 1);

    return "missing";
}

// Which button the flash overlay lies over, in which colour and how often.
juce::String describeFlash (Editor& editor)
{
    // A flash counts only while the overlay is both visible and timing; stopFlash clears both.
    auto& overlay = editor.buttonFlashOverlay;

    if (! overlay.isVisible() || ! overlay.isTimerRunning())
        return "none";

    const std::pair<juce::Component*, const char*> buttons[] = {
        { &editor.presetDisplayButton, "preset display" },
        { &editor.prevPresetButton, "<" },
        { &editor.nextPresetButton, ">" },
        { &editor.slotAButton, "A" },
        { &editor.slotBButton, "B" },
        { &editor.extrasToggleButton, "+" },
        { &editor.bypassButton, "BYP" },
        { &editor.manualButton, "MANUAL" },
        { &editor.websiteButton, "WEBSITE" },
        { &editor.shortcutsButton, "SHORTCUTS" },
        { &editor.clipModeButton, "clip" },
        { &editor.trafoButton, "TRAFO" },
        { &editor.toneButton, "TONE" },
        { &editor.v3Button, "V3" },
        { &editor.tanh27Button, "TANH27" },
    };

    // A button matches when it shares the overlay's parent and exact bounds; the last match wins,
    // and "nothing" stays when none does.
    juce::String over = "nothing";

    for (const auto& [button, name] : buttons)
        if (button->getParentComponent() == overlay.getParentComponent() && button->getBounds() == overlay.getBounds())
            over = name;

    // For example "A FFFFFFFF peak 0.40 x1": the button, the fill colour as ARGB hex, the peak
    // alpha to two places and the cycles left.
    return over + " " + overlay.fillColour.toDisplayString (true) + " peak " + juce::String (overlay.peakAlpha, 2) + " x" + juce::String (overlay.cyclesRemaining);
}

Observed observe (Editor& editor, const EditorFixture& fixture)
{
    auto& processor = editor.audioProcessor;
    // A normalised value above 0.5 counts as on for the switch parameters.
    const auto on = [&processor] (const char* id)
    { return processor.parameters.getParameter (id)->getValue() > 0.5f; };

    Observed seen;
    seen.slotA = processor.isStateA.load();
    seen.slotAMarked = editor.slotAButton.isActive;
    seen.slotBMarked = editor.slotBButton.isActive;
    seen.bypass = on (ParameterIds::bypassOn);
    seen.trafo = on (ParameterIds::trafoOn);
    seen.tonePost = on (ParameterIds::tonePost);
    // The raw plain value is rounded, so 1.6 reads as mode 2.
    seen.clipMode = juce::roundToInt (processor.parameters.getRawParameterValue (ParameterIds::clipMode)->load());
    seen.v3 = processor.v3Enabled.load();
    seen.tanh27 = processor.tanh27Enabled.load();
    seen.shortcuts = processor.uiShortcutsEnabled.load();
    seen.extrasShown = editor.extrasPanel.isVisible();
    seen.advancedShown = editor.advancedPanel.isVisible();
    seen.extrasText = editor.extrasToggleButton.getButtonText();
    seen.clipText = editor.clipModeButton.getButtonText();
    seen.toneText = editor.toneButton.getButtonText();
    seen.v3Text = editor.v3Button.getButtonText();
    seen.tanh27Text = editor.tanh27Button.getButtonText();
    seen.liveTilt = juce::String (processor.parameters.getRawParameterValue (ParameterIds::toneTilt)->load(), 1);
    seen.inactiveSlotTilt = inactiveSlotToneTilt (processor);
    seen.linksOpened = fixture.openedLinks.size();
    seen.flash = describeFlash (editor);
    return seen;
}

// The framework's dispatch at the editor: its key listener first, then its own keyPressed.
bool pressAtEditor (Editor& editor, const juce::KeyPress& key)
{
    // keyPressed runs only when the listener did not take the key; the result says whether either
    // took it.
    return editor.infoKeyListener->keyPressed (key, &editor) || editor.keyPressed (key);
}

juce::KeyPress letter (char character)
{
    // The key code is upper case and the typed character stays as given, so 'i' and 'I' share a
    // code and differ only in the character.
    return juce::KeyPress (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) character), {}, (juce::juce_wchar) character);
}

juce::KeyPress arrow (int keyCode, juce::ModifierKeys mods)
{
    // Arrow keys carry no text character.
    return juce::KeyPress (keyCode, mods, 0);
}

void click (juce::Button& button)
{
    // The click is posted, so this waits up to 200 ms for the button to come up, then 10 ms more
    // for what the click starts, such as a flash.
    button.triggerClick();
    runMessageLoopUntil ([&button]
                         { return ! button.isDown(); },
                         200);
    runMessageLoopFor (10);
}

void useSlotB (Editor& editor)
{
    // Marks the A/B buttons as well, so the row starts as if B had been picked.
    editor.audioProcessor.switchToSlotB();
    editor.slotAButton.setActive (false);
    editor.slotBButton.setActive (true);
}

// Index i holds the text of clip mode i, used to predict the text after a cycle.
const char* const clipNames[] { "OFF", "SAFE", "AGGRO" };

struct CommandRow
{
    // setUp runs before the snapshot, expectChange turns the snapshot into the expected state, and
    // act runs the command.
    const char* name;
    std::function<void (Editor&)> setUp;
    std::function<void (Editor&)> act;
    std::function<void (Observed&)> expectChange; // from the state before the act
};

const auto noSetUp = [] (Editor&) {};

// Without a preset store there is nothing to step to, whatever preset files the
// process's home holds by now: these rows check the routing and the flash, and
// stepping through a real list is tested with the presets.
const auto withNoPresets = [] (Editor& editor)
{ editor.presetManager = nullptr; };
// For rows that must leave every observed field as it was.
const auto changesNothing = [] (Observed&) {};

std::function<void (Editor&)> clickOn (BarButton Editor::*button)
{
    // The returned action clicks the named member button and waits as click does.
    return [button] (Editor& editor)
    { click (editor.*button); };
}

std::function<void (Editor&)> keyOn (juce::KeyPress key, bool expectTaken = true)
{
    // A row passing false checks that the editor hands the key on instead of taking it.
    return [key, expectTaken] (Editor& editor)
    { EXPECT_EQ (pressAtEditor (editor, key), expectTaken) << key.getTextDescription(); };
}

std::function<void (Observed&)> flashes (const char* over)
{
    // The flash a single command gives: the FFFFFFFF fill, peak 0.40, one cycle.
    return [over] (Observed& seen)
    { seen.flash = juce::String (over) + " FFFFFFFF peak 0.40 x1"; };
}

template <typename... Changes>
std::function<void (Observed&)> all (Changes... changes)
{
    // The fold applies every change in order, so a later change wins on a field two of them set.
    return [=] (Observed& seen)
    { (changes (seen), ...); };
}

// The slot left behind keeps the live state.
const auto switchesToB = [] (Observed& seen)
{
    // The inactive slot takes the tilt that was live before the switch; A loses its mark and B
    // gains it.
    seen.inactiveSlotTilt = seen.liveTilt;
    seen.slotA = false;
    seen.slotAMarked = false;
    seen.slotBMarked = true;
};

const auto showsExtras = [] (Observed& seen)
{
    // The extras panel shows and its toggle then reads "-".
    seen.extrasShown = true;
    seen.extrasText = "-";
};

// Each row gets its own fixture in the test below, so no row leans on another's result.
const CommandRow commandRows[] = {
    // Buttons: every click but the preset display's flashes its button.
    { "A while A is active", noSetUp, clickOn (&Editor::slotAButton), flashes ("A") },
    { "B", noSetUp, clickOn (&Editor::slotBButton), all (switchesToB, flashes ("B")) },
    { "A while B is active", useSlotB, clickOn (&Editor::slotAButton), all ([] (Observed& s)
                                                                            { s.slotA = s.slotAMarked = true; s.slotBMarked = false; },
                                                                            flashes ("A")) },
    { "previous preset", withNoPresets, clickOn (&Editor::prevPresetButton), flashes ("<") },
    { "next preset", withNoPresets, clickOn (&Editor::nextPresetButton), flashes (">") },
    { "preset display", noSetUp, clickOn (&Editor::presetDisplayButton), changesNothing },
    { "+", noSetUp, clickOn (&Editor::extrasToggleButton), all (showsExtras, flashes ("+")) },
    { "BYP", noSetUp, clickOn (&Editor::bypassButton), all ([] (Observed& s)
                                                            { s.bypass = true; },
                                                            flashes ("BYP")) },
    { "MANUAL", noSetUp, clickOn (&Editor::manualButton), all ([] (Observed& s)
                                                               { s.linksOpened = 1; },
                                                               flashes ("MANUAL")) },
    { "WEBSITE", noSetUp, clickOn (&Editor::websiteButton), all ([] (Observed& s)
                                                                 { s.linksOpened = 1; },
                                                                 flashes ("WEBSITE")) },
    { "SHORTCUTS", noSetUp, clickOn (&Editor::shortcutsButton), all ([] (Observed& s)
                                                                     { s.shortcuts = false; },
                                                                     flashes ("SHORTCUTS")) },
    { "limiter mode", noSetUp, clickOn (&Editor::clipModeButton), all ([] (Observed& s)
                                                                       { s.clipMode = (s.clipMode + 1) % 3; s.clipText = clipNames[s.clipMode]; },
                                                                       flashes ("clip")) },
    { "TRAFO", noSetUp, clickOn (&Editor::trafoButton), all ([] (Observed& s)
                                                             { s.trafo = ! s.trafo; },
                                                             flashes ("TRAFO")) },
    { "TONE", noSetUp, clickOn (&Editor::toneButton), all ([] (Observed& s)
                                                           { s.tonePost = true; s.toneText = "TONE: POST"; },
                                                           flashes ("TONE")) },
    { "V3", noSetUp, clickOn (&Editor::v3Button), all ([] (Observed& s)
                                                       { s.v3 = true; s.v3Text = "V3 ON"; },
                                                       flashes ("V3")) },
    { "TANH27", noSetUp, clickOn (&Editor::tanh27Button), all ([] (Observed& s)
                                                               { s.tanh27 = false; s.tanh27Text = "TANH27"; },
                                                               flashes ("TANH27")) },

    // Keys, in either case and whatever other modifiers are held.
    { "I", noSetUp, keyOn (letter ('I')), all (showsExtras, flashes ("+")) },
    { "i", noSetUp, keyOn (letter ('i')), all (showsExtras, flashes ("+")) },
    { "A switches without a flash", noSetUp, keyOn (letter ('a')), switchesToB },
    { "A from B", useSlotB, keyOn (letter ('A')), [] (Observed& s)
      { s.slotA = s.slotAMarked = true; s.slotBMarked = false; } },
    // The toggle attachments hand a parameter change to their button as a click.
    { "B", noSetUp, keyOn (letter ('b')), all ([] (Observed& s)
                                               { s.bypass = true; },
                                               flashes ("BYP")) },
    { "C copies into the other slot and blinks it", [] (Editor& e)
      { e.toneTiltKnob.setValue (80.0, juce::sendNotificationSync); },
      keyOn (letter ('c')),
      [] (Observed& s)
      {
          // The set-up put the tilt at 80, so the copy writes "80.0" into slot B, which flashes
          // twice in another colour instead of once.
          s.inactiveSlotTilt = "80.0";
          s.flash = "B FFB84444 peak 0.40 x2";
      } },
    { "M", noSetUp, keyOn (letter ('M')), all ([] (Observed& s)
                                               { s.trafo = ! s.trafo; },
                                               flashes ("TRAFO")) },
    { "P", noSetUp, keyOn (letter ('p')), changesNothing },
    { "Shift+Right", withNoPresets, keyOn (arrow (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier)), flashes (">") },
    { "Shift+Ctrl+Right", withNoPresets, keyOn (arrow (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier)), flashes (">") },
    { "Shift+Left", withNoPresets, keyOn (arrow (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier)), flashes ("<") },
    { "Right alone", noSetUp, keyOn (arrow (juce::KeyPress::rightKey, {}), false), changesNothing },
    { "X", noSetUp, keyOn (letter ('x'), false), changesNothing },
    { "G", noSetUp, keyOn (letter ('g')), [] (Observed& s)
      { s.advancedShown = true; } },

    // With the shortcut switch off only G acts.
    { "A with shortcuts off", [] (Editor& e)
      { e.audioProcessor.uiShortcutsEnabled = false; },
      keyOn (letter ('a'), false),
      changesNothing },
    { "I with shortcuts off", [] (Editor& e)
      { e.audioProcessor.uiShortcutsEnabled = false; },
      keyOn (letter ('i'), false),
      changesNothing },
    { "Shift+Right with shortcuts off", [] (Editor& e)
      { e.audioProcessor.uiShortcutsEnabled = false; },
      keyOn (arrow (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier), false),
      changesNothing },
    { "G with shortcuts off", [] (Editor& e)
      { e.audioProcessor.uiShortcutsEnabled = false; },
      keyOn (letter ('G')),
      [] (Observed& s)
      { s.advancedShown = true; } },
};

// Ends any flash the set-up started, so the snapshot reads "none" and only the act's flash is
// expected.
void stopFlash (Editor& editor)
{
    editor.buttonFlashOverlay.stopTimer();
    editor.buttonFlashOverlay.setVisible (false);
}
} // namespace

TEST (EditorCommands, EveryButtonAndKeyChangesWhatItShouldAndNothingElse)
{
    for (const auto& row : commandRows)
    {
        SCOPED_TRACE (row.name);
        EditorFixture fixture;
        auto& editor = *fixture.editor;

        row.setUp (editor);
        // Lets the set-up's asynchronous effects settle before the snapshot.
        runMessageLoopFor (10);
        stopFlash (editor);

        // The expected state starts from what is observed, so only the fields a row names may
        // change.
        auto expected = observe (editor, fixture);
        row.expectChange (expected);

        row.act (editor);
        // Lets the act's posted clicks and refreshes land before the state is read again.
        runMessageLoopFor (10);

        EXPECT_EQ (observe (editor, fixture).describe(), expected.describe());
    }
}

TEST (EditorCommands, LimiterModeButtonCyclesThroughTheThreeModesWithItsLook)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto* clipMode = fixture.processor.parameters.getParameter (ParameterIds::clipMode);
    clipMode->setValueNotifyingHost (clipMode->convertTo0to1 (0.0f));
    // The pending refresh runs now, so the button starts out showing OFF.
    editor.deliverRequestedUpdate();

    const struct
    {
        const char* text;
        juce::uint32 background, textColour, hover;
    } steps[] = {
        { "SAFE", 0xffec5a37, 0xffffffff, 0xfff07b5f },
        { "AGGRO", 0xffffffff, 0xffec5a37, 0xfff49c87 },
        { "OFF", 0xff2d2d2d, 0xffffffff, 0xff4c4c4c },
        { "SAFE", 0xffec5a37, 0xffffffff, 0xfff07b5f },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.text);
        // The listener is called directly, with no posted click; from OFF the modes go SAFE,
        // AGGRO, OFF and wrap to SAFE.
        editor.buttonClicked (&editor.clipModeButton);

        // The look follows at once, before any asynchronous refresh.
        EXPECT_EQ (editor.clipModeButton.getButtonText(), step.text);
        EXPECT_EQ (editor.clipModeButton.customBackground, juce::Colour (step.background));
        EXPECT_EQ (editor.clipModeButton.customText, juce::Colour (step.textColour));
        // The hover colour is kept in the button's properties as an ARGB int, so both sides are
        // compared as ints.
        EXPECT_EQ ((int) editor.clipModeButton.getProperties()["hoverARGB"], (int) step.hover);
        // The plain parameter value equals the mode's index in the list, so SAFE is 1.
        EXPECT_EQ (fixture.processor.parameters.getRawParameterValue (ParameterIds::clipMode)->load(), (float) juce::StringArray ({ "OFF", "SAFE", "AGGRO" }).indexOf (step.text));
    }
}

namespace
{
// A store of one plain number parameter, as the plug-in's own layout never has it.
juce::AudioProcessorValueTreeState::ParameterLayout numberLayout (const char* id, float minimum, float maximum)
{
    // One float parameter from minimum to maximum with default 0 and version 0.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, id, minimum, maximum, 0.0f));
    return layout;
}

struct ModeLook
{
    const char* text;
    juce::uint32 background, textColour, hover;
};

const ModeLook offLook { "OFF", 0xff2d2d2d, 0xffffffff, 0xff4c4c4c };
const ModeLook safeLook { "SAFE", 0xffec5a37, 0xffffffff, 0xfff07b5f };
const ModeLook aggroLook { "AGGRO", 0xffffffff, 0xffec5a37, 0xfff49c87 };
} // namespace

// A limiter mode outside 0..2 reads as its nearest end, and a store without one as
// "OFF"; any index but 1 and 2 gets the off colours.
TEST (EditorCommands, AnOutOfRangeOrMissingLimiterModeShowsItsNearestEndOrOff)
{
    // Values a preset file may hold, through the plug-in's own store to the button.
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    // One temporary preset file is rewritten for each value and deleted after the loop.
    const auto file = juce::File::createTempFile (".kyv");

    // Worked values: -3 and -0.4 read OFF, 1.4 reads SAFE, 1.6 and 7 read AGGRO, as rounding to
    // the nearest mode and then clamping to 0..2 would give.
    for (const auto& [value, look] : { std::pair { -3.0f, offLook }, { 1.4f, safeLook }, { 1.6f, aggroLook }, { 7.0f, aggroLook }, { -0.4f, offLook } })
    {
        SCOPED_TRACE (value);
        file.replaceWithText ("<ZRXParamsV3_RESET><PARAM id=\"clipMode\" value=\"" + juce::String (value) + "\"/></ZRXParamsV3_RESET>");
        fixture.processor.presetManager->loadPresetFile (file);
        // Runs the pending refresh now so the button can be read straight away.
        editor.deliverRequestedUpdate();

        EXPECT_EQ (editor.clipModeButton.getButtonText(), look.text);
        EXPECT_EQ (editor.clipModeButton.customBackground, juce::Colour (look.background));
        EXPECT_EQ (editor.clipModeButton.customText, juce::Colour (look.textColour));
        EXPECT_EQ ((int) editor.clipModeButton.getProperties()["hoverARGB"], (int) look.hover);
    }

    file.deleteFile();

    // A limiter mode held as a plain number, past either end of 0..2.
    ParameterHost numeric (numberLayout (ParameterIds::clipMode, -4.0f, 8.0f));

    // The same values through a plain number range of -4..8 must round and clamp to the same
    // indices.
    for (const auto& [value, index] : { std::pair { -3.0f, 0 }, { -0.4f, 0 }, { 1.4f, 1 }, { 1.6f, 2 }, { 7.0f, 2 } })
    {
        numeric.setValue (ParameterIds::clipMode, value);
        EXPECT_EQ (getChoiceParameterIndex (numeric.parameters, ParameterIds::clipMode), index) << value;
    }

    // From past the top, the next mode is "OFF".
    EXPECT_EQ (cycleChoiceParameter (numeric.parameters, ParameterIds::clipMode), 0);
    EXPECT_FLOAT_EQ (numeric.valueOf (ParameterIds::clipMode), 0.0f);

    // No limiter mode at all.
    ParameterHost none (numberLayout (ParameterIds::tubeMix, 0.0f, 100.0f));
    // A store without the id reads as index 0.
    EXPECT_EQ (getChoiceParameterIndex (none.parameters, ParameterIds::clipMode), 0);

    // -1, 0, 3 and 7 all get the off colours, as only 1 and 2 have looks of their own.
    for (const auto index : { -1, 0, 3, 7 })
    {
        const auto colours = Editor::clipModeButtonColours (index);
        EXPECT_EQ (colours.background, juce::Colour (offLook.background)) << index;
        EXPECT_EQ (colours.text, juce::Colour (offLook.textColour)) << index;
        EXPECT_EQ (colours.hover, juce::Colour (offLook.hover)) << index;
    }
}

namespace
{
// Counts the gestures a host would see.
struct GestureCounter : juce::AudioProcessorListener
{
    // Each reported value change counts once; begins and ends count the gesture edges.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }

    int begins = 0, ends = 0, changes = 0;
};
} // namespace

TEST (EditorCommands, BypassTrafoAndLimiterCommandsAreOneGestureEach)
{
    const std::pair<const char*, std::function<void (Editor&)>> commands[] = {
        { "B key", [] (Editor& e)
          { pressAtEditor (e, letter ('b')); } },
        { "M key", [] (Editor& e)
          { pressAtEditor (e, letter ('m')); } },
        { "limiter button", [] (Editor& e)
          { e.buttonClicked (&e.clipModeButton); } },
    };

    for (const auto& [name, command] : commands)
    {
        SCOPED_TRACE (name);
        EditorFixture fixture;
        GestureCounter host;
        fixture.processor.addListener (&host);

        // Run twice, each run must add exactly one begin, one end and one change: 2 of each,
        // neither merged nor doubled.
        command (*fixture.editor);
        command (*fixture.editor);

        EXPECT_EQ (host.begins, 2);
        EXPECT_EQ (host.ends, 2);
        EXPECT_EQ (host.changes, 2);
        // The counter is destroyed before the fixture, so it is taken off the processor's listener
        // list first.
        fixture.processor.removeListener (&host);
    }
}

TEST (EditorCommands, IKeyLeavesThePanelAsAClickWould)
{
    EditorFixture byKey, byClick;

    // Three presses cover opening, closing and opening again, each checked against a clicked twin.
    for (int press = 0; press < 3; ++press)
    {
        SCOPED_TRACE (press);
        pressAtEditor (*byKey.editor, letter ('i'));
        click (byClick.editor->extrasToggleButton);

        EXPECT_EQ (byKey.editor->extrasToggleButton.getToggleState(), byClick.editor->extrasToggleButton.getToggleState());
        EXPECT_EQ (byKey.editor->extrasToggleButton.getButtonText(), byClick.editor->extrasToggleButton.getButtonText());
        EXPECT_EQ (byKey.editor->extrasPanel.isVisible(), byClick.editor->extrasPanel.isVisible());
    }
}

TEST (EditorCommands, AFocusedTextFieldTakesNoShortcutNotEvenG)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    // The field is a local added to the editor, so it is removed again at the end before it is
    // destroyed.
    juce::TextEditor field;
    editor.addAndMakeVisible (field);
    showAsFocusedWindow (editor);
    field.grabKeyboardFocus();
    // Focus must really sit in the text field before the keys mean anything.
    ASSERT_TRUE (isTextEditorFocused());

    // Even G, which still works with shortcuts off, must be handed on.
    for (auto key : { letter ('a'), letter ('b'), letter ('g'), arrow (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier) })
        EXPECT_FALSE (pressAtEditor (editor, key)) << key.getTextDescription();

    // Slot A still being active shows the A key did not switch slots.
    EXPECT_TRUE (fixture.processor.isStateA.load());
    EXPECT_FALSE (editor.advancedPanel.isVisible());

    editor.removeChildComponent (&field);
    // Takes off the desktop the window showAsFocusedWindow put there.
    editor.removeFromDesktop();
}
