#include "GuiWindowSupport.h"
#include "editor/dialogs/ConfirmContent.h"
#include "editor/dialogs/EmbeddedDialogHost.h"
#include "editor/dialogs/PresetCalloutContent.h"
#include "editor/dialogs/TextInputContent.h"
#include "editor/support/EditorTestSupport.h"
#include "editor/support/WidgetTestSupport.h"
#include "engine/ParameterLayout.h"
#include "engine/ProcessorTestSupport.h"
#include "presets/FileNameText.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"
#include "support/DrivenClock.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using KyvDialog::PresetMenuRow;

namespace
{
// A preset named by bytes that need not be UTF-8, setting the tube mix.
void writePresetBytes (const std::filesystem::path& file, float tubeMix)
{
    std::filesystem::create_directories (file.parent_path());
    std::ofstream (file, std::ios::binary) << "<ZRXParamsV3_RESET><PARAM id=\"tubeMix\" value=\"" << tubeMix << "\"/></ZRXParamsV3_RESET>";
}

// A preset that sets the tube mix (0..100) to a value of its own, so a load shows
// which file it read, and the bypass to on or off.
void writePreset (const juce::File& file, float tubeMix, bool bypass = false)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZRXParamsV3_RESET>\n"
                          "  <PARAM id=\"bypassOn\" value=\"" +
                          juce::String (bypass ? 1 : 0) + "\"/>\n  <PARAM id=\"tubeMix\" value=\"" + juce::String (tubeMix) + "\"/>\n  <PARAM id=\"tonePost\" value=\"0\"/>\n</ZRXParamsV3_RESET>\n");
}

// The factory presets by name: "Default" first, then the others in natural order.
const juce::StringArray factoryNames { "Default",
                                       "Bass Huge Low End",
                                       "Bass Mr Crunchy",
                                       "Bass Presence",
                                       "Drums Big Rooms",
                                       "Drums Bigger Kick",
                                       "Drums Crunchy Rooms",
                                       "Drums Rounder Snare",
                                       "Drums Silky Overheads",
                                       "FX Old Radio",
                                       "Guitars Bright Push",
                                       "Guitars Warm Tone",
                                       "Loops Bigger Tone",
                                       "Loops Crunchy Presence",
                                       "Loops Warm It Up",
                                       "My Preset",
                                       "Vox Analog Crunch",
                                       "Vox Presence",
                                       "Vox Tube Saturation" };

constexpr float defaultTubeMix = 0.0f; // what the factory "Default" sets

// A temporary home holding factory presets (installed by the store), user presets
// with a sub-folder, two numbered categories, a top-level preset named like a
// user preset, and an earlier preset folder with a category of its own, a
// top-level preset and a user preset (the last two imported by the store).
class EditorPresets : public ::testing::Test
{
protected:
    EditorPresets()
    {
        // The store installs the factory presets only once in a process.
        for (const auto& name : factoryNames)
        {
            const auto target = presets.getChildFile ("Factory/" + name + ".kyv");
            target.getParentDirectory().createDirectory();

            if (! PresetManager::installFactoryPresetFile ("Factory/" + name + ".kyv", target, true))
                PresetManager::installFactoryPresetFile (name + ".kyv", target, true);
        }

        writePreset (presets.getChildFile ("User/Mine.kyv"), 11.0f);
        writePreset (presets.getChildFile ("Foo.kyv"), 22.0f);
        writePreset (presets.getChildFile ("User/Foo.kyv"), 33.0f);
        writePreset (presets.getChildFile ("User/Live/Stage.kyv"), 44.0f, true);
        writePreset (presets.getChildFile ("Drums 2/Kick.kyv"), 12.0f);
        writePreset (presets.getChildFile ("Drums 10/Snare.kyv"), 13.0f);
        writePreset (legacy.getChildFile ("Legacy/Old.kyv"), 55.0f);
        writePreset (legacy.getChildFile ("Imported.kyv"), 66.0f);
        writePreset (legacy.getChildFile ("User/Older.kyv"), 77.0f);
        fixture = std::make_unique<EditorFixture>();
    }

    ~EditorPresets() override
    {
        fixture.reset();
        runMessageLoopFor (5);
    }

    BrasswickZRXAudioProcessorEditor& editor() { return *fixture->editor; }
    BrasswickZRXAudioProcessor& processor() { return fixture->processor; }
    float tubeMix() { return plainValue (processor(), ParameterIds::tubeMix); }
    int active() { return processor().isStateA.load() ? 0 : 1; }
    juce::String displayText() { return editor().presetDisplayButton.getButtonText(); }

    void setParameter (const char* id, float normalised)
    {
        processor().parameters.getParameter (id)->setValueNotifyingHost (normalised);
    }

    // The file the editor takes an id for, as a framework file (every name here is UTF-8).
    juce::File fileForId (const juce::String& id) { return juce::File (FileNameText::textOf (editor().presetFileForId (id))); }

    juce::String processorSlotName (int slot)
    {
        const juce::ScopedLock lock (processor().presetNameLock);
        return processor().slotPresetName[(size_t) slot];
    }

    // The dialog on top of the editor, or null.
    template <typename Content>
    Content* dialog()
    {
        auto* host = dynamic_cast<KyvDialog::EmbeddedDialogHost*> (editor().activeDialogHost.getComponent());
        return host != nullptr ? dynamic_cast<Content*> (host->getContent()) : nullptr;
    }

    // Answers the open question or message with its OK (true) or cancel button.
    void answer (bool ok)
    {
        auto* content = dialog<KyvDialog::ConfirmContent>();
        ASSERT_NE (content, nullptr);
        auto& button = ok ? content->okButton : content->cancelButton;
        ASSERT_TRUE (button.onClick != nullptr);
        button.onClick();
        runMessageLoopFor (20);
    }

    void expectMessage (const juce::String& title, const juce::String& message)
    {
        auto* content = dialog<KyvDialog::ConfirmContent>();
        ASSERT_NE (content, nullptr) << "no dialog for " << title;
        EXPECT_EQ (content->titleLabel.getText(), title);
        EXPECT_EQ (content->messageLabel.getText(), message);
    }

    // As a click on a preset's row does: the choice, then the request to close.
    void pickInMenu (KyvDialog::PresetCalloutContent& content, const juce::String& id)
    {
        const auto& rows = content.allRows;
        const auto row = std::find_if (rows.begin(), rows.end(), [&id] (const KyvDialog::PresetMenuRow& r)
                                       { return r.kind == KyvDialog::PresetMenuRow::preset && r.id == id; });
        ASSERT_NE (row, rows.end()) << id << " is not in the menu";

        const auto chosen = content.onPresetChosen;
        const auto dismiss = content.onDismiss;
        chosen (*row);
        dismiss();
        runMessageLoopFor (20);
    }

    // The active slot's name in the editor and the processor, and the display.
    void expectActiveSlot (const juce::String& id, const juce::String& shown)
    {
        EXPECT_EQ (editor().slotPresetNames[active()], id);
        EXPECT_EQ (processorSlotName (active()), id);
        EXPECT_EQ (displayText(), shown);
    }

    KyvDialog::PresetCalloutContent* openMenuContent()
    {
        auto* callout = editor().presetMenuCallout.getComponent();
        return callout != nullptr ? dynamic_cast<KyvDialog::PresetCalloutContent*> (callout->getChildComponent (0)) : nullptr;
    }

    TemporaryHome home;
    juce::File presets = home.presetsFolder();
    juce::File legacy = home.applicationDataFolder().getChildFile ("KyvDSP/KyvDSP ZRX/Presets");
    std::unique_ptr<EditorFixture> fixture;
};

struct Row
{
    int kind;
    juce::String id, label;
    bool isCurrent = false;

    bool operator== (const Row& other) const { return kind == other.kind && id == other.id && label == other.label && isCurrent == other.isCurrent; }
};

std::ostream& operator<< (std::ostream& out, const Row& row)
{
    return out << "{" << row.kind << ", " << row.id << ", " << row.label << (row.isCurrent ? ", current}" : "}");
}
} // namespace

TEST_F (EditorPresets, ListsEachPresetOnceInIdOrderWithTheFileItCameFrom)
{
    juce::StringArray expected { "Drums 2/Kick", "Drums 10/Snare" };

    for (auto name : juce::StringArray ("Bass Huge Low End", "Bass Mr Crunchy", "Bass Presence", "Default", "Drums Big Rooms", "Drums Bigger Kick", "Drums Crunchy Rooms", "Drums Rounder Snare", "Drums Silky Overheads", "FX Old Radio", "Guitars Bright Push", "Guitars Warm Tone", "Loops Bigger Tone", "Loops Crunchy Presence", "Loops Warm It Up", "My Preset", "Vox Analog Crunch", "Vox Presence", "Vox Tube Saturation"))
        expected.add ("Factory/" + name);

    expected.addArray ({ "Foo", "Imported", "Legacy/Old", "User/Foo", "User/Live/Stage", "User/Mine", "User/Older" });

    // Previous and next walk this list, so it is the stepping order too.
    editor().refreshPresetList();
    juce::StringArray listed;

    for (const auto& entry : editor().presetList)
    {
        listed.add (entry.id);
        EXPECT_EQ (entry.name, entry.id);
        EXPECT_EQ (entry.isFactory, entry.id.startsWith ("Factory/"));
    }

    EXPECT_EQ (listed, expected);

    // Both folders hold "Imported" and "User/Older" (copied in by the store): the
    // presets folder's copies are the ones listed. "Foo" is the top-level file.
    EXPECT_EQ (fileForId ("Imported"), presets.getChildFile ("Imported.kyv"));
    EXPECT_EQ (fileForId ("User/Older"), presets.getChildFile ("User/Older.kyv"));
    EXPECT_EQ (fileForId ("Foo"), presets.getChildFile ("Foo.kyv"));
    EXPECT_EQ (fileForId ("User/Foo"), presets.getChildFile ("User/Foo.kyv"));
    EXPECT_EQ (fileForId ("Legacy/Old"), legacy.getChildFile ("Legacy/Old.kyv"));
}

TEST_F (EditorPresets, MenuRowsComeInCategoriesWithFactoryFirstAndTheCurrentPresetMarked)
{
    editor().loadPresetByName ("User/Live/Stage");

    std::vector<Row> expected { { PresetMenuRow::header, "Factory", "FACTORY" } };

    for (const auto& name : factoryNames)
        expected.push_back ({ PresetMenuRow::preset, "Factory/" + name, name });

    const std::vector<Row> rest {
        { PresetMenuRow::header, "Drums 2", "DRUMS 2" },
        { PresetMenuRow::preset, "Drums 2/Kick", "Kick" },
        { PresetMenuRow::header, "Drums 10", "DRUMS 10" },
        { PresetMenuRow::preset, "Drums 10/Snare", "Snare" },
        { PresetMenuRow::header, "Legacy", "LEGACY" },
        { PresetMenuRow::preset, "Legacy/Old", "Old" },
        { PresetMenuRow::header, "User", "USER PRESETS" },
        { PresetMenuRow::preset, "User/Foo", "Foo" },
        { PresetMenuRow::preset, "User/Mine", "Mine" },
        { PresetMenuRow::preset, "User/Older", "Older" },
        { PresetMenuRow::preset, "User/Live/Stage", "Stage", true },
        { PresetMenuRow::header, "User Presets", "USER PRESETS" },
        { PresetMenuRow::preset, "Foo", "Foo" },
        { PresetMenuRow::preset, "Imported", "Imported" },
        { PresetMenuRow::separator, "", "" },
        { PresetMenuRow::saveAction, "", "" },
        { PresetMenuRow::deleteAction, "", "" },
    };
    expected.insert (expected.end(), rest.begin(), rest.end());

    std::vector<Row> rows;

    for (const auto& row : editor().buildPresetMenuRows())
        rows.push_back ({ row.kind, row.id, row.label, row.isCurrent });

    EXPECT_EQ (rows, expected);
}

TEST_F (EditorPresets, MenuOpensUnderTheBarSizedToItsVisibleRowsAndRemembersFolding)
{
    const auto x = editor().prevPresetButton.getX();
    const auto y = editor().presetDisplayButton.getBottom() + 6;
    DrivenClock clock;

    // 37 rows: the list stops growing at ten rows, 280 pixels, plus 8.
    editor().togglePresetMenu();
    auto* content = openMenuContent();
    ASSERT_NE (content, nullptr);
    runMessageLoopFor (30);
    EXPECT_EQ (editor().presetMenuCallout->getBounds(), juce::Rectangle<int> (x, y, 334, 288));
    EXPECT_FALSE (content->canDeleteCurrent) << "a factory preset is current";

    for (auto* button : { &editor().prevPresetButton, &editor().presetDisplayButton, &editor().nextPresetButton })
        EXPECT_TRUE ((bool) button->getProperties()["menuHoverLock"]);

    // Closing blocks a reopen for 220 ms.
    editor().togglePresetMenu();
    runMessageLoopFor (5);
    EXPECT_EQ (editor().presetMenuCallout.getComponent(), nullptr);

    for (auto* button : { &editor().prevPresetButton, &editor().presetDisplayButton, &editor().nextPresetButton })
        EXPECT_FALSE ((bool) button->getProperties()["menuHoverLock"]);

    editor().togglePresetMenu();
    EXPECT_EQ (editor().presetMenuCallout.getComponent(), nullptr) << "reopened within 220 ms";
    clock.advance (220);

    // Folded: the six headers and the three action rows; an open category adds its
    // rows up to ten in all.
    struct Case
    {
        const char* open;
        int height;
    };

    for (const auto& c : { Case { "", 9 * 28 + 8 }, Case { "Legacy", 10 * 28 + 8 }, Case { "User", 10 * 28 + 8 } })
    {
        SCOPED_TRACE (c.open);

        for (const auto* category : { "Factory", "Drums 2", "Drums 10", "Legacy", "User", "User Presets" })
            editor().expandedCategories[category] = juce::String (category) == c.open;

        editor().togglePresetMenu();
        ASSERT_NE (editor().presetMenuCallout.getComponent(), nullptr);
        runMessageLoopFor (30);
        EXPECT_EQ (editor().presetMenuCallout->getBounds(), juce::Rectangle<int> (x, y, 334, c.height));
        editor().closePresetMenu();
        runMessageLoopFor (5);
    }

    // Folding in the menu survives closing and reopening it.
    editor().expandedCategories.clear();
    editor().showPresetMenu();
    content = openMenuContent();
    ASSERT_NE (content, nullptr);
    content->listBoxItemClicked (0, makeMouseEvent (*content, { 20.0f, 18.0f })); // the "FACTORY" header
    editor().closePresetMenu();
    runMessageLoopFor (5);
    EXPECT_FALSE (editor().expandedCategories["Factory"]);
    editor().showPresetMenu();
    content = openMenuContent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->visibleRows[1].label, "DRUMS 2");
    editor().closePresetMenu();
}

TEST_F (EditorPresets, PickingAPresetLoadsItsOwnFileClosesTheMenuAndKeepsTheBypass)
{
    setParameter (ParameterIds::bypassOn, 1.0f);
    editor().showPresetMenu();
    auto* content = openMenuContent();
    ASSERT_NE (content, nullptr);

    pickInMenu (*content, "Foo");

    EXPECT_EQ (editor().presetMenuCallout.getComponent(), nullptr);
    EXPECT_FLOAT_EQ (tubeMix(), 22.0f) << "the top-level Foo, not User/Foo";
    expectActiveSlot ("Foo", " Foo ");
    EXPECT_TRUE (editor().isParameterOn (ParameterIds::bypassOn)) << "a preset never changes the bypass";

    editor().loadPresetByName ("User/Foo");
    EXPECT_FLOAT_EQ (tubeMix(), 33.0f);

    // A preset that sets the bypass does not bypass the plug-in.
    setParameter (ParameterIds::bypassOn, 0.0f);
    editor().loadPresetByName ("User/Live/Stage");
    EXPECT_FLOAT_EQ (tubeMix(), 44.0f);
    EXPECT_FALSE (editor().isParameterOn (ParameterIds::bypassOn));
    EXPECT_EQ (displayText(), " Stage ");

    // Slot B keeps a name of its own.
    EXPECT_EQ (editor().slotPresetNames[1 - active()], "Factory/Default");
}

TEST_F (EditorPresets, AnEmptyNameLoadsTheDefaultWhichFallsBackToAPlainDefault)
{
    editor().loadPresetByName ("User/Mine");
    ASSERT_FLOAT_EQ (tubeMix(), 11.0f);

    editor().loadPresetByName ("   ");
    EXPECT_EQ (editor().slotPresetNames[active()], "Factory/Default");
    EXPECT_FLOAT_EQ (tubeMix(), defaultTubeMix);

    // Without the factory default, a top-level "Default" stands in for it (as after a delete).
    editor().loadPresetByName ("User/Mine");
    ASSERT_TRUE (presets.getChildFile ("Factory/Default.kyv").deleteFile());
    writePreset (presets.getChildFile ("Default.kyv"), 9.0f);
    editor().loadPresetByName ("Factory/Default");
    EXPECT_EQ (editor().slotPresetNames[active()], "Default");
    EXPECT_FLOAT_EQ (tubeMix(), 9.0f);
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr);
}

// A load that applies nothing leaves the slot as it was: its name, its dirty mark,
// every parameter and its baseline; the menu closes and a message says so.
TEST (EditorPresetsWithoutDefault, ALoadWithNoFileToApplyChangesNothingAndSaysSo)
{
    struct Case
    {
        const char* what;
        juce::StringArray presetIds;
        const char* requested;
    };

    const Case cases[] {
        { "the default, with user presets only", { "User/Beta", "User/Alpha" }, "Factory/Default" },
        { "the default, with no preset at all", {}, "Factory/Default" },
        { "a preset that is nowhere", { "User/Alpha" }, "User/Gone" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        EditorFixture fixture;

        // The first store of a process installs the factory presets: take them away
        // again before the editor lists the folder.
        ASSERT_TRUE (home.presetsFolder().getChildFile ("Factory").deleteRecursively());
        ASSERT_FALSE (home.presetsFolder().getChildFile ("Default.kyv").exists());

        for (const auto& id : c.presetIds)
            writePreset (home.presetsFolder().getChildFile (id + ".kyv"), 88.0f);

        auto& editor = fixture.openEditor();
        auto& processor = fixture.processor;
        const auto active = processor.isStateA.load() ? 0 : 1;
        editor.slotPresetNames[active] = "User/Earlier";
        processor.setSlotPresetName (active, "User/Earlier");
        processor.parameters.getParameter (ParameterIds::tubeMix)->setValueNotifyingHost (0.37f);
        processor.parameters.getParameter (ParameterIds::bypassOn)->setValueNotifyingHost (1.0f);
        editor.deliverRequestedUpdate();
        ASSERT_EQ (editor.presetDisplayButton.getButtonText(), " Earlier * ");
        const auto before = processor.parameters.copyState().createXml()->toString();
        const auto baselineBefore = processor.formatBaselineList (active);

        editor.showPresetMenu();
        ASSERT_NE (editor.presetMenuCallout.getComponent(), nullptr);
        editor.presetFlashOverlay.stopTimer();

        editor.loadPresetByName (c.requested);
        runMessageLoopFor (10);

        EXPECT_EQ (editor.slotPresetNames[active], "User/Earlier");
        EXPECT_EQ (processor.getSlotPresetName (active), "User/Earlier");
        EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Earlier * ");
        EXPECT_TRUE (processor.slotDirty[(size_t) active].load());
        EXPECT_EQ (processor.formatBaselineList (active), baselineBefore);
        EXPECT_EQ (processor.parameters.copyState().createXml()->toString(), before) << "no parameter moved";
        EXPECT_EQ (editor.presetMenuCallout.getComponent(), nullptr) << "the message is not hidden behind the menu";
        EXPECT_FALSE (editor.presetFlashOverlay.isTimerRunning());

        auto* host = dynamic_cast<KyvDialog::EmbeddedDialogHost*> (editor.activeDialogHost.getComponent());
        auto* message = host != nullptr ? dynamic_cast<KyvDialog::ConfirmContent*> (host->getContent()) : nullptr;
        ASSERT_NE (message, nullptr);
        EXPECT_EQ (message->titleLabel.getText(), "Load Preset");
        EXPECT_EQ (message->messageLabel.getText(), juce::String (c.requested).quoted() + " could not be found. Nothing was loaded.");
        EXPECT_FALSE (message->cancelButton.isVisible());

        fixture.closeEditor();
        runMessageLoopFor (5);
    }
}

TEST_F (EditorPresets, LoadingLeavesTheSlotCleanWithTheLoadedValuesAsItsBaseline)
{
    DrivenClock clock;

    // Another baseline first, so the load has to replace it.
    setParameter (ParameterIds::tubeMix, 0.9f);
    editor().recaptureSlotBaseline (active());
    ASSERT_NEAR (processor().slotBaseline[(size_t) active()][3].load(), 0.9f, 1.0e-4f);

    editor().loadPresetByName ("User/Mine");
    EXPECT_FALSE (processor().slotDirty[(size_t) active()].load());
    EXPECT_FALSE (editor().slotDirtyMirror[active()].load());
    EXPECT_NEAR (processor().slotBaseline[(size_t) active()][3].load(), 0.11f, 1.0e-4f);
    EXPECT_EQ (displayText(), " Mine ");

    // A change once the load's tracking window has passed marks the display dirty.
    clock.advance (80);
    ASSERT_FALSE (editor().isParameterTrackingSuppressed());
    setParameter (ParameterIds::tubeMix, 0.5f);
    runMessageLoopUntil ([this]
                         { return displayText() == " Mine * "; });
    EXPECT_EQ (displayText(), " Mine * ");
}

// Inside the 80 ms that follow a preset load the editor leaves the dirty mark alone,
// so the load's own changes never mark the display; the processor still tracks.
TEST_F (EditorPresets, ALoadKeepsTheDirtyMarkStillForEightyMillisecondsAndNoLonger)
{
    DrivenClock clock;
    const auto loaded = clock.now();
    editor().loadPresetByName ("User/Mine");
    ASSERT_EQ (displayText(), " Mine ");

    // Each move differs from the loaded 11 and from the move before.
    auto marksAfter = [&] (juce::uint32 ms, float tubeMixValue)
    {
        clock.advanceTo (loaded + ms);
        setParameter (ParameterIds::tubeMix, tubeMixValue);
        editor().deliverRequestedUpdate();
        EXPECT_TRUE (processor().slotDirty[(size_t) active()].load()) << "the processor tracks throughout";
        return displayText() == " Mine * ";
    };

    EXPECT_FALSE (marksAfter (0, 0.5f));
    EXPECT_FALSE (marksAfter (40, 0.6f));
    EXPECT_FALSE (marksAfter (79, 0.5f));
    EXPECT_TRUE (marksAfter (80, 0.6f));
}

TEST_F (EditorPresets, SaveAsOffersTheCurrentNameAndSavesANewPreset)
{
    editor().savePresetAsAction();
    auto* nameDialog = dialog<KyvDialog::PresetNameContent>();
    ASSERT_NE (nameDialog, nullptr);
    EXPECT_EQ (nameDialog->titleLabel.getText(), "Save Preset");
    EXPECT_EQ (nameDialog->promptLabel.getText(), "Enter a name for the new preset");
    EXPECT_EQ (nameDialog->textEditor.getText(), "My Preset") << "a factory preset is current";

    // Return in the field answers one message later.
    nameDialog->textEditor.setText ("New: One", false);
    setParameter (ParameterIds::tubeMix, 0.25f);
    nameDialog->textEditor.onReturn();
    runMessageLoopFor (30);

    const auto saved = presets.getChildFile ("User/New One.kyv");
    EXPECT_TRUE (saved.existsAsFile()) << "the cleaned name";
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/New One");
    EXPECT_EQ (displayText(), " New One ");
    EXPECT_FLOAT_EQ (tubeMix(), 25.0f);
    EXPECT_NE (std::find_if (editor().presetList.begin(), editor().presetList.end(), [] (const PresetEntry& e)
                             { return e.id == "User/New One"; }),
               editor().presetList.end())
        << "the list is rebuilt";

    // With a user preset current, its short name is offered.
    editor().loadPresetByName ("User/Live/Stage");
    editor().savePresetAsAction();
    nameDialog = dialog<KyvDialog::PresetNameContent>();
    ASSERT_NE (nameDialog, nullptr);
    EXPECT_EQ (nameDialog->textEditor.getText(), "Stage");
}

// Two dots inside a name, and a name cut to the bytes a file name may take: what the
// slot and the list show is the file on disk, and it loads back.
TEST_F (EditorPresets, NamesWithTwoDotsInsideOrBeyondTheFileNameBytesSaveListAndLoad)
{
    const auto grins = [] (int count) // four bytes each in UTF-8
    { return juce::String::repeatedString (juce::String::charToString (0x1F600), count); };

    const std::pair<juce::String, juce::String> cases[] {
        { "Verse..Chorus", "Verse..Chorus" },
        { grins (64), grins (62) },
    };

    for (const auto& [typed, name] : cases)
    {
        SCOPED_TRACE (name);
        const auto id = "User/" + name;

        editor().savePresetAsAction();
        auto* nameDialog = dialog<KyvDialog::PresetNameContent>();
        ASSERT_NE (nameDialog, nullptr);
        nameDialog->textEditor.setText (typed, false);
        setParameter (ParameterIds::tubeMix, 0.25f);
        nameDialog->textEditor.onReturn();
        runMessageLoopFor (30);

        EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr) << "no message";
        EXPECT_TRUE (presets.getChildFile (id + ".kyv").existsAsFile());
        EXPECT_EQ (editor().slotPresetNames[active()], id);
        EXPECT_EQ (displayText(), " " + name + " ");
        EXPECT_EQ (FileNameText::textOf (editor().presetListFiles[id].path()), presets.getChildFile (id + ".kyv").getFullPathName()) << "listed";

        editor().loadPresetByName ("User/Mine");
        editor().loadPresetByName (id);
        EXPECT_EQ (processorSlotName (active()), id);
        EXPECT_FLOAT_EQ (tubeMix(), 25.0f);
    }
}

// Preset files from other systems may have names whose bytes a UTF-8 reader would
// take for characters a saved state cannot hold: half a UTF-16 surrogate pair, a
// code point above U+10FFFF. Such a name reads as Windows-1252, and its preset is
// listed, loaded and shown under that text; a project holding it, or its slot's
// state pasted into another instance, reopens whole.
TEST_F (EditorPresets, APresetWhoseFileNameIsNoUtf8ReopensWholeWithItsProject)
{
    struct Case
    {
        std::string fileName; // the bytes, without the extension
        juce::String id, shown;
        float tube;
    };

    const Case cases[] = {
        { "User/Emoji \xed\xa0\xbd", juce::String::fromUTF8 ("User/Emoji \xc3\xad\xc2\xa0\xc2\xbd"), juce::String::fromUTF8 (" Emoji \xc3\xad\xc2\xa0\xc2\xbd "), 31.0f },
        { "Big \xf4\x90\x80\x80", juce::String::fromUTF8 ("Big \xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac"), juce::String::fromUTF8 (" Big \xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac "), 32.0f },
    };

    for (const auto& c : cases)
        writePresetBytes (PresetPaths::filesystemPathOf (presets) / (c.fileName + ".kyv"), c.tube);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        editor().showPresetMenu();
        auto* content = openMenuContent();
        ASSERT_NE (content, nullptr);
        pickInMenu (*content, c.id);

        EXPECT_FLOAT_EQ (tubeMix(), c.tube);
        expectActiveSlot (c.id, c.shown);
        const auto rows = editor().buildPresetMenuRows();
        EXPECT_TRUE (std::any_of (rows.begin(), rows.end(), [&] (const PresetMenuRow& row)
                                  { return row.id == c.id && row.isCurrent; }))
            << "the menu marks it as the current preset";

        editor().loadPresetByName ("User/Mine");
        editor().loadPresetByName (c.id);
        EXPECT_FLOAT_EQ (tubeMix(), c.tube);
        expectActiveSlot (c.id, c.shown);

        setParameter (ParameterIds::tapeMix, 0.81f);
        juce::MemoryBlock project;
        processor().getStateInformation (project);
        BrasswickZRXAudioProcessor reopened;
        reopened.setStateInformation (project.getData(), (int) project.getSize());
        EXPECT_FLOAT_EQ (plainValue (reopened, ParameterIds::tapeMix), 81.0f);
        EXPECT_EQ (reopened.getSlotPresetName (active()), c.id);

        // Another instance takes the copied state into its slot B; its own project
        // then reopens with its own sound in A.
        ASSERT_TRUE (editor().copySlotStateToClipboard (active()));
        EditorFixture other;
        ::setParameter (other.processor, ParameterIds::outputGain, -7.0f);
        ASSERT_TRUE (other.editor->pasteStateToSlot (1));
        juce::MemoryBlock otherProject;
        other.processor.getStateInformation (otherProject);
        BrasswickZRXAudioProcessor otherReopened;
        otherReopened.setStateInformation (otherProject.getData(), (int) otherProject.getSize());
        EXPECT_FLOAT_EQ (plainValue (otherReopened, ParameterIds::outputGain), -7.0f);
        otherReopened.switchToSlotB();
        EXPECT_FLOAT_EQ (plainValue (otherReopened, ParameterIds::tapeMix), 81.0f);
    }
}

TEST_F (EditorPresets, AnInvalidNameIsRefusedWithoutTouchingAFile)
{
    const auto before = presets.findChildFiles (juce::File::findFiles, true).size();

    for (const auto* typed : { "CON", "///", "  ..  " })
    {
        SCOPED_TRACE (typed);
        BrasswickZRXAudioProcessorEditor::overwritePresetAction (&editor(), 1, typed);
        expectMessage ("Invalid Name", "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces.");
        EXPECT_EQ (dialog<KyvDialog::ConfirmContent>()->cancelButton.isVisible(), false);
        answer (true);
        EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr);
    }

    EXPECT_EQ (presets.findChildFiles (juce::File::findFiles, true).size(), before);
    EXPECT_EQ (editor().slotPresetNames[active()], "Factory/Default");

    // A cancelled name dialog does nothing either.
    BrasswickZRXAudioProcessorEditor::overwritePresetAction (&editor(), 0, "Fine Name");
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr);
    EXPECT_FALSE (presets.getChildFile ("User/Fine Name.kyv").exists());
}

TEST_F (EditorPresets, OverwritingAsksFirstAndCancelKeepsTheFile)
{
    const auto mine = presets.getChildFile ("User/Mine.kyv");
    const auto original = mine.loadFileAsString();
    setParameter (ParameterIds::tubeMix, 0.6f);

    // A factory preset is loaded: the question names the user preset by its place.
    BrasswickZRXAudioProcessorEditor::overwritePresetAction (&editor(), 1, " Mine ");
    expectMessage ("Overwrite Preset", "\"User/Mine\" already exists. Overwrite it?");
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>()->okButton.getButtonText(), "OVERWRITE");
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>()->cancelButton.getButtonText(), "CANCEL");
    answer (false);
    EXPECT_EQ (mine.loadFileAsString(), original);
    EXPECT_EQ (editor().slotPresetNames[active()], "Factory/Default");

    BrasswickZRXAudioProcessorEditor::overwritePresetAction (&editor(), 1, "Mine");
    answer (true);
    EXPECT_NE (mine.loadFileAsString(), original);
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Mine");
    EXPECT_EQ (displayText(), " Mine ");

    editor().loadPresetByName ("Factory/Default");
    editor().loadPresetByName ("User/Mine");
    EXPECT_FLOAT_EQ (tubeMix(), 60.0f) << "the file holds the state it was overwritten with";
}

TEST_F (EditorPresets, SaveFailureInTheFolderIsReported)
{
    // The user folder is replaced by a file: the store cannot make it.
    ASSERT_TRUE (presets.getChildFile ("User").deleteRecursively());
    writePreset (presets.getChildFile ("User"), 1.0f);

    editor().savePresetAction ("Anything");
    expectMessage ("Preset Folder Error", "The preset folder could not be created.");
    EXPECT_EQ (editor().slotPresetNames[active()], "Factory/Default");
}

TEST_F (EditorPresets, ATargetThatCannotBeReplacedIsReportedAsACommitError)
{
    // A folder stands where the new preset's file would go: the finished temporary
    // file cannot replace it.
    const auto blocked = presets.getChildFile ("User/Blocked.kyv");
    ASSERT_TRUE (blocked.getChildFile ("inside.txt").create());
    editor().refreshPresetList();
    const auto listBefore = editor().presetList.size();

    editor().savePresetAsAction();
    auto* nameDialog = dialog<KyvDialog::PresetNameContent>();
    ASSERT_NE (nameDialog, nullptr);
    nameDialog->textEditor.setText ("Blocked", false);
    nameDialog->textEditor.onReturn();
    runMessageLoopFor (30);

    expectMessage ("Commit Error", "The preset file could not replace the target file.");
    EXPECT_FALSE (dialog<KyvDialog::ConfirmContent>()->cancelButton.isVisible()) << "a message with one OK";
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>()->okButton.getButtonText(), "OK");
    answer (true);

    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr);
    EXPECT_TRUE (blocked.getChildFile ("inside.txt").existsAsFile());
    EXPECT_EQ (editor().presetList.size(), listBefore);
    EXPECT_EQ (editor().slotPresetNames[active()], "Factory/Default");
    EXPECT_EQ (displayText(), " Default ");
}

TEST_F (EditorPresets, DeleteAsksThenDeletesAndLoadsTheDefault)
{
    editor().loadPresetByName ("User/Mine");
    editor().deletePresetAction();
    expectMessage ("Delete Preset", "Are you sure you want to permanently delete\n\"User/Mine\"?");
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>()->okButton.getButtonText(), "DELETE");
    answer (false);
    EXPECT_TRUE (presets.getChildFile ("User/Mine.kyv").existsAsFile());
    EXPECT_FLOAT_EQ (tubeMix(), 11.0f);

    setParameter (ParameterIds::bypassOn, 1.0f);
    editor().deletePresetAction();
    answer (true);
    EXPECT_FALSE (presets.getChildFile ("User/Mine.kyv").exists());
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr) << "a delete that worked says nothing";
    EXPECT_EQ (editor().slotPresetNames[active()], "Factory/Default");
    EXPECT_EQ (displayText(), " Default ");
    EXPECT_FLOAT_EQ (tubeMix(), defaultTubeMix);
    EXPECT_TRUE (editor().isParameterOn (ParameterIds::bypassOn));

    for (const auto& entry : editor().presetList)
        EXPECT_NE (entry.id, "User/Mine");
}

TEST_F (EditorPresets, FactoryPresetsAndAnEmptySelectionAreNotDeleted)
{
    struct Case
    {
        const char* current;
        const char* message;
    };

    for (const auto& c : { Case { "Factory/Bass Presence", "Factory presets cannot be deleted." },
                           Case { "fACTORY/Bass Presence", "Factory presets cannot be deleted." },
                           Case { "", "No preset selected. Select a preset to delete." } })
    {
        SCOPED_TRACE (c.current);
        editor().slotPresetNames[active()] = c.current;
        editor().deletePresetAction();
        expectMessage ("Delete Preset", c.message);
        EXPECT_FALSE (dialog<KyvDialog::ConfirmContent>()->cancelButton.isVisible());
        answer (true);
    }

    EXPECT_TRUE (presets.getChildFile ("Factory/Bass Presence.kyv").existsAsFile());
}

TEST_F (EditorPresets, DeletingATopLevelPresetDeletesThatFileAndNotItsUserNamesake)
{
    editor().loadPresetByName ("Foo");
    ASSERT_FLOAT_EQ (tubeMix(), 22.0f);
    editor().deletePresetAction();
    answer (true);

    EXPECT_FALSE (presets.getChildFile ("Foo.kyv").exists());
    EXPECT_TRUE (presets.getChildFile ("User/Foo.kyv").existsAsFile());
    editor().loadPresetByName ("User/Foo");
    EXPECT_FLOAT_EQ (tubeMix(), 33.0f);

    // And the other way round.
    writePreset (presets.getChildFile ("Foo.kyv"), 22.0f);
    editor().refreshPresetList();
    editor().loadPresetByName ("User/Foo");
    editor().deletePresetAction();
    answer (true);
    EXPECT_TRUE (presets.getChildFile ("Foo.kyv").existsAsFile());
    EXPECT_FALSE (presets.getChildFile ("User/Foo.kyv").exists());
}

TEST_F (EditorPresets, ADeleteThatRemovesNothingSaysSoAndKeepsTheSound)
{
    struct Case
    {
        const char* id;
        float tubeMix;
        const char* message;
        std::function<void()> before;
    };

    const Case cases[] {
        { "Legacy/Old", 55.0f, "Only user presets in the preset folder can be deleted. Nothing was deleted.", [] {} },
        { "User/Older", 77.0f, "The preset file no longer exists. Nothing was deleted.", [this]
          { presets.getChildFile ("User/Older.kyv").deleteFile(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        editor().loadPresetByName (c.id);
        ASSERT_FLOAT_EQ (tubeMix(), c.tubeMix);
        editor().deletePresetAction();
        c.before();
        answer (true);

        expectMessage ("Delete Preset", c.message);
        answer (true);
        EXPECT_FLOAT_EQ (tubeMix(), c.tubeMix);
        EXPECT_EQ (editor().slotPresetNames[active()], c.id);
    }

    EXPECT_TRUE (legacy.getChildFile ("Legacy/Old.kyv").existsAsFile());
}

TEST_F (EditorPresets, OpenMenuRendersOverTheEditor)
{
    editor().loadPresetByName ("User/Mine");
    editor().expandedCategories["Factory"] = false;
    editor().showPresetMenu();
    auto* callout = editor().presetMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    runMessageLoopUntil ([callout]
                         { return callout->getAlpha() >= 1.0f; },
                         1000);
    ASSERT_FLOAT_EQ (callout->getAlpha(), 1.0f) << "faded in";

    const auto image = renderComponent (editor());
    writeRender (image, "editor_preset_menu_open");

    // The menu at (172, bar bottom + 6), 334 wide; rows of 28 from 4 below its top.
    const auto top = editor().presetDisplayButton.getBottom() + 6;
    const auto left = editor().prevPresetButton.getX();
    ASSERT_EQ (callout->getBounds(), juce::Rectangle<int> (left, top, 334, 288));
    auto rowCentre = [top] (int row)
    { return top + 4 + row * 28 + 14; };

    // The list opens with the current preset second from the top: Foo, Mine (the
    // current one, dark and ticked), Older, Stage, USER PRESETS, Foo, Imported, the
    // separator, "Save Preset" and "Delete Current Preset".
    EXPECT_EQ (pixelAt (image, left + 200, rowCentre (1)), 0xff1c1c1cu) << "the current preset";

    for (int row : { 0, 2, 5, 8 })
        EXPECT_NE (pixelAt (image, left + 200, rowCentre (row)), 0xff1c1c1cu) << row;

    auto brightest = [&image] (juce::Rectangle<int> area)
    {
        float most = 0.0f;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                most = juce::jmax (most, image.getPixelAt (x, y).getBrightness());

        return most;
    };

    EXPECT_GT (brightest ({ left + 16, rowCentre (1) - 8, 12, 16 }), 0.9f) << "the tick";
    EXPECT_LT (brightest ({ left + 16, rowCentre (2) - 8, 12, 16 }), 0.5f) << "no tick";
    EXPECT_GT (brightest ({ left + 14, rowCentre (8) - 10, 100, 20 }), 0.9f) << "Save Preset";

    // The menu hides the knobs it covers, and outside it the editor is unchanged.
    const auto closedImage = [this]
    {
        editor().closePresetMenu();
        runMessageLoopFor (10);
        return renderComponent (editor());
    }();
    EXPECT_NE (pixelAt (image, left + 200, rowCentre (5)), pixelAt (closedImage, left + 200, rowCentre (5)));
    EXPECT_EQ (pixelAt (image, left - 20, rowCentre (5)), pixelAt (closedImage, left - 20, rowCentre (5)));
    EXPECT_EQ (pixelAt (image, left + 334 + 20, rowCentre (5)), pixelAt (closedImage, left + 334 + 20, rowCentre (5)));
}

// A toggle that closes the menu blocks the next 220 ms: every toggle inside them
// leaves the menu closed and does not lengthen the block.
TEST_F (EditorPresets, AClosedMenuStaysClosedForTwoHundredTwentyMillisecondsOfToggles)
{
    DrivenClock clock;
    editor().togglePresetMenu();
    ASSERT_NE (editor().presetMenuCallout.getComponent(), nullptr);

    const auto closed = clock.now();
    editor().togglePresetMenu();
    ASSERT_EQ (editor().presetMenuCallout.getComponent(), nullptr);

    for (const auto ms : { 0u, 100u, 150u, 219u })
    {
        clock.advanceTo (closed + ms);
        editor().togglePresetMenu();
        EXPECT_EQ (editor().presetMenuCallout.getComponent(), nullptr) << "reopened " << ms << " ms after the close";
    }

    clock.advanceTo (closed + 220);
    editor().togglePresetMenu();
    EXPECT_NE (editor().presetMenuCallout.getComponent(), nullptr) << "still blocked 220 ms after the close";
    editor().closePresetMenu();
}

namespace
{
const juce::KeyPress shiftLeft (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress shiftRight (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0);

juce::KeyPress letter (char character)
{
    return juce::KeyPress (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) character), {}, (juce::juce_wchar) character);
}

// The plain value a preset file sets for one parameter.
float valueInFile (const juce::File& file, const juce::String& id)
{
    if (auto xml = juce::parseXML (file))
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == id)
                return (float) param->getDoubleAttribute ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

// The editor as a host shows it: a real window with the keyboard focus, so clicks
// and keys take the framework's own routing.
class EditorPresetsInWindow : public EditorPresets
{
protected:
    void SetUp() override
    {
        showAsFocusedWindow (editor());
        ASSERT_TRUE (editor().getPeer()->isFocused()) << "the window needs the keyboard focus";
        stopFlashes();
    }

    void press (const juce::KeyPress& key)
    {
        sendKey (editor(), key);
        runMessageLoopFor (10);
    }

    void click (juce::Component& target, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        const auto centre = editor().getLocalArea (&target, target.getLocalBounds()).getCentre().toFloat();
        sendMouse (editor(), centre, button);
        sendMouse (editor(), centre, {});
        runMessageLoopFor (10);
    }

    void stopFlashes()
    {
        for (auto* overlay : { &editor().buttonFlashOverlay, &editor().presetFlashOverlay })
        {
            overlay->stopTimer();
            overlay->setVisible (false);
        }
    }

    // Which editor button the running button flash covers, its colour and blinks.
    juce::String buttonFlash()
    {
        auto& overlay = editor().buttonFlashOverlay;

        if (! overlay.isVisible() || ! overlay.isTimerRunning())
            return "none";

        const auto area = editor().getLocalArea (&overlay, overlay.getLocalBounds());
        juce::String over = "elsewhere";

        for (auto* button : { &editor().prevPresetButton, &editor().nextPresetButton, &editor().slotAButton, &editor().slotBButton })
            if (editor().getLocalArea (button, button->getLocalBounds()) == area)
                over = button->getButtonText();

        return over + " " + overlay.fillColour.toDisplayString (true) + " x" + juce::String (overlay.cyclesRemaining);
    }

    bool presetMenuOpen() { return editor().presetMenuCallout != nullptr && editor().presetMenuCallout->isVisible(); }

    bool hoverLocked()
    {
        return (bool) editor().prevPresetButton.getProperties()["menuHoverLock"] && (bool) editor().presetDisplayButton.getProperties()["menuHoverLock"] && (bool) editor().nextPresetButton.getProperties()["menuHoverLock"];
    }
};
} // namespace

TEST_F (EditorPresetsInWindow, PreviousAndNextStepThroughTheListAcrossCategoriesAndWrapAtBothEnds)
{
    enum How
    {
        clickPrevious,
        clickNext,
        pressShiftLeft,
        pressShiftRight
    };

    struct Step
    {
        const char* current;
        How how;
        const char* loads; // relative to the presets folder, without ".kyv"
        const char* shows;
    };

    // With "foo", the case twin of "Foo", the list runs Drums 2/Kick, Drums 10/Snare,
    // the factory presets, Foo, foo, Imported, Legacy/Old, then the user presets up
    // to User/Older.
    writePreset (presets.getChildFile ("foo.kyv"), 23.0f);
    editor().refreshPresetList();

    const Step steps[] {
        { "Factory/Default", clickNext, "Factory/Drums Big Rooms", " Drums Big Rooms " },
        { "Factory/Default", pressShiftLeft, "Factory/Bass Presence", " Bass Presence " },
        { "Drums 10/Snare", pressShiftRight, "Factory/Bass Huge Low End", " Bass Huge Low End " },
        { "Factory/Bass Huge Low End", clickPrevious, "Drums 10/Snare", " Snare " },
        { "Factory/Vox Tube Saturation", clickNext, "Foo", " Foo " },
        { "Foo", pressShiftLeft, "Factory/Vox Tube Saturation", " Vox Tube Saturation " },
        { "User/Live/Stage", pressShiftRight, "User/Mine", " Mine " },
        // Past the last entry to the first and back.
        { "User/Older", pressShiftRight, "Drums 2/Kick", " Kick " },
        { "User/Older", clickNext, "Drums 2/Kick", " Kick " },
        { "Drums 2/Kick", clickPrevious, "User/Older", " Older " },
        { "Drums 2/Kick", pressShiftLeft, "User/Older", " Older " },
        // Letter case does not matter; a name not listed stands before the first entry.
        { "user/MINE", clickNext, "User/Older", " Older " },
        { "User/Gone", pressShiftRight, "Drums 10/Snare", " Snare " },
        { "User/Gone", clickPrevious, "User/Older", " Older " },
        // Case twins: each steps on from itself, not from its twin.
        { "Foo", clickNext, "foo", " foo " },
        { "foo", pressShiftRight, "Imported", " Imported " },
        { "foo", clickPrevious, "Foo", " Foo " },
    };

    for (const auto& step : steps)
    {
        const char* const hows[] { "click <", "click >", "Shift+Left", "Shift+Right" };
        SCOPED_TRACE (juce::String (step.current) + ", " + hows[step.how]);

        // The state buttons already where the preset puts them: their attachments
        // hand a change to the button as a click, whose flash would cover the arrow's.
        const auto file = presets.getChildFile (juce::String (step.loads) + ".kyv");

        for (const auto* id : { ParameterIds::trafoOn, ParameterIds::tonePost })
            if (const auto value = valueInFile (file, id); ! std::isnan (value))
                setParameter (id, value);

        editor().slotPresetNames[active()] = step.current;
        setParameter (ParameterIds::tubeMix, 0.99f);
        runMessageLoopFor (10);
        stopFlashes();

        switch (step.how)
        {
            case clickPrevious:
                click (editor().prevPresetButton);
                break;
            case clickNext:
                click (editor().nextPresetButton);
                break;
            case pressShiftLeft:
                press (shiftLeft);
                break;
            case pressShiftRight:
                press (shiftRight);
                break;
        }

        EXPECT_EQ (editor().slotPresetNames[active()], step.loads);
        EXPECT_EQ (processorSlotName (active()), step.loads);
        EXPECT_EQ (displayText(), step.shows);
        EXPECT_NEAR (tubeMix(), valueInFile (file, ParameterIds::tubeMix), 0.01f);
        EXPECT_FALSE (processor().slotDirty[(size_t) active()].load());
        EXPECT_EQ (buttonFlash(), (step.how == clickPrevious || step.how == pressShiftLeft ? "< " : "> ") + juce::String ("FFFFFFFF x1"));
        EXPECT_TRUE (editor().presetFlashOverlay.isTimerRunning()) << "a load flashes the display";
    }

    // Slot B steps from its own preset and leaves A's alone.
    editor().loadPresetByName ("User/Mine");
    press (letter ('a'));
    ASSERT_EQ (active(), 1);
    press (shiftRight);
    EXPECT_EQ (editor().slotPresetNames[1], "Factory/Drums Big Rooms");
    EXPECT_EQ (displayText(), " Drums Big Rooms ");
    EXPECT_EQ (editor().slotPresetNames[0], "User/Mine");
    EXPECT_EQ (processorSlotName (0), "User/Mine");
}

TEST_F (EditorPresetsInWindow, DisplayClickAndPKeyToggleTheMenuWithAReopenBlockAndAPickLoads)
{
    DrivenClock clock;

    // Open by a click, closed by P; a click within 220 ms does not reopen it.
    click (editor().presetDisplayButton);
    ASSERT_TRUE (presetMenuOpen());
    EXPECT_TRUE (hoverLocked());

    press (letter ('p'));
    EXPECT_FALSE (presetMenuOpen());
    EXPECT_FALSE (hoverLocked());
    click (editor().presetDisplayButton);
    EXPECT_FALSE (presetMenuOpen()) << "reopened within 220 ms";

    // Open by P, closed by a click on the display: the click closes it and does not
    // reopen it. The framework's callout takes a click outside it as a dismissal
    // only once it has been open for 200 ms of its own clock.
    clock.advance (220);
    press (letter ('P'));
    ASSERT_TRUE (presetMenuOpen());
    runMessageLoopFor (240);
    click (editor().presetDisplayButton);
    runMessageLoopFor (20);
    EXPECT_FALSE (presetMenuOpen()) << "a click on the display closes the open menu";
    press (letter ('p'));
    EXPECT_FALSE (presetMenuOpen()) << "reopened within 220 ms";
    clock.advance (220);

    // A pick in the open menu, with every category folded but "Legacy": FACTORY,
    // DRUMS 2, DRUMS 10, LEGACY, Old, ...
    for (const auto* category : { "Factory", "Drums 2", "Drums 10", "User", "User Presets" })
        editor().expandedCategories[category] = false;

    press (letter ('p'));
    ASSERT_TRUE (presetMenuOpen());
    auto* content = openMenuContent();
    ASSERT_NE (content, nullptr);
    ASSERT_EQ (content->visibleRows[4].id, "Legacy/Old");
    const auto rowCentre = juce::Point<float> (167.0f, 4.0f + 4 * 28.0f + 14.0f);
    const auto inEditor = editor().getLocalPoint (content, rowCentre);
    sendMouse (editor(), inEditor, juce::ModifierKeys::leftButtonModifier);
    sendMouse (editor(), inEditor, {});
    runMessageLoopFor (30);

    EXPECT_FALSE (presetMenuOpen());
    EXPECT_EQ (editor().presetMenuCallout.getComponent(), nullptr);
    EXPECT_FALSE (hoverLocked());
    EXPECT_EQ (editor().slotPresetNames[active()], "Legacy/Old");
    EXPECT_EQ (processorSlotName (active()), "Legacy/Old");
    EXPECT_EQ (displayText(), " Old ");
    EXPECT_FLOAT_EQ (tubeMix(), 55.0f);
}

TEST_F (EditorPresetsInWindow, CKeyCopiesTheActiveSlotIntoTheOtherAndBlinksIt)
{
    DrivenClock clock;
    editor().loadPresetByName ("User/Mine");
    clock.advance (80);
    setParameter (ParameterIds::tubeMix, 0.3f);
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return displayText() == " Mine * "; }));
    stopFlashes();

    press (letter ('c'));

    // B's mirror names A's preset with A's flags and baseline, and "B" blinks red twice.
    EXPECT_EQ (editor().slotPresetNames[1], "User/Mine");
    EXPECT_TRUE (editor().slotDirtyMirror[1].load());
    EXPECT_TRUE (editor().slotHasBaselineMirror[1]);
    EXPECT_NEAR (editor().slotBaselines[1][3], 0.11f, 1.0e-4f);
    EXPECT_EQ (buttonFlash(), "B FFB84444 x2");
    EXPECT_EQ (displayText(), " Mine * ") << "A is still shown";

    press (letter ('a'));
    EXPECT_EQ (active(), 1);
    EXPECT_EQ (displayText(), " Mine * ");
    EXPECT_FLOAT_EQ (tubeMix(), 30.0f);

    // And back from B into A, after A moved on.
    press (letter ('a'));
    editor().loadPresetByName ("Foo");
    press (letter ('a'));
    stopFlashes();
    press (letter ('C'));
    EXPECT_EQ (editor().slotPresetNames[0], "User/Mine");
    EXPECT_EQ (buttonFlash(), "A FFB84444 x2");
}

TEST_F (EditorPresetsInWindow, NoShortcutActsBehindTheOverwriteQuestionWhichSavesTheSoundItAskedAbout)
{
    const auto mine = presets.getChildFile ("User/Mine.kyv");
    DrivenClock clock;
    editor().loadPresetByName ("User/Mine");
    clock.advance (80); // past the load's own parameter changes
    setParameter (ParameterIds::tubeMix, 0.6f);
    juce::MemoryBlock slotBBefore;
    processor().getSlotState (1, slotBBefore);

    // Save through the menu's row, keep the offered name: the question comes.
    editor().showPresetMenu();
    auto* content = openMenuContent();
    ASSERT_NE (content, nullptr);
    content->onSavePreset();
    runMessageLoopFor (20);
    auto* nameDialog = dialog<KyvDialog::PresetNameContent>();
    ASSERT_NE (nameDialog, nullptr);
    EXPECT_EQ (nameDialog->textEditor.getText(), "Mine");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    runMessageLoopFor (30);
    expectMessage ("Overwrite Preset", "\"Mine\" already exists. Overwrite it?");
    ASSERT_TRUE (editor().activeDialogHost->hasKeyboardFocus (true));
    stopFlashes();

    for (const auto& key : { shiftRight, letter ('c') })
        press (key);

    EXPECT_FLOAT_EQ (tubeMix(), 60.0f) << "Shift+Right loaded a preset behind the question";
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Mine");
    EXPECT_EQ (displayText(), " Mine * ");
    juce::MemoryBlock slotBAfter;
    processor().getSlotState (1, slotBAfter);
    EXPECT_EQ (slotBAfter, slotBBefore) << "C copied behind the question";
    EXPECT_EQ (editor().slotPresetNames[1], "Factory/Default");
    EXPECT_EQ (buttonFlash(), "none");
    EXPECT_NE (dialog<KyvDialog::ConfirmContent>(), nullptr) << "the question is still open";

    // Return confirms: the file holds the sound the question was about.
    press (juce::KeyPress (juce::KeyPress::returnKey));
    runMessageLoopFor (30);
    EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr);
    EXPECT_FLOAT_EQ (valueInFile (mine, ParameterIds::tubeMix), 60.0f);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Mine");
    EXPECT_EQ (displayText(), " Mine ");
}

TEST_F (EditorPresets, TheOverwriteQuestionComesExactlyWhenTheFileToBeWrittenExists)
{
    // Every typed form of one name saves to one file, named as the list shows it.
    struct Case
    {
        const char* typed;
        const char* name; // the file written is "User/" + name + ".kyv"
    };

    const Case cases[] {
        { "Lead", "Lead" },
        { " Lead ", "Lead" },
        { "Lead.kyv", "Lead" },
        { "Lead.kyv.kyv", "Lead" },
        { "Lead.kyv.kyv.kyv", "Lead" },
        { "Lead.", "Lead" },
        { "LEAD", "LEAD" },
    };

    const auto user = presets.getChildFile ("User");
    const auto lead = user.getChildFile ("Lead.kyv");

    auto contentBelowPresets = [this]
    {
        std::map<juce::String, juce::MemoryBlock> content;

        for (const auto& entry : juce::RangedDirectoryIterator (presets, true, "*", juce::File::findFiles))
            entry.getFile().loadFileAsData (content[entry.getFile().getRelativePathFrom (presets)]);

        return content;
    };

    for (const auto leadExists : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String ("'") + c.typed + (leadExists ? "' over User/Lead.kyv" : "' with no User/Lead.kyv"));
            user.getChildFile ("LEAD.kyv").deleteFile();
            lead.deleteFile();

            // The loaded preset is the one asked about, so the question names it short.
            if (leadExists)
            {
                writePreset (lead, 5.0f);
                editor().loadPresetByName ("User/Lead");
            }

            // On a file system that tells letter case apart, "LEAD" is a file of its own.
            const auto target = user.getChildFile (juce::String (c.name) + ".kyv");
            const auto targetIsLead = target.getFileName() == lead.getFileName() || user.getChildFile ("LEAD.kyv").exists();
            ASSERT_EQ (target.existsAsFile(), leadExists && targetIsLead);

            auto before = contentBelowPresets();
            setParameter (ParameterIds::tubeMix, 0.77f);
            BrasswickZRXAudioProcessorEditor::overwritePresetAction (&editor(), 1, c.typed);

            if (leadExists && targetIsLead)
            {
                expectMessage ("Overwrite Preset", juce::String (c.name).quoted() + " already exists. Overwrite it?");
                answer (true);
            }

            EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr) << "a question about a file that does not exist";

            // The file written holds the sound; no other file has changed.
            EXPECT_FLOAT_EQ (valueInFile (target, ParameterIds::tubeMix), 77.0f);
            auto after = contentBelowPresets();

            for (auto* content : { &before, &after })
                for (const auto& written : { target, targetIsLead ? lead : target })
                    content->erase (written.getRelativePathFrom (presets));

            EXPECT_TRUE (after == before) << "a save wrote a file other than its target";

            EXPECT_EQ (editor().slotPresetNames[active()], "User/" + juce::String (c.name));
            EXPECT_EQ (displayText(), " " + juce::String (c.name) + " ");
        }
    }
}

namespace
{
// The question or message on top of an editor, or null.
KyvDialog::ConfirmContent* confirmOn (BrasswickZRXAudioProcessorEditor& editor)
{
    auto* host = dynamic_cast<KyvDialog::EmbeddedDialogHost*> (editor.activeDialogHost.getComponent());
    return host != nullptr ? dynamic_cast<KyvDialog::ConfirmContent*> (host->getContent()) : nullptr;
}

// Deletes the preset loaded in the editor through its own flow: the question, then "Delete".
void deleteThroughEditor (BrasswickZRXAudioProcessorEditor& editor, const juce::String& id)
{
    editor.loadPresetByName (id);
    editor.deletePresetAction();
    auto* question = confirmOn (editor);
    ASSERT_NE (question, nullptr);
    question->okButton.onClick();
    runMessageLoopFor (20);
}

juce::StringArray presetRowIds (BrasswickZRXAudioProcessorEditor& editor)
{
    juce::StringArray ids;

    for (const auto& row : editor.buildPresetMenuRows())
        if (row.kind == PresetMenuRow::preset)
            ids.add (row.id);

    return ids;
}

// Every file below a folder with its bytes.
std::map<juce::String, juce::MemoryBlock> folderContent (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> content;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        entry.getFile().loadFileAsData (content[entry.getFile().getRelativePathFrom (folder)]);

    return content;
}
} // namespace

// Undo, or a project recalled with the window open: the processor's slots change
// under the editor, which must then show them as a newly opened editor would.
TEST_F (EditorPresetsInWindow, AStateTheHostRestoresBringsItsSlotsNamesAndSoundsIntoTheEditor)
{
    writePreset (presets.getChildFile ("User/Other.kyv"), 45.0f);
    editor().loadPresetByName ("User/Mine");
    ASSERT_EQ (displayText(), " Mine ");

    // The state to restore, made by another instance: A "User/Other", B active with
    // "Factory/Bass Presence".
    juce::MemoryBlock state;
    {
        EditorFixture other;
        other.editor->loadPresetByName ("User/Other");
        other.editor->handleCommandMessage (switchSlotCommand);
        other.editor->loadPresetByName ("Factory/Bass Presence");
        other.processor.getStateInformation (state);
    }

    processor().setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return displayText() == " Bass Presence "; }))
        << "the display still shows" << displayText();

    EXPECT_FALSE (editor().slotAButton.isActive);
    EXPECT_TRUE (editor().slotBButton.isActive);
    EXPECT_EQ (editor().slotPresetNames[0], "User/Other");
    EXPECT_EQ (editor().slotPresetNames[1], "Factory/Bass Presence");

    // Delete and save act on what is shown.
    editor().deletePresetAction();
    expectMessage ("Delete Preset", "Factory presets cannot be deleted.");
    answer (true);
    EXPECT_TRUE (presets.getChildFile ("User/Mine.kyv").existsAsFile());

    // A plays its own preset under its own name.
    stopFlashes();
    click (editor().slotAButton);
    EXPECT_EQ (active(), 0);
    EXPECT_EQ (displayText(), " Other ");
    EXPECT_FLOAT_EQ (tubeMix(), 45.0f);
    EXPECT_FALSE (processor().slotDirty[0].load());
}

TEST_F (EditorPresetsInWindow, APresetTheStoreRefusesKeepsTheSlotAsItWasAndSaysSo)
{
    const auto edited = presets.getChildFile ("User/Edited.kyv");
    writePreset (edited, 66.0f);
    const auto whole = edited.loadFileAsString();

    struct Case
    {
        const char* what;
        juce::String content;
    };

    const Case cases[] {
        { "values that are all non-finite", "<ZRXParamsV3_RESET>\n  <PARAM id=\"bypassOn\" value=\"nan\"/>\n  <PARAM id=\"tubeMix\" value=\"-inf\"/>\n"
                                            "  <PARAM id=\"tonePost\" value=\"1e999\"/>\n</ZRXParamsV3_RESET>\n" },
        { "an empty file", {} },
        { "a truncated file", whole.substring (0, whole.length() / 2) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor().loadPresetByName ("Factory/Default");
        runMessageLoopUntil ([this]
                             { return ! editor().isParameterTrackingSuppressed(); });
        setParameter (ParameterIds::tubeMix, 0.3f);
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return displayText() == " Default * "; }));
        const auto baseline = processor().formatBaselineList (active());
        ASSERT_TRUE (edited.replaceWithText (c.content));

        click (editor().presetDisplayButton);
        auto* content = openMenuContent();
        ASSERT_NE (content, nullptr);
        pickInMenu (*content, "User/Edited");

        expectActiveSlot ("Factory/Default", " Default * ");
        EXPECT_TRUE (processor().slotDirty[(size_t) active()].load());
        EXPECT_EQ (processor().formatBaselineList (active()), baseline);
        EXPECT_FLOAT_EQ (tubeMix(), 30.0f);
        EXPECT_FALSE (presetMenuOpen());
        expectMessage ("Load Preset", "\"User/Edited\" could not be read. Nothing was loaded.");
        answer (true);

        // A save offers no name the sound never had.
        editor().savePresetAsAction();
        auto* nameDialog = dialog<KyvDialog::PresetNameContent>();
        ASSERT_NE (nameDialog, nullptr);
        EXPECT_EQ (nameDialog->textEditor.getText(), "My Preset");
        nameDialog->cancelButton.onClick();
        runMessageLoopFor (20);
        runMessageLoopFor (240); // past the menu's reopen block
    }
}

// Two instances side by side: what one saves and deletes, the other's menu and
// arrows follow; a preset gone since the menu opened is reported and nothing is lost.
TEST_F (EditorPresetsInWindow, TheMenuAndArrowsFollowWhatAnotherInstanceSavesAndDeletes)
{
    EditorFixture other; // driven through its own calls; the window is this editor's
    const auto fresh = presets.getChildFile ("User/Fresh.kyv");

    other.processor.parameters.getParameter (ParameterIds::tubeMix)->setValueNotifyingHost (0.61f);
    other.editor->savePresetAction ("Fresh");
    ASSERT_TRUE (fresh.existsAsFile());

    // The arrows first, so that no menu has read the folders for them.
    editor().loadPresetByName ("User/Foo");
    stopFlashes();
    click (editor().nextPresetButton);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Fresh");
    EXPECT_EQ (displayText(), " Fresh ");
    EXPECT_FLOAT_EQ (tubeMix(), 61.0f);
    EXPECT_TRUE (presetRowIds (editor()).contains ("User/Fresh"));

    deleteThroughEditor (*other.editor, "User/Fresh");
    ASSERT_FALSE (fresh.exists());

    editor().loadPresetByName ("User/Foo");
    click (editor().nextPresetButton);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Live/Stage") << "the arrows step past the deleted preset";
    click (editor().prevPresetButton);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Foo");
    EXPECT_FALSE (presetRowIds (editor()).contains ("User/Fresh"));

    // Saved again, listed in an open menu, then deleted before the pick.
    other.editor->savePresetAction ("Fresh");
    runMessageLoopUntil ([this]
                         { return ! editor().isParameterTrackingSuppressed(); });
    setParameter (ParameterIds::tubeMix, 0.2f);
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return displayText() == " Foo * "; }));
    runMessageLoopFor (240); // past the menu's reopen block
    click (editor().presetDisplayButton);
    auto* content = openMenuContent();
    ASSERT_NE (content, nullptr);
    ASSERT_TRUE (std::any_of (content->allRows.begin(), content->allRows.end(), [] (const PresetMenuRow& row)
                              { return row.id == "User/Fresh"; }));
    deleteThroughEditor (*other.editor, "User/Fresh");

    pickInMenu (*content, "User/Fresh");

    expectActiveSlot ("User/Foo", " Foo * ");
    EXPECT_FLOAT_EQ (tubeMix(), 20.0f);
    expectMessage ("Load Preset", "\"User/Fresh\" could not be found. Nothing was loaded.");
    answer (true);
}

// The save target stays "User/" + the typed name; the question names it so that it
// cannot pass for the loaded preset when it is another one.
TEST_F (EditorPresetsInWindow, TheOverwriteQuestionNamesAnotherPresetByItsPlaceInTheList)
{
    writePreset (presets.getChildFile ("User/Drums/Kick.kyv"), 14.0f);
    writePreset (presets.getChildFile ("User/Kick.kyv"), 15.0f);
    writePreset (presets.getChildFile ("User/Bass Presence.kyv"), 16.0f);

    struct Case
    {
        const char* loaded;
        const char* offered; // by the save dialog
        const char* typed;
        const char* named;
    };

    const Case cases[] {
        { "User/Drums/Kick", "Kick", "Kick", "User/Kick" },
        { "Foo", "Foo", "Foo", "User/Foo" },
        { "Factory/Bass Presence", "My Preset", "Bass Presence", "User/Bass Presence" },
        { "User/Mine", "Mine", "Mine", "Mine" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.loaded);
        editor().loadPresetByName (c.loaded);
        ASSERT_EQ (editor().slotPresetNames[active()], c.loaded);
        const auto loadedFile = fileForId (c.loaded);
        const auto target = presets.getChildFile ("User/" + juce::String (c.typed) + ".kyv");
        const auto loadedBefore = loadedFile.loadFileAsString();
        setParameter (ParameterIds::tubeMix, 0.8f);

        editor().savePresetAsAction();
        auto* nameDialog = dialog<KyvDialog::PresetNameContent>();
        ASSERT_NE (nameDialog, nullptr);
        EXPECT_EQ (nameDialog->textEditor.getText(), c.offered);
        nameDialog->textEditor.setText (c.typed, false);
        nameDialog->textEditor.onReturn();
        runMessageLoopFor (30);

        expectMessage ("Overwrite Preset", juce::String (c.named).quoted() + " already exists. Overwrite it?");
        answer (true);

        EXPECT_FLOAT_EQ (valueInFile (target, ParameterIds::tubeMix), 80.0f);

        if (loadedFile != target)
        {
            EXPECT_EQ (loadedFile.loadFileAsString(), loadedBefore) << "the loaded preset was replaced";
        }

        EXPECT_EQ (editor().slotPresetNames[active()], "User/" + juce::String (c.typed));
    }
}

// An earlier version's preset, once imported and deleted, stays deleted: not listed
// from the earlier folder, not imported by the next instance, and that folder is
// left as it was.
TEST_F (EditorPresetsInWindow, ADeletedImportStaysDeletedAndTheEarlierFolderIsUntouched)
{
    const auto earlierBefore = folderContent (legacy);

    for (const auto* id : { "User/Older", "Imported" })
    {
        SCOPED_TRACE (id);
        deleteThroughEditor (editor(), id);
        EXPECT_EQ (confirmOn (editor()), nullptr) << "the delete worked";
        EXPECT_FALSE (presets.getChildFile (juce::String (id) + ".kyv").exists());
        EXPECT_FALSE (presetRowIds (editor()).contains (id));
    }

    EditorFixture next;
    EXPECT_FALSE (presets.getChildFile ("User/Older.kyv").exists());
    EXPECT_FALSE (presets.getChildFile ("Imported.kyv").exists());

    for (auto* listing : { &editor(), next.editor.get() })
    {
        const auto ids = presetRowIds (*listing);
        EXPECT_FALSE (ids.contains ("User/Older"));
        EXPECT_FALSE (ids.contains ("Imported"));
        EXPECT_TRUE (ids.contains ("Legacy/Old")) << "a category that is never imported is still listed";
    }

    EXPECT_TRUE (folderContent (legacy) == earlierBefore) << "the earlier folder changed";
}

// Slot B, reset and never touched, stays clean whatever slot A did meanwhile, after
// a new editor and after a project reload alike.
TEST_F (EditorPresetsInWindow, AnUntouchedSlotStaysCleanWhenItBecomesActive)
{
    for (const auto reloadProject : { false, true })
    {
        SCOPED_TRACE (reloadProject ? "project reloaded" : "editor reopened");
        EditorFixture instance;
        ASSERT_TRUE (instance.editor->resetSlot (1));
        instance.processor.parameters.getParameter (ParameterIds::tubeMix)->setValueNotifyingHost (0.7f);
        instance.processor.parameters.getParameter (ParameterIds::inputGain)->setValueNotifyingHost (0.9f);

        std::unique_ptr<EditorFixture> reloaded;
        auto* shown = &instance;

        if (reloadProject)
        {
            juce::MemoryBlock project;
            instance.processor.getStateInformation (project);
            instance.closeEditor();
            reloaded = std::make_unique<EditorFixture>();
            reloaded->closeEditor();
            reloaded->processor.setStateInformation (project.getData(), (int) project.getSize());
            shown = reloaded.get();
        }

        auto& editor = shown->openEditor();
        showAsFocusedWindow (editor);
        const auto centre = editor.getLocalArea (&editor.slotBButton, editor.slotBButton.getLocalBounds()).getCentre().toFloat();
        sendMouse (editor, centre, juce::ModifierKeys::leftButtonModifier);
        sendMouse (editor, centre, {});
        runMessageLoopFor (30);

        ASSERT_FALSE (shown->processor.isStateA.load());
        EXPECT_FALSE (shown->processor.slotDirty[1].load());
        EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Default ");

        shown->openEditor();
        EXPECT_EQ (shown->editor->presetDisplayButton.getButtonText(), " Default ");
        juce::MemoryBlock saved;
        shown->processor.getStateInformation (saved);
        EXPECT_FALSE (shown->processor.slotDirty[1].load()) << "saved with the project as modified";
    }
}

// A preset that cannot be read is reported and passed: the next press in the same
// direction goes on beyond it, while the slot keeps its name, sound and mark.
TEST_F (EditorPresetsInWindow, TheArrowsGetPastAPresetThatCannotBeReadAndKeepTheSlotMeanwhile)
{
    DrivenClock clock;
    const auto readable = presets.getChildFile ("User/Foo.kyv").loadFileAsString();
    const auto bytesOf = [] (const juce::String& text)
    { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); };
    const char sideFileHeader[] = "\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        ";

    struct Case
    {
        const char* what;
        const char* id;
        juce::MemoryBlock content;
        const char* before;
        const char* shownBefore;
        const char* after;
        const char* shownAfter;
    };

    const Case cases[] {
        { "an empty file", "User/Kilo", {}, "User/Foo", " Foo * ", "User/Live/Stage", " Stage " },
        { "a file over 64 KiB",
          "User/Kilo",
          bytesOf (readable.replaceFirstOccurrenceOf ("</", juce::String::repeatedString (" ", 70000) + "</")),
          "User/Foo",
          " Foo * ",
          "User/Live/Stage",
          " Stage " },
        { "a side file another computer left", "User/._Foo", juce::MemoryBlock (sideFileHeader, sizeof (sideFileHeader) - 1), "Legacy/Old", " Old * ", "User/Foo", " Foo " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto unreadable = presets.getChildFile (juce::String (c.id) + ".kyv");
        // The framework deletes a file that is to be replaced with no bytes.
        ASSERT_TRUE (c.content.isEmpty() ? unreadable.create().wasOk() : unreadable.replaceWithData (c.content.getData(), c.content.getSize()));
        const auto before = valueInFile (fileForId (c.before), ParameterIds::tubeMix);
        const auto after = valueInFile (presets.getChildFile (juce::String (c.after) + ".kyv"), ParameterIds::tubeMix);
        const auto refused = juce::String (c.id).quoted() + " could not be read. Nothing was loaded.";

        editor().loadPresetByName (c.before);
        clock.advance (100); // past the load's own parameter changes
        setParameter (ParameterIds::tubeMix, 0.3f);
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return displayText() == c.shownBefore; }));
        const auto baseline = processor().formatBaselineList (active());

        // Next reaches it: reported, and the slot stays as it was.
        press (shiftRight);
        expectMessage ("Load Preset", refused);
        expectActiveSlot (c.before, c.shownBefore);
        EXPECT_FLOAT_EQ (tubeMix(), 30.0f);
        EXPECT_TRUE (processor().slotDirty[(size_t) active()].load());
        EXPECT_EQ (processor().formatBaselineList (active()), baseline);
        answer (true);

        // The next press goes past it.
        clock.advance (100);
        press (shiftRight);
        EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr) << "tried again";
        expectActiveSlot (c.after, c.shownAfter);
        EXPECT_FLOAT_EQ (tubeMix(), after);

        // And back: reported from this side too, then passed.
        clock.advance (100);
        click (editor().prevPresetButton);
        expectMessage ("Load Preset", refused);
        expectActiveSlot (c.after, c.shownAfter);
        answer (true);
        clock.advance (100);
        click (editor().prevPresetButton);
        EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr) << "tried again";
        EXPECT_EQ (editor().slotPresetNames[active()], c.before);
        EXPECT_FLOAT_EQ (tubeMix(), before);

        ASSERT_TRUE (unreadable.deleteFile());
        clock.advance (100);
    }
}

// Names with white space at an end list as files of their own: the row picked, the
// steps and Delete act on that row's own file, never on its trimmed namesake's.
TEST_F (EditorPresetsInWindow, APresetWithWhiteSpaceAtANameEndLoadsStepsAndDeletesItsOwnFile)
{
    DrivenClock clock;

    struct Case
    {
        const char* id;
        float tubeMix;
    };

    const Case cases[] {
        { "User/Keys", 77.0f },
        { "User/Keys ", 11.0f },
        { "User/Pad ", 24.0f },
        { "User/Bass\t", 25.0f },
        { " Top", 26.0f },
        { " Drums/Kick", 27.0f },
    };

    for (const auto& c : cases)
        writePreset (presets.getChildFile (juce::String (c.id) + ".kyv"), c.tubeMix);

    // Opens the menu with a click on the display and clicks the row that matches,
    // scrolled into view.
    const auto clickMenuRow = [this, &clock] (const std::function<bool (const PresetMenuRow&)>& matches)
    {
        clock.advance (300); // past the menu's reopen block
        click (editor().presetDisplayButton);
        auto* content = openMenuContent();
        ASSERT_NE (content, nullptr);
        const auto found = std::find_if (content->visibleRows.begin(), content->visibleRows.end(), matches);
        ASSERT_NE (found, content->visibleRows.end());
        const auto index = (int) std::distance (content->visibleRows.begin(), found);
        content->listBox.scrollToEnsureRowIsOnscreen (index);
        const auto centre = editor().getLocalArea (&content->listBox, content->listBox.getRowPosition (index, true)).getCentre().toFloat();
        sendMouse (editor(), centre, juce::ModifierKeys::leftButtonModifier);
        sendMouse (editor(), centre, {});
        runMessageLoopFor (30);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id).quoted());
        clickMenuRow ([&c] (const PresetMenuRow& row)
                      { return row.kind == PresetMenuRow::preset && row.id == c.id; });

        EXPECT_EQ (dialog<KyvDialog::ConfirmContent>(), nullptr);
        EXPECT_EQ (editor().slotPresetNames[active()], c.id);
        EXPECT_EQ (processorSlotName (active()), c.id);
        EXPECT_FLOAT_EQ (tubeMix(), c.tubeMix);

        juce::StringArray ticked;

        for (const auto& row : editor().buildPresetMenuRows())
            if (row.isCurrent)
                ticked.add (row.id);

        EXPECT_EQ (ticked, juce::StringArray (c.id));
    }

    // "User/Keys" and "User/Keys " stand side by side; the steps reach each one as itself.
    clickMenuRow ([] (const PresetMenuRow& row)
                  { return row.id == "User/Keys "; });
    clock.advance (100);
    press (shiftRight);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Live/Stage");
    clock.advance (100);
    press (shiftLeft);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Keys ");
    EXPECT_FLOAT_EQ (tubeMix(), 11.0f);
    clock.advance (100);
    press (shiftLeft);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Keys");
    EXPECT_FLOAT_EQ (tubeMix(), 77.0f);
    clock.advance (100);
    press (shiftRight);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Keys ");
    EXPECT_FLOAT_EQ (tubeMix(), 11.0f);

    // Saving as "Keys" replaces the other file, and the question says which.
    editor().savePresetAsAction();
    auto* nameDialog = dialog<KyvDialog::PresetNameContent>();
    ASSERT_NE (nameDialog, nullptr);
    nameDialog->textEditor.setText ("Keys", false);
    nameDialog->textEditor.onReturn();
    runMessageLoopFor (30);
    expectMessage ("Overwrite Preset", "\"User/Keys\" already exists. Overwrite it?");
    answer (false);

    // A loaded preset whose file another program renamed to its trimmed name is
    // not deleted under that name.
    clickMenuRow ([] (const PresetMenuRow& row)
                  { return row.id == "User/Pad "; });
    ASSERT_EQ (editor().slotPresetNames[active()], "User/Pad ");
    ASSERT_TRUE (presets.getChildFile ("User/Pad .kyv").moveFileTo (presets.getChildFile ("User/Pad.kyv")));
    clickMenuRow ([] (const PresetMenuRow& row)
                  { return row.kind == PresetMenuRow::deleteAction; });
    expectMessage ("Delete Preset", "Are you sure you want to permanently delete\n\"User/Pad \"?");
    answer (true);
    EXPECT_TRUE (presets.getChildFile ("User/Pad.kyv").existsAsFile());
    EXPECT_NE (dialog<KyvDialog::ConfirmContent>(), nullptr) << "nothing said that nothing was deleted";
    answer (true);
    clickMenuRow ([] (const PresetMenuRow& row)
                  { return row.id == "User/Keys "; });

    // A copy of the slot, pasted into the other one, names the same file.
    ASSERT_TRUE (editor().copySlotStateToClipboard (active()));
    ASSERT_TRUE (editor().pasteStateToSlot (1 - active()));
    EXPECT_EQ (processorSlotName (1 - active()), "User/Keys ");

    // Delete asks about the loaded one and removes its file alone, also once the
    // editor has been reopened on the slot.
    fixture->closeEditor();
    fixture->openEditor();
    SetUp();
    clickMenuRow ([] (const PresetMenuRow& row)
                  { return row.kind == PresetMenuRow::deleteAction; });
    expectMessage ("Delete Preset", "Are you sure you want to permanently delete\n\"User/Keys \"?");
    answer (true);
    EXPECT_FALSE (presets.getChildFile ("User/Keys .kyv").exists());
    EXPECT_FLOAT_EQ (valueInFile (presets.getChildFile ("User/Keys.kyv"), ParameterIds::tubeMix), 77.0f);
}

// A held Shift+Right: the repeats that came in while a step ran reach the editor
// together when it ends. They are dropped rather than stepped through one after
// another, so the steps stop with the key; the next repeat steps again.
TEST_F (EditorPresetsInWindow, RepeatsOfAHeldArrowThatWaitedForAStepAreDropped)
{
    DrivenClock clock;
    editor().loadPresetByName ("User/Foo");
    clock.advance (100);

    const auto keyRepeatMs = 33u; // the fastest auto-repeat of the common systems

    struct Burst
    {
        juce::KeyPress key;
        int presses;
        const char* loads;
    };

    const Burst bursts[] {
        { shiftRight, 1, "User/Live/Stage" },
        { shiftRight, 6, "User/Mine" },
        { shiftRight, 2, "User/Older" },
        { shiftLeft, 4, "User/Mine" },
    };

    for (const auto& burst : bursts)
    {
        SCOPED_TRACE (burst.loads);

        for (int i = 0; i < burst.presses; ++i)
            press (burst.key);

        EXPECT_EQ (editor().slotPresetNames[active()], burst.loads);
        EXPECT_EQ (processorSlotName (active()), burst.loads);
        clock.advance (keyRepeatMs);
    }

    // Released: nothing more waits, and nothing more steps.
    runMessageLoopFor (30);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Mine");
}

// A library in place long before it is read (its folders' times an hour back), as
// a user's is: what another program adds, renames or removes shows at the next
// step and menu all the same.
TEST_F (EditorPresetsInWindow, TheArrowsAndMenuFollowChangesToALibraryInPlaceLongBefore)
{
    ageFolders (presets);
    ageFolders (legacy);
    editor().loadPresetByName ("User/Live/Stage");
    ASSERT_TRUE (presetRowIds (editor()).contains ("User/Mine")); // every folder read

    writePreset (presets.getChildFile ("User/Live/Encore.kyv"), 46.0f);
    ASSERT_TRUE (presets.getChildFile ("User/Mine.kyv").moveFileTo (presets.getChildFile ("User/Yours.kyv")));
    ASSERT_TRUE (legacy.getChildFile ("Legacy/Old.kyv").deleteFile());

    click (editor().prevPresetButton);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Live/Encore");
    EXPECT_FLOAT_EQ (tubeMix(), 46.0f);

    const auto ids = presetRowIds (editor());
    EXPECT_TRUE (ids.contains ("User/Yours"));
    EXPECT_FALSE (ids.contains ("User/Mine"));
    EXPECT_FALSE (ids.contains ("Legacy/Old"));

    editor().loadPresetByName ("User/Older");
    click (editor().nextPresetButton);
    EXPECT_EQ (editor().slotPresetNames[active()], "User/Yours");
    EXPECT_FLOAT_EQ (tubeMix(), 11.0f);
}
