/*
 * GoogleTest tests that drive the editor's per-slot state menu the way a user would: a simulated
 * right-click on a slot button opens it, a row is clicked, and then the processor's slot records,
 * the editor's mirrors of them and the state clipboard are compared with their earlier values.
 * SlotInfo snapshots a slot from either side, so one equality check covers the name, both flags
 * and the baseline. Single parameter values are read out of slot blobs through the binary XML tree
 * stored in them. Most tests build a TwoSlots fixture and put the editor in a HostWindow before
 * right-clicking. The message loop is pumped after actions because callouts close and delete
 * themselves later. The clipboard is shared between editor instances, so tests that depend on its
 * contents set it first.
 */
#include "editor/StateClipboard.h"
#include "editor/dialogs/KyvStateMenu.h"
#include "editor/support/EditorTestSupport.h"
#include "editor/support/WidgetTestSupport.h"
#include "GuiWindowSupport.h"
#include "engine/ParameterLayout.h"
#include "engine/ProcessorTestSupport.h"
#include "support/DrivenClock.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using KyvDialog::KyvStateMenu;
using Editor = BrasswickZRXAudioProcessorEditor;

namespace
{
// A preset name with a folder prefix. The preset display shows only the part after the slash,
// padded with spaces, as in " Bass Presence ".
const juce::String warmPreset ("Factory/Bass Presence");

// A slot's name, flags and baseline, as the processor keeps them or as the
// editor mirrors them.
struct SlotInfo
{
    juce::String name;
    bool dirty = false;
    bool hasBaseline = false;
    // The normalised values of the tracked parameters. In these tests a slot with a baseline holds
    // eleven of them.
    std::vector<float> baseline;

    // The defaulted comparison checks all four fields and compares baseline floats exactly, so a
    // mirror matches only if it holds the very same values, in the same number.
    bool operator== (const SlotInfo&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so failed SlotInfo comparisons
// print readably, for example "Factory/Default dirty with baseline [0.5 0.5 ... ]".
void PrintTo (const SlotInfo& info, std::ostream* os)
{
    *os << info.name << (info.dirty ? " dirty" : " clean") << (info.hasBaseline ? " with baseline [" : " without baseline [");
    for (auto value : info.baseline)
        *os << value << ' ';
    *os << ']';
}

// Reads the processor's own record of a slot. The flags are atomics and are loaded once each.
SlotInfo processorSlot (BrasswickZRXAudioProcessor& processor, int slot)
{
    SlotInfo info { processor.getSlotPresetName (slot), processor.slotDirty[(size_t) slot].load(), processor.slotHasBaseline[(size_t) slot].load(), {} };
    // The baseline starts empty in the initialiser and is filled here by the processor.
    processor.getSlotBaseline (slot, info.baseline);
    return info;
}

// Reads the editor's copies of the same slot data, so a test can check that the editor was told
// about each change the processor made.
SlotInfo editorMirror (Editor& editor, int slot)
{
    SlotInfo info { editor.slotPresetNames[slot], editor.slotDirtyMirror[slot].load(), editor.slotHasBaselineMirror[slot], {} };
    // Copies the whole per-slot baseline container into a vector. Its length must equal the
    // processor's baseline length for SlotInfo equality to hold.
    info.baseline.assign (std::begin (editor.slotBaselines[slot]), std::end (editor.slotBaselines[slot]));
    return info;
}

// The plain value a slot blob holds for one parameter; NaN when it holds none.
float valueInBlob (const juce::MemoryBlock& blob, const juce::String& id)
{
    // getXmlFromBinary gives null for a blob it cannot read, such as an empty one, and that case
    // falls through to NaN. Otherwise the first PARAM child whose id matches supplies the value. A
    // blob with tubeMix at 35 yields 35.0f.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == id)
                return (float) param->getDoubleAttribute ("value");

    // NaN never compares equal, so a check against a missing value fails rather than passing by
    // accident; std::isnan is how absence is asserted.
    return std::numeric_limits<float>::quiet_NaN();
}

// The bool result of getSlotState is ignored here. Whatever blob it leaves is parsed, and an
// unreadable one gives NaN.
float valueInSlot (BrasswickZRXAudioProcessor& processor, int slot, const juce::String& id)
{
    juce::MemoryBlock blob;
    processor.getSlotState (slot, blob);
    return valueInBlob (blob, id);
}

// The host's window around an editor. A callout closes itself while its process is
// not in the foreground, so the window takes the focus.
struct HostWindow : juce::Component
{
    // Sizes itself to the editor and takes the editor as a child before asking for the focus, so
    // the callout opened later finds its process in the foreground.
    explicit HostWindow (Editor& editor)
    {
        setSize (editor.getWidth(), editor.getHeight());
        addAndMakeVisible (editor);
        showAsFocusedWindow (*this);
    }
};

// Finds the menu as a direct child of the callout the editor currently tracks. Returns null when
// no callout is open, which includes any time after a dismissal has cleared stateMenuCallout.
KyvStateMenu* openMenu (Editor& editor)
{
    if (auto* callout = editor.stateMenuCallout.getComponent())
        for (auto* child : callout->getChildren())
            if (auto* menu = dynamic_cast<KyvStateMenu*> (child))
                return menu;

    return nullptr;
}

// A right-click on the slot's button, as the user opens the menu.
KyvStateMenu* rightClickSlot (Editor& editor, int slot)
{
    // Any index other than 0 selects the B button.
    auto& button = slot == 0 ? editor.slotAButton : editor.slotBButton;
    // Both halves of the click are sent with the right-button modifier at a point inside the
    // button, so the menu opens on whichever half the button reacts to.
    button.mouseDown (makeMouseEvent (button, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier));
    button.mouseUp (makeMouseEvent (button, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier));
    // Null here means the right-click did not open a menu; callers assert on it.
    return openMenu (editor);
}

// JUCE's triggerClick delivers the click asynchronously, so the short message-loop run is what
// lets the row's handler actually run.
void clickRow (BarButton& row)
{
    row.triggerClick();
    runMessageLoopFor (20);
}

// Opens the slot's menu, clicks one row through a pointer-to-member, and checks the menu's
// close-and-delete sequence. An ASSERT failure here only returns from this helper, so the calling
// test goes on.
void runMenuAction (Editor& editor, int slot, BarButton KyvStateMenu::*row)
{
    auto* menu = rightClickSlot (editor, slot);
    ASSERT_NE (menu, nullptr);
    // The callout is captured before the click because the click clears editor.stateMenuCallout.
    // Only this SafePointer can then observe the deletion.
    juce::Component::SafePointer<juce::CallOutBox> callout (editor.stateMenuCallout);
    clickRow (menu->*row);

    EXPECT_EQ (editor.stateMenuCallout, nullptr) << "a click closes the menu whatever it did";
    // Deletion is asynchronous; up to one second of message loop is allowed before the SafePointer
    // must read null.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return callout == nullptr; },
                                      1000))
        << "the callout deletes itself";
}

// Fills every clipboard field under its lock, as a copy would. The defaults describe a clean copy
// named warmPreset with eleven baseline values of 0.25. Passing empty data gives a clipboard that
// paste refuses.
void setClipboard (const juce::MemoryBlock& data, const juce::String& name = warmPreset, bool dirty = false, bool hasBaseline = true, std::vector<float> baseline = std::vector<float> (11, 0.25f))
{
    auto& clipboard = getStateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    clipboard.stateData = data;
    clipboard.presetName = name;
    clipboard.dirty = dirty;
    clipboard.hasBaseline = hasBaseline;
    clipboard.baseline = std::move (baseline);
}

// A processor with its editor, prepared so both slots hold a state: A active and
// dirty (tube 20 over a default baseline), B clean on its own baseline (tape 70,
// limiter AGGRO), the bypass on.
struct TwoSlots : EditorFixture
{
    // The order of steps is what sets the flags. The bypass is set first, so it is live whichever
    // slot is active. B's tape and limiter are set before its baseline is captured, so B is clean.
    // The tube is turned only after the switch back, so the change belongs to A and makes it
    // dirty. The editor opens last, so its mirrors start from this final state.
    TwoSlots()
    {
        prepareProcessor (processor, 48000.0, 256);
        setParameter (processor, ParameterIds::bypassOn, 1.0f);

        processor.switchToSlotB();
        setParameter (processor, ParameterIds::tapeMix, 70.0f);
        setParameter (processor, ParameterIds::clipMode, 2.0f);
        // Captured after the tape and limiter changes, so those values are B's baseline and B
        // reads clean.
        processor.captureSlotBaseline (1);
        processor.setSlotPresetName (1, warmPreset);
        processor.switchToSlotA();

        // Moves A off its baseline, whose tube value is 0. A keeps the default name, so the
        // display later reads " Default * ".
        setParameter (processor, ParameterIds::tubeMix, 20.0f);
        openEditor();
    }
};

// The eleven tracked parameters at their defaults, normalised, in baseline order:
// input 0 dB, tone 50 %, output 0 dB, tube 0, tape 0, limiter SAFE, trafo on,
// mix 100 %, low cut off, high cut off, tone pre.
const std::vector<float> defaultBaseline { 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f };

// A slot reset while inactive has no baseline yet, so the baseline values are compared only when
// one is expected. They are compared with a small tolerance because they are normalised floats.
void expectResetSlot (const SlotInfo& slot, bool hasBaseline)
{
    EXPECT_EQ (slot.name, "Factory/Default");
    EXPECT_FALSE (slot.dirty);
    EXPECT_EQ (slot.hasBaseline, hasBaseline);

    if (hasBaseline)
    {
        // An ASSERT here stops the loop from indexing past a short baseline.
        ASSERT_EQ (slot.baseline.size(), defaultBaseline.size());
        for (size_t i = 0; i < defaultBaseline.size(); ++i)
            EXPECT_NEAR (slot.baseline[i], defaultBaseline[i], 1.0e-6f) << "tracked parameter " << i;
    }
}
} // namespace

// Checks the menu's geometry and labels, the fade-in, and that opening a second menu closes the
// first.
TEST (StateMenu, RightClickOpensTheSlotsOwnMenuAndANewOneReplacesTheOld)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    HostWindow window (editor);

    auto* menuA = rightClickSlot (editor, 0);
    ASSERT_NE (menuA, nullptr);
    EXPECT_EQ (menuA->getBounds().getWidth(), 160);
    // 128 is four rows of 32.
    EXPECT_EQ (menuA->getBounds().getHeight(), 128);
    EXPECT_EQ (menuA->titleButton.getButtonText(), "Copy A to B");
    EXPECT_EQ (menuA->copyStateButton.getButtonText(), "Copy state");
    EXPECT_EQ (menuA->pasteStateButton.getButtonText(), "Paste state");
    EXPECT_EQ (menuA->resetButton.getButtonText(), "Reset to default");

    int top = 0;
    for (auto* row : { &menuA->titleButton, &menuA->copyStateButton, &menuA->pasteStateButton, &menuA->resetButton })
    {
        // Rows stack from the top without gaps: y = 0, 32, 64 and 96, each 160 wide.
        EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (0, top, 160, 32));
        top += 32;
    }

    juce::Component::SafePointer<juce::CallOutBox> firstCallout (editor.stateMenuCallout);
    // Right after opening, the callout is fully transparent; the loop then waits up to a second
    // for alpha to reach 1.
    EXPECT_EQ (firstCallout->getAlpha(), 0.0f) << "fades in";
    runMessageLoopUntil ([&]
                         { return firstCallout->getAlpha() >= 1.0f; },
                         1000);
    EXPECT_EQ (firstCallout->getAlpha(), 1.0f);

    auto* menuB = rightClickSlot (editor, 1);
    ASSERT_NE (menuB, nullptr);
    EXPECT_EQ (menuB->titleButton.getButtonText(), "Copy B to A");
    // Opening B's menu makes a new callout rather than reusing A's.
    EXPECT_NE (editor.stateMenuCallout.getComponent(), firstCallout.getComponent());
    // The old callout is hidden at once but deleted only later, which the loop below waits for.
    EXPECT_FALSE (firstCallout->isVisible()) << "the old menu is closed";
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return firstCallout == nullptr; },
                                      1000));
    EXPECT_NE (openMenu (editor), nullptr);

    // An index outside the two slots means the nearer one.
    editor.showStateMenu (7, editor.slotBButton);
    // The title "Copy B to A" shows that index 7 opened slot B's menu.
    ASSERT_NE (openMenu (editor), nullptr);
    EXPECT_EQ (openMenu (editor)->titleButton.getButtonText(), "Copy B to A");
}

TEST (StateMenu, CopyToTheOtherSlotCarriesStateNameFlagsAndBaseline)
{
    // activeSlot is the slot playing before the copy; menuSlot is the slot whose menu is used, and
    // it is the source of the copy.
    struct Case
    {
        int activeSlot, menuSlot;
    };

    // The cases give one copy into the inactive slot (A active, A to B) and two copies into the
    // active slot (A active, B to A; B active, A to B).
    for (const auto c : { Case { 0, 0 }, Case { 0, 1 }, Case { 1, 0 } })
    {
        // "AB"[i] picks the letter character for slot i, for a trace such as "active A, menu of
        // B".
        SCOPED_TRACE (juce::String ("active ") + "AB"[c.activeSlot] + ", menu of " + "AB"[c.menuSlot]);
        TwoSlots fixture;
        auto& processor = fixture.processor;

        // The editor is opened again after the switch, so this case starts with B active.
        if (c.activeSlot == 1)
        {
            processor.switchToSlotB();
            fixture.openEditor();
        }

        auto& editor = *fixture.editor;
        HostWindow window (editor);
        // The target is always the other slot: menu 0 copies into 1, menu 1 into 0.
        const auto from = c.menuSlot, to = 1 - c.menuSlot;
        const auto source = processorSlot (processor, from);
        const auto sourceTube = valueInSlot (processor, from, ParameterIds::tubeMix);
        const auto sourceTape = valueInSlot (processor, from, ParameterIds::tapeMix);
        // A is dirty from the fixture's tube change and B is clean, so the source's dirty flag
        // equals from == 0.
        ASSERT_EQ (source.dirty, from == 0) << "A was moved off its baseline, B was not";

        runMenuAction (editor, c.menuSlot, &KyvStateMenu::titleButton);

        // The target takes the source's name, dirty flag, baseline flag and baseline exactly, in
        // the processor and in the editor's mirror alike.
        EXPECT_EQ (processorSlot (processor, to), source);
        EXPECT_EQ (editorMirror (editor, to), source);
        EXPECT_EQ (processorSlot (processor, from), source) << "the source keeps what it had";
        EXPECT_FLOAT_EQ (valueInSlot (processor, to, ParameterIds::tubeMix), sourceTube);
        EXPECT_FLOAT_EQ (valueInSlot (processor, to, ParameterIds::tapeMix), sourceTape);
        // The fixture turned the bypass on. It stays on whatever the copy carries.
        EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::bypassOn), 1.0f) << "the bypass is not part of a slot";

        // Only a copy into the playing slot changes the live parameters and the display.
        if (to == processor.getActiveSlot())
        {
            EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::tubeMix), sourceTube) << "the live state takes the copy";
            EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::tapeMix), sourceTape);
            // A dirty source from A shows the default name with the modified star; a clean source
            // from B shows its preset name without one.
            EXPECT_EQ (editor.presetDisplayButton.getButtonText(), source.dirty ? " Default * " : " Bass Presence ");
        }
    }
}

// Checks that a copy made in one processor-editor pair can be pasted into another, through the
// shared clipboard.
TEST (StateMenu, StateCopiedInOneInstancePastesIntoAnother)
{
    // Empties the shared clipboard, since an earlier test may have left data in it that would
    // enable paste.
    setClipboard ({});
    EditorFixture first, second;
    prepareProcessor (first.processor, 48000.0, 256);
    prepareProcessor (second.processor, 48000.0, 256);
    HostWindow firstWindow (*first.editor), secondWindow (*second.editor);

    ASSERT_NE (rightClickSlot (*second.editor, 1), nullptr);
    // With nothing on the clipboard, the paste row starts disabled.
    EXPECT_FALSE (openMenu (*second.editor)->pasteStateButton.isEnabled()) << "nothing copied yet";
    second.editor->dismissStateMenu();

    // The first instance's active slot A, moved off its baseline; its stored blob
    // is out of date, so the copy must take the live values.
    setParameter (first.processor, ParameterIds::tubeMix, 35.0f);
    // Sets the limiter to 0, so after the paste the switch into B can prove that value came
    // across.
    setParameter (first.processor, ParameterIds::clipMode, 0.0f);
    // The surrounding spaces let the test check that the copy trims the name.
    first.processor.setSlotPresetName (0, "  " + warmPreset + " ");
    // Snapshot taken before the copy; its baseline is what the clipboard and the pasted slot must
    // carry.
    const auto copied = processorSlot (first.processor, 0);
    ASSERT_TRUE (copied.dirty);

    runMenuAction (*first.editor, 0, &KyvStateMenu::copyStateButton);

    {
        auto& clipboard = getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        // The clipboard holds the name without its padding.
        EXPECT_EQ (clipboard.presetName, warmPreset) << "trimmed";
        EXPECT_TRUE (clipboard.dirty);
        EXPECT_TRUE (clipboard.hasBaseline);
        EXPECT_EQ (clipboard.baseline, copied.baseline);
        // The blob holds the live tube value of 35, not the stale stored value.
        EXPECT_FLOAT_EQ (valueInBlob (clipboard.stateData, ParameterIds::tubeMix), 35.0f);
    }

    // Into the other instance's inactive slot B: the live sound stays.
    auto& target = second.processor;
    // Changes only the target's live slot A. B's stored output gain stays at its default, 0 dB.
    setParameter (target, ParameterIds::outputGain, -6.0f);
    ASSERT_NE (rightClickSlot (*second.editor, 1), nullptr);
    // The copy has now filled the clipboard, so the paste row is enabled.
    EXPECT_TRUE (openMenu (*second.editor)->pasteStateButton.isEnabled());
    second.editor->dismissStateMenu();
    runMenuAction (*second.editor, 1, &KyvStateMenu::pasteStateButton);

    // A paste carries the clipboard's name, dirty flag and baseline unchanged.
    const SlotInfo expected { warmPreset, true, true, copied.baseline };
    EXPECT_EQ (processorSlot (target, 1), expected);
    EXPECT_EQ (editorMirror (*second.editor, 1), expected);
    EXPECT_FLOAT_EQ (valueInSlot (target, 1, ParameterIds::tubeMix), 35.0f);
    // The pasted blob replaces B's whole stored state, so B's output gain is the source's 0 dB and
    // the target's live -6 dB does not leak in.
    EXPECT_FLOAT_EQ (valueInSlot (target, 1, ParameterIds::outputGain), 0.0f);
    // A paste into the inactive slot leaves the live parameters alone.
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::tubeMix), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::outputGain), -6.0f);

    target.switchToSlotB();
    // Switching makes B's pasted values live, including the limiter value of 0 set in the first
    // instance.
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::tubeMix), 35.0f);
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::clipMode), 0.0f);
    target.switchToSlotA();

    // Pasting leaves the clipboard full; into the active slot the sound changes at once.
    runMenuAction (*second.editor, 0, &KyvStateMenu::pasteStateButton);
    // The clipboard still holds the state, so a second paste into the active slot A works and
    // takes effect at once.
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::tubeMix), 35.0f);
    // The live -6 dB set on A is replaced by the pasted 0 dB.
    EXPECT_FLOAT_EQ (plainValue (target, ParameterIds::outputGain), 0.0f);
    EXPECT_EQ (processorSlot (target, 0), expected);
    // The pasted dirty flag carries over, so the display shows the star.
    EXPECT_EQ (second.editor->presetDisplayButton.getButtonText(), " Bass Presence * ");
}

TEST (StateMenu, CopiedNamesFallBackToTheDefaultPreset)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;

    // A blank slot name is copied as the default preset.
    fixture.processor.setSlotPresetName (0, "   ");
    // Copies directly rather than through the menu; true means the clipboard was written.
    ASSERT_TRUE (editor.copySlotStateToClipboard (0));
    {
        auto& clipboard = getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        EXPECT_EQ (clipboard.presetName, "Factory/Default");
        // The copy still carries a baseline of eleven tracked values.
        EXPECT_EQ (clipboard.baseline.size(), 11u);
    }

    // A pasted name whose preset file is gone names the default preset.
    juce::MemoryBlock blob;
    // A valid slot blob, so the paste below can fail only over its name, not its data.
    ASSERT_TRUE (fixture.processor.getSlotState (0, blob));
    setClipboard (blob, "User/Long Gone");
    ASSERT_TRUE (editor.pasteStateToSlot (1));
    // The fallback name reaches both the processor and the editor's mirror.
    EXPECT_EQ (fixture.processor.getSlotPresetName (1), "Factory/Default");
    EXPECT_EQ (editor.slotPresetNames[1], "Factory/Default");
}

// Checks that paste refuses each unusable clipboard, in both slots and through both the menu and
// the direct call, leaving slots, mirrors, stored values, live values and display unchanged.
TEST (StateMenu, PasteRefusesAnEmptyOrForeignClipboardAndChangesNothing)
{
    TwoSlots fixture;
    auto& processor = fixture.processor;
    auto& editor = *fixture.editor;

    juce::MemoryBlock savedState;
    // A whole project state, in a different form from a slot blob; paste must refuse it.
    processor.getStateInformation (savedState);
    juce::MemoryBlock wrongRoot;
    // Well-formed binary XML whose root element is not one a slot state has.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("ZRXParamsV2"), wrongRoot);
    // Arbitrary bytes; sizeof includes the terminating null.
    const char garbage[] = "VC2!\xff\xff\xff\x7fnot xml at all";

    // Each clipboard is paired with a label for SCOPED_TRACE.
    const std::pair<const char*, juce::MemoryBlock> clipboards[] {
        { "empty", {} },
        { "garbage", juce::MemoryBlock (garbage, sizeof (garbage)) },
        { "a saved state", savedState },
        { "another tree type", wrongRoot },
    };

    for (const auto& [what, data] : clipboards)
    {
        SCOPED_TRACE (what);
        setClipboard (data);

        auto* menu = rightClickSlot (editor, 1);
        ASSERT_NE (menu, nullptr);
        // The menu's paste row makes the same refusal visible before any attempt is made.
        EXPECT_FALSE (menu->pasteStateButton.isEnabled());
        editor.dismissStateMenu();

        // Snapshots taken per iteration, so each clipboard is judged against the state just before
        // its own paste attempts.
        const SlotInfo before[] { processorSlot (processor, 0), processorSlot (processor, 1) };
        const auto storedTape = valueInSlot (processor, 1, ParameterIds::tapeMix);

        for (int slot : { 0, 1 })
        {
            // The refusal is reported as false for either slot, and neither slot nor its mirror
            // changes.
            EXPECT_FALSE (editor.pasteStateToSlot (slot));
            EXPECT_EQ (processorSlot (processor, slot), before[slot]);
            EXPECT_EQ (editorMirror (editor, slot), before[slot]);
        }

        EXPECT_FLOAT_EQ (valueInSlot (processor, 1, ParameterIds::tapeMix), storedTape);
        // The fixture's live tube value of 20 on A survives every attempt.
        EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::tubeMix), 20.0f);
        // A keeps its dirty default display.
        EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Default * ");
    }
}

// Checks reset into the active slot through the menu, then reset into the inactive slot through
// resetSlot.
TEST (StateMenu, ResetLoadsTheDefaultsIntoTheSlotAndNamesItDefault)
{
    TwoSlots fixture;
    auto& processor = fixture.processor;
    auto& editor = *fixture.editor;
    HostWindow window (editor);

    // The active slot, through its menu: defaults live at once, the bypass kept, clean
    // on a fresh baseline.
    setParameter (processor, ParameterIds::outHighCutFreq, 5000.0f);
    // The moved high cut and the name let the reset show that it overwrites both.
    processor.setSlotPresetName (0, warmPreset);
    runMenuAction (editor, 0, &KyvStateMenu::resetButton);

    // A reset active slot gets a fresh baseline at once.
    expectResetSlot (processorSlot (processor, 0), true);
    EXPECT_EQ (editorMirror (editor, 0), processorSlot (processor, 0));
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::tubeMix), 0.0f);
    // The plain default of the high cut, matching its normalised 1.0 entry in defaultBaseline.
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::outHighCutFreq), 20001.0f);
    // The bypass is not part of a slot, so the reset keeps it on.
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::bypassOn), 1.0f);
    // Clean with the default name, so there is no star.
    EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Default ");

    // The inactive slot: the live sound stays, the slot waits for its next switch to
    // take a baseline.
    setParameter (processor, ParameterIds::tubeMix, 45.0f);
    // Called directly on the inactive slot; the live tube value of 45 must survive.
    ASSERT_TRUE (editor.resetSlot (1));

    // B has no baseline after the reset; it is taken only when B next becomes active.
    expectResetSlot (processorSlot (processor, 1), false);
    EXPECT_EQ (editor.slotPresetNames[1], "Factory/Default");
    EXPECT_FALSE (editor.slotDirtyMirror[1].load());
    EXPECT_FALSE (editor.slotHasBaselineMirror[1]);
    EXPECT_FLOAT_EQ (valueInSlot (processor, 1, ParameterIds::tapeMix), 0.0f);
    // The stored limiter goes from the fixture's 2 back to its default of 1.
    EXPECT_FLOAT_EQ (valueInSlot (processor, 1, ParameterIds::clipMode), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::tubeMix), 45.0f);

    // The switch makes B's defaults live and takes them as its baseline, so B is clean with the
    // default baseline.
    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::tapeMix), 0.0f);
    expectResetSlot (processorSlot (processor, 1), true);
}

namespace
{
// The flags of the active slot A as a saved project holds them.
juce::String savedFlagsOfA (BrasswickZRXAudioProcessor& processor)
{
    // Uses the host-facing project state, so the check covers what a saved session would hold.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    // A blob that does not parse, or a tree without a UI child, yields "no UI" instead of a crash.
    // Missing attributes come back empty, as in "hasBaselineA= dirtyA=".
    const auto* ui = xml != nullptr ? xml->getChildByName ("UI") : nullptr;
    return ui == nullptr ? "no UI" : "hasBaselineA=" + ui->getStringAttribute ("hasBaselineA") + " dirtyA=" + ui->getStringAttribute ("dirtyA");
}

void turnTube (Editor& editor, double value)
{
    // The synchronous notification runs the knob's listeners before setValue returns.
    editor.tubeMixKnob.setValue (value, juce::sendNotificationSync);
    // deliverRequestedUpdate is called so the display check right after sees the result without
    // running the message loop.
    editor.deliverRequestedUpdate();
}
} // namespace

// Checks three routes that put a baseline-less default state into the active slot A, and that A's
// modified star still tracks A's parameters afterwards.
TEST (StateMenu, ACopyOrPasteIntoTheActiveSlotKeepsItsModifiedMarkWorking)
{
    // Slot B, reset while inactive, has no baseline; its state then goes into the
    // active slot A.
    using Way = std::function<void (Editor&, Editor&)>;
    // Each way takes the fixture's editor and a second instance's editor; only the last way uses
    // the second.
    const std::pair<const char*, Way> ways[] = {
        { "Copy B to A", [] (Editor& editor, Editor&)
          { runMenuAction (editor, 1, &KyvStateMenu::titleButton); } },
        { "Copy state of B, Paste state into A", [] (Editor& editor, Editor&)
          {
              runMenuAction (editor, 1, &KyvStateMenu::copyStateButton);
              runMenuAction (editor, 0, &KyvStateMenu::pasteStateButton);
          } },
        { "from another instance", [] (Editor& editor, Editor& other)
          {
              // Resets the other instance's inactive B, so the state copied from it carries no
              // baseline either.
              runMenuAction (other, 1, &KyvStateMenu::resetButton);
              runMenuAction (other, 1, &KyvStateMenu::copyStateButton);
              runMenuAction (editor, 0, &KyvStateMenu::pasteStateButton);
          } },
    };

    for (const auto& [name, copyIntoA] : ways)
    {
        SCOPED_TRACE (name);
        TwoSlots fixture, other;
        auto& processor = fixture.processor;
        auto& editor = *fixture.editor;
        HostWindow window (editor), otherWindow (*other.editor);

        // The reset leaves B, which is inactive, without a baseline. The assertion guards that
        // starting point.
        runMenuAction (editor, 1, &KyvStateMenu::resetButton);
        ASSERT_FALSE (processor.slotHasBaseline[1].load());
        copyIntoA (editor, *other.editor);

        // Whichever way it arrives, A now holds the defaults with a baseline of its own and a
        // clean flag.
        expectResetSlot (processorSlot (processor, 0), true);
        EXPECT_EQ (editorMirror (editor, 0), processorSlot (processor, 0));
        EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Default ");

        turnTube (editor, 30.0);
        // Tube at 30 differs from the baseline's 0, so A shows the star and the saved flags agree.
        EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Default * ");
        EXPECT_EQ (savedFlagsOfA (processor), "hasBaselineA=1 dirtyA=1");

        // A to B and back: the defaults stay A's baseline.
        editor.buttonClicked (&editor.slotBButton);
        // Switching to B and back must not replace A's default baseline with other values.
        editor.buttonClicked (&editor.slotAButton);
        editor.trackingSuppressedUntilMs = 0; // the switch's tracking pause is over
        EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Default * ");
        // Back to the baseline's tube of 0, so the star goes and dirtyA is saved as 0.
        turnTube (editor, 0.0);
        EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Default ");
        EXPECT_EQ (savedFlagsOfA (processor), "hasBaselineA=1 dirtyA=0");
    }
}

// A state pasted into the slot that is not active, from a slot that never had a
// baseline, waits for one: the slot takes its own values as its baseline when it
// becomes active, not the other slot's live values, and so plays unmodified.
TEST (StateMenu, APasteWithoutABaselineIntoTheInactiveSlotIsUnmodifiedWhenItBecomesActive)
{
    // Checks a baseline-less paste into the inactive slot, followed by a switch into that slot.
    TwoSlots fixture;
    auto& processor = fixture.processor;
    auto& editor = *fixture.editor;
    HostWindow window (editor);

    juce::MemoryBlock copied;
    {
        // A second processor that is never prepared, in its own scope so it is destroyed before
        // the test goes on; only its slot A blob with tube at 60 is kept.
        BrasswickZRXAudioProcessor other;
        setParameter (other, ParameterIds::tubeMix, 60.0f);
        ASSERT_TRUE (other.getSlotState (0, copied));
    }

    // The clipboard claims no baseline and carries an empty one.
    setClipboard (copied, warmPreset, false, false, {});
    runMenuAction (editor, 1, &KyvStateMenu::pasteStateButton);
    // The pasted slot stays without a baseline until it becomes active.
    EXPECT_FALSE (processor.slotHasBaseline[1].load());

    editor.buttonClicked (&editor.slotBButton);
    // After the switch, the pasted tube of 60 is live; it is not A's live 20.
    EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::tubeMix), 60.0f);
    // B took its own pasted values as its baseline, so it is clean.
    EXPECT_FALSE (processor.slotDirty[1].load());
    EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Bass Presence ");
}

namespace
{
// The slot button the running button flash covers, its colour and blinks.
juce::String slotFlash (Editor& editor)
{
    // Returns "none" unless the overlay is visible with its timer running. Otherwise it returns
    // the covered slot's text, the fill colour and the blinks left, as in "A FFB84444 x2";
    // "elsewhere" means the overlay matches neither button exactly.
    auto& overlay = editor.buttonFlashOverlay;

    if (! overlay.isVisible() || ! overlay.isTimerRunning())
        return "none";

    // Both areas are mapped into editor coordinates, so the overlay counts as over a button only
    // if the rectangles are equal.
    const auto area = editor.getLocalArea (&overlay, overlay.getLocalBounds());
    juce::String over = "elsewhere";

    for (auto* button : { &editor.slotAButton, &editor.slotBButton })
        if (editor.getLocalArea (button, button->getLocalBounds()) == area)
            over = button->getButtonText();

    // toDisplayString (true) includes the alpha, giving eight hex digits.
    return over + " " + overlay.fillColour.toDisplayString (true) + " x" + juce::String (overlay.cyclesRemaining);
}

void stopFlash (Editor& editor)
{
    // Stopping the timer and hiding the overlay clears any flash left from setup, so slotFlash
    // then reports only the flash of the action under test.
    editor.buttonFlashOverlay.stopTimer();
    editor.buttonFlashOverlay.setVisible (false);
}
} // namespace

// Checks which slot each acting row flashes, and that a refused paste flashes nothing.
TEST (StateMenu, EachRowThatActsBlinksItsSlotRedTwiceAndAFailedOneNothing)
{
    struct Case
    {
        int menuSlot;
        // Pointer-to-member to the row clicked on the menu instance opened for each case.
        BarButton KyvStateMenu::*row;
        const char* flash;
    };

    // A copy to the other slot flashes the target slot; copy state, paste and reset flash the
    // menu's own slot.
    const Case cases[] {
        { 0, &KyvStateMenu::titleButton, "B FFB84444 x2" },
        { 1, &KyvStateMenu::titleButton, "A FFB84444 x2" },
        { 0, &KyvStateMenu::copyStateButton, "A FFB84444 x2" },
        { 1, &KyvStateMenu::copyStateButton, "B FFB84444 x2" },
        { 0, &KyvStateMenu::pasteStateButton, "A FFB84444 x2" },
        { 1, &KyvStateMenu::pasteStateButton, "B FFB84444 x2" },
        { 0, &KyvStateMenu::resetButton, "A FFB84444 x2" },
        { 1, &KyvStateMenu::resetButton, "B FFB84444 x2" },
    };

    for (const auto& c : cases)
    {
        TwoSlots fixture;
        auto& editor = *fixture.editor;
        HostWindow window (editor);
        // Opens the menu once just to read the row's label for the trace, then dismisses it.
        SCOPED_TRACE ((rightClickSlot (editor, c.menuSlot)->*c.row).getButtonText() + " of " + "AB"[c.menuSlot]);
        editor.dismissStateMenu();

        juce::MemoryBlock blob;
        fixture.processor.getSlotState (1, blob);
        // Fills the clipboard with B's stored state, so the paste cases have something to paste.
        setClipboard (blob);
        // Lets the dismissed menu's pending work run before the flash is cleared.
        runMessageLoopFor (20);
        stopFlash (editor);

        runMenuAction (editor, c.menuSlot, c.row);
        EXPECT_EQ (slotFlash (editor), c.flash);
    }

    // A paste the clipboard cannot serve changes nothing and blinks nothing.
    TwoSlots fixture;
    auto& editor = *fixture.editor;
    HostWindow window (editor);
    setClipboard ({});
    auto* menu = rightClickSlot (editor, 0);
    ASSERT_NE (menu, nullptr);
    stopFlash (editor);
    // Calls the handler directly, since the button is disabled with an empty clipboard; the
    // handler itself must then refuse.
    menu->pasteStateButton.onClick();
    runMessageLoopFor (20);
    EXPECT_EQ (slotFlash (editor), "none");
    // The menu closes even though nothing was pasted.
    EXPECT_EQ (editor.stateMenuCallout, nullptr) << "the menu closes all the same";
}

// Checks that a failed copy neither flashes nor overwrites any clipboard field.
TEST (StateMenu, AFailedCopyLeavesTheClipboardAsItWas)
{
    juce::MemoryBlock wrongRoot;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("ZRXParamsV2"), wrongRoot);

    // Slot B's stored state: none yet (never prepared), or a tree of another type.
    for (const auto& [what, storedB] : { std::pair { "empty", juce::MemoryBlock() }, std::pair { "another tree type", wrongRoot } })
    {
        // Each case gets a fresh fixture, so B's tampered stored state does not carry over.
        SCOPED_TRACE (what);
        EditorFixture fixture;
        auto& editor = *fixture.editor;
        HostWindow window (editor);
        {
            // B's stored blob is replaced directly under the processor's spin lock, so a copy from
            // B has nothing valid to take.
            const juce::SpinLock::ScopedLockType lock (fixture.processor.slotStateLock);
            fixture.processor.slotStateB = storedB;
        }

        juce::MemoryBlock held;
        // The held values differ from anything B could give, so any overwrite of the clipboard
        // would show.
        ASSERT_TRUE (fixture.processor.getSlotState (0, held));
        const std::vector<float> heldBaseline (11, 0.75f);
        setClipboard (held, "User/Held", true, true, heldBaseline);
        stopFlash (editor);

        runMenuAction (editor, 1, &KyvStateMenu::copyStateButton);

        // A failed copy gives no flash.
        EXPECT_EQ (slotFlash (editor), "none");
        auto& clipboard = getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        EXPECT_EQ (clipboard.stateData, held);
        EXPECT_EQ (clipboard.presetName, "User/Held");
        EXPECT_TRUE (clipboard.dirty);
        EXPECT_TRUE (clipboard.hasBaseline);
        EXPECT_EQ (clipboard.baseline, heldBaseline);
    }
}

// Checks that a paste into the active slot keeps the live bypass whatever the pasted blob says
// about it.
TEST (StateMenu, APasteIntoTheActiveSlotKeepsTheLiveBypass)
{
    // A state as "Copy state" leaves it (no bypass in it), and the same state with a
    // bypass of its own, as another program might have put it there.
    EditorFixture source;
    // 64 is a tube value distinct from the default, so the checks can prove the pasted state went
    // live.
    setParameter (source.processor, ParameterIds::tubeMix, 64.0f);
    juce::MemoryBlock copied;
    ASSERT_TRUE (source.processor.getSlotState (0, copied));
    // A blob from getSlotState has no bypass entry, so the lookup yields NaN.
    ASSERT_TRUE (std::isnan (valueInBlob (copied, ParameterIds::bypassOn)));

    // Rebuilds the copied tree with a bypass PARAM appended and serialises it again.
    const auto withBypass = [&copied] (bool on)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (copied.getData(), (int) copied.getSize());
        auto* param = xml->createNewChildElement ("PARAM");
        param->setAttribute ("id", ParameterIds::bypassOn);
        param->setAttribute ("value", on ? 1.0 : 0.0);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    };

    struct Case
    {
        const char* what;
        juce::MemoryBlock clipboard;
        bool liveBypass;
    };

    // Each case pairs a clipboard with the live bypass set before the paste; the bypass after the
    // paste must equal the live one.
    const Case cases[] {
        { "copied, bypassed", copied, true },
        { "bypass on in the state, not bypassed", withBypass (true), false },
        { "bypass off in the state, bypassed", withBypass (false), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorFixture fixture;
        auto& editor = *fixture.editor;
        setParameter (fixture.processor, ParameterIds::bypassOn, c.liveBypass ? 1.0f : 0.0f);
        // Lets the editor take in the live bypass before the paste.
        editor.deliverRequestedUpdate();
        setClipboard (c.clipboard);

        ASSERT_TRUE (editor.pasteStateToSlot (fixture.processor.getActiveSlot()));
        editor.deliverRequestedUpdate();

        EXPECT_FLOAT_EQ (plainValue (fixture.processor, ParameterIds::tubeMix), 64.0f) << "the pasted state is live";
        // The live bypass holds even when the blob's bypass value is the opposite.
        EXPECT_FLOAT_EQ (plainValue (fixture.processor, ParameterIds::bypassOn), c.liveBypass ? 1.0f : 0.0f);
        // The editor's bypass overlay follows the kept live bypass.
        EXPECT_EQ (editor.bypassOverlayShown, c.liveBypass);
    }
}

// Checks that opening the state menu closes an open preset menu, for each slot in turn.
TEST (StateMenu, OpeningItClosesAnOpenPresetMenu)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    HostWindow window (editor);
    DrivenClock clock;

    // Opened from the keyboard, then the state menu of either slot.
    for (auto* slotButton : { &editor.slotBButton, &editor.slotAButton })
    {
        // B's menu is opened first, then A's; each round reopens the preset menu.
        SCOPED_TRACE (slotButton->getButtonText());
        clock.advance (220); // past the preset menu's reopen block
        // The P key opens the preset menu from the keyboard.
        sendKey (window, juce::KeyPress ('P', {}, 'p'));
        runMessageLoopFor (10);
        juce::Component::SafePointer<juce::CallOutBox> presetMenu (editor.presetMenuCallout);
        ASSERT_NE (presetMenu, nullptr);
        // The hover lock is set while the preset menu is open; the state menu must clear it.
        ASSERT_TRUE ((bool) editor.presetDisplayButton.getProperties()["menuHoverLock"]);

        editor.showStateMenu (slotButton == &editor.slotAButton ? 0 : 1, *slotButton);

        // The editor forgets the preset callout at once, though the callout is deleted later.
        EXPECT_EQ (editor.presetMenuCallout, nullptr);
        EXPECT_FALSE ((bool) editor.presetDisplayButton.getProperties()["menuHoverLock"]);
        EXPECT_NE (openMenu (editor), nullptr);
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return presetMenu == nullptr; },
                                          1000))
            << "the preset menu's callout goes";
        EXPECT_NE (openMenu (editor), nullptr) << "the state menu stays";
        editor.dismissStateMenu();
    }
}

// Checks that closing the editor with the state menu open leaves a detached callout that acts on
// nothing and is then deleted.
TEST (StateMenu, ClosingTheEditorWithTheMenuOpenLeavesNothingThatTouchesIt)
{
    // Held by a unique_ptr and used through it.
    auto fixture = std::make_unique<TwoSlots>();
    HostWindow window (*fixture->editor);
    auto& processor = fixture->processor;
    // B is the target of A's title row, so its snapshot detects any copy made through the orphaned
    // menu.
    const auto before = processorSlot (processor, 1);

    auto* menu = rightClickSlot (*fixture->editor, 0);
    ASSERT_NE (menu, nullptr);
    juce::Component::SafePointer<juce::CallOutBox> callout (fixture->editor->stateMenuCallout);
    // Kept so the orphaned menu can still be reached, and its deletion seen, after the editor is
    // closed.
    juce::Component::SafePointer<KyvStateMenu> safeMenu (menu);
    runMessageLoopFor (40); // mid fade-in

    // A close asked for from another thread, still queued when the window goes.
    std::thread ([&]
                 { fixture->editor->dismissStateMenu(); })
        .join();

    // The dismissal asked for from the other thread is still pending here and runs only after the
    // editor is closed.
    fixture->closeEditor();
    ASSERT_NE (callout, nullptr) << "the callout deletes itself later";
    // The callout outlives the editor but is no longer in any parent.
    EXPECT_EQ (callout->getParentComponent(), nullptr);

    // A click that reaches the orphaned menu does nothing.
    safeMenu->titleButton.onClick();
    EXPECT_EQ (processorSlot (processor, 1), before);

    // The pending dismissal and the deletions run here; both pointers must then read null.
    runMessageLoopFor (300);
    EXPECT_EQ (callout, nullptr);
    EXPECT_EQ (safeMenu, nullptr);
}

// Checks that closing the editor during the fade-out leaves no callout using the editor's
// LookAndFeel.
TEST (StateMenu, ClosingTheEditorDuringTheFadeOutDeletesNoLookAndFeelInUse)
{
    auto fixture = std::make_unique<EditorFixture>();
    HostWindow window (*fixture->editor);
    auto& editor = *fixture->editor;

    ASSERT_NE (rightClickSlot (editor, 1), nullptr);
    juce::Component::SafePointer<juce::CallOutBox> callout (editor.stateMenuCallout);
    // While open, the callout draws with the LookAndFeel the editor owns.
    ASSERT_EQ (&callout->getLookAndFeel(), editor.calloutLookAndFeel.get());
    // Long enough for the fade-in to run.
    runMessageLoopFor (200);

    // Counts the children before the dismissal, so the fading proxy shows up as an extra one.
    const auto childrenBefore = window.getNumChildComponents() + editor.getNumChildComponents();
    editor.dismissStateMenu();
    EXPECT_EQ (editor.stateMenuCallout, nullptr);
    EXPECT_FALSE (callout->isVisible()) << "a proxy fades in its place";
    EXPECT_NE (&callout->getLookAndFeel(), editor.calloutLookAndFeel.get()) << "let go before the editor can delete it";
    EXPECT_GT (window.getNumChildComponents() + editor.getNumChildComponents(), childrenBefore) << "the fading proxy";

    // The host closes the window before the hidden callout's deletion comes round.
    fixture.reset();
    ASSERT_NE (callout, nullptr);
    // The hidden callout survives the editor only as a detached component until its deletion comes
    // round.
    EXPECT_EQ (callout->getParentComponent(), nullptr);

    runMessageLoopFor (300);
    EXPECT_EQ (callout, nullptr);
}

// Checks that a dismissal asked for off the message thread takes effect only on the message
// thread.
TEST (StateMenu, ADismissFromAnotherThreadClosesTheMenuOnTheMessageThread)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    HostWindow window (editor);
    ASSERT_NE (rightClickSlot (editor, 0), nullptr);
    // The callout is held so its later deletion can be seen.
    juce::Component::SafePointer<juce::CallOutBox> callout (editor.stateMenuCallout);

    std::thread ([&]
                 { editor.dismissStateMenu(); })
        .join();
    EXPECT_NE (editor.stateMenuCallout, nullptr) << "nothing happens off the message thread";

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return callout == nullptr; },
                                      1000));
    // The editor's pointer is cleared only once the message thread has handled the dismissal.
    EXPECT_EQ (editor.stateMenuCallout, nullptr);
}

// Renders the open menu and checks its placement, row fill, rounded corners and text colours pixel
// by pixel.
TEST (StateMenuRender, OpenMenuShowsFourRowsUnderItsButton)
{
    // An empty clipboard disables the paste row, so its text renders dark.
    setClipboard ({});
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    HostWindow window (editor);

    auto* menu = rightClickSlot (editor, 1);
    ASSERT_NE (menu, nullptr);
    juce::Component::SafePointer<juce::CallOutBox> callout (editor.stateMenuCallout);
    // Rendering waits for full opacity, so pixel colours are not blended with what lies behind the
    // callout.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return callout->getAlpha() >= 1.0f; },
                                      1000));

    const auto image = renderComponent (editor);
    writeRender (image, "state_menu_open");

    // The callout draws nothing of its own: the 160 x 128 menu hangs centred under
    // the B button.
    const auto menuArea = editor.getLocalArea (menu, menu->getLocalBounds());
    const auto button = editor.slotBButton.getBounds();
    EXPECT_EQ (menuArea.getWidth(), 160);
    EXPECT_EQ (menuArea.getHeight(), 128);
    EXPECT_EQ (menuArea.getCentreX(), button.getCentreX());
    EXPECT_GE (menuArea.getY(), button.getBottom());
    // A pixel 4 left of the menu at half its height (64 of 128) must not have the row fill,
    // showing the callout adds no background.
    EXPECT_FALSE (coloursNear (juce::Colour (pixelAt (image, menuArea.getX() - 4, menuArea.getY() + 64)), juce::Colour (BarButton::menuItemFill)))
        << "no callout background beside the menu";

    // Reads image pixels at offsets from the menu's top-left corner.
    const auto at = [&] (int x, int y)
    { return juce::Colour (pixelAt (image, menuArea.getX() + x, menuArea.getY() + y)); };
    const juce::Colour fill (BarButton::menuItemFill), light (BarButton::lightText), dark (BarButton::darkText);

    // Four rows of the menu-item fill, the outer corners rounded by 12 and the
    // inner ones square.
    for (int y = 12; y < 116; ++y)
    {
        // Rows y = 12 to 115 keep clear of the radius-12 corners at top and bottom (128 - 12 =
        // 116), so both edge columns must be fill.
        EXPECT_TRUE (coloursNear (at (0, y), fill)) << "left edge at " << y;
        EXPECT_TRUE (coloursNear (at (159, y), fill)) << "right edge at " << y;
    }

    // The four extreme corner pixels fall outside the rounded corners.
    for (auto [x, y] : { std::pair { 0, 0 }, { 159, 0 }, { 0, 127 }, { 159, 127 } })
        EXPECT_FALSE (coloursNear (at (x, y), fill)) << "rounded corner at " << x << ", " << y;

    // Text starts 16 pixels in, light on the three live rows and dark on the
    // disabled "Paste state".
    const auto countText = [&] (int row, juce::Colour colour, int fromX, int toX)
    {
        // Counts pixels near the colour, within a tolerance of 24, in one 32-pixel row band
        // between columns fromX and toX.
        int count = 0;
        for (int y = row * 32; y < row * 32 + 32; ++y)
            for (int x = fromX; x < toX; ++x)
                count += coloursNear (at (x, y), colour, 24) ? 1 : 0;
        return count;
    };

    // Row index 2 is "Paste state", disabled here and so drawn in dark text.
    for (int row = 0; row < 4; ++row)
    {
        SCOPED_TRACE ("row " + juce::String (row + 1));
        const auto textColour = row == 2 ? dark : light;
        // More than 40 matching pixels shows the row's text is drawn in that colour.
        EXPECT_GT (countText (row, textColour, 16, 160), 40);
        // Columns 0 to 15 hold no text, showing the 16-pixel inset.
        EXPECT_EQ (countText (row, textColour, 0, 16), 0) << "left inset";
        // Checked between columns 12 and 148, clear of the rounded corners, so anti-aliased edges
        // cannot count as the other text colour.
        EXPECT_EQ (countText (row, row == 2 ? light : dark, 12, 148), 0) << "one text colour inside the rounded corners";
    }
}
