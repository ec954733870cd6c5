#include "GuiWindowSupport.h"
#include "editor/StateClipboard.h"
#include "editor/dialogs/ConfirmContent.h"
#include "editor/dialogs/EmbeddedDialogHost.h"
#include "editor/dialogs/KyvStateMenu.h"
#include "editor/dialogs/PresetCalloutContent.h"
#include "editor/dialogs/TextInputContent.h"
#include "editor/support/EditorTestSupport.h"
#include "engine/ParameterLayout.h"
#include "presets/FileNameText.h"
#include "presets/PresetPaths.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <vector>

// Preset files named by bytes that are no UTF-8, as archives made on other systems
// leave them, through everything the editor does with presets: each lists, loads,
// steps, saves, deletes, copies and reopens as itself, and never as a file whose
// name reads alike.
namespace
{
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

const std::string longTail (" and a tail of some forty bytes more");

struct BytePreset
{
    std::string name; // the bytes of its path below "User", without the extension
    juce::String shown; // what that path reads as
    float tubeMix; // what the preset sets, so that a load shows which file it read

    juce::String id() const { return "User/" + shown; }
    juce::String displayed() const { return " " + shown.fromLastOccurrenceOf ("/", false, false) + " "; }
};

// (A byte before a letter that a hex escape would take in is written in octal.)
// In pairs that read alike, or read alike to a decoder that takes any byte for
// part of a UTF-8 sequence.
const std::vector<BytePreset> bytePresets {
    { "Voil\xe0" + longTail, utf8 ("Voil\xc3\xa0") + longTail, 1.0f },
    { "\300A" + longTail, utf8 ("\xc3\200A") + longTail, 2.0f },
    { "\340A" + longTail, utf8 ("\xc3\240A") + longTail, 3.0f },
    { "\360A" + longTail, utf8 ("\xc3\260A") + longTail, 4.0f },
    { "Bass \x80 Sub", utf8 ("Bass \xe2\x82\xac Sub"), 5.0f },
    { "Bass \x80 Lead", utf8 ("Bass \xe2\x82\xac Lead"), 6.0f },
    { "Cr\212me", utf8 ("Cr\xc5\240me"), 7.0f },
    { "Vox\x8d", utf8 ("Vox\xc2\x8d"), 8.0f },
    { "Bass\xb2", utf8 ("Bass\xc2\xb2"), 9.0f },
    { "Bass2", "Bass2", 10.0f },
    { "Pad\xa0", utf8 ("Pad\xc2\xa0"), 11.0f },
    { "Pad", "Pad", 12.0f },
    { "x\xc1\x81", utf8 ("x\xc3\x81\xc2\x81"), 13.0f },
    { "xA", "xA", 14.0f },
    { "Dup\xed\xa0\x80", utf8 ("Dup\xc3\xad\xc2\xa0\xe2\x82\xac"), 15.0f },
    { "Dup\xf4\x90\x80\x80", utf8 ("Dup\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac"), 16.0f },
    { "Copy\xa9 2", utf8 ("Copy\xc2\xa9 2"), 17.0f },
    { "Caf\xe9", utf8 ("Caf\xc3\xa9"), 19.0f },
    { "Caf\xc3\xa9", utf8 ("Caf\xc3\xa9"), 20.0f }, // the UTF-8 twin of the one before
    { "Bank\xb2/Kick", utf8 ("Bank\xc2\xb2/Kick"), 21.0f },
    { "Bank2/Kick", "Bank2/Kick", 22.0f },
    { "\340A" + longTail + "/Snare", utf8 ("\xc3\240A") + longTail + "/Snare", 23.0f },
};

void writePreset (const std::filesystem::path& file, float tubeMix)
{
    std::filesystem::create_directories (file.parent_path());
    std::ofstream (file, std::ios::binary) << "<ZRXParamsV3_RESET>\n  <PARAM id=\"tubeMix\" value=\"" << tubeMix << "\"/>\n</ZRXParamsV3_RESET>\n";
}

// An editor over preset files that the test writes before the store's first start.
class EditorWithPresetFiles : public ::testing::Test
{
protected:
    EditorWithPresetFiles()
    {
        // The store installs the factory presets once in a process; a delete loads the default.
        const auto defaultPreset = home.presetsFolder().getChildFile ("Factory/Default.kyv");
        defaultPreset.getParentDirectory().createDirectory();
        PresetManager::installFactoryPresetFile ("Default.kyv", defaultPreset, true);
    }

    ~EditorWithPresetFiles() override
    {
        fixture.reset();
        runMessageLoopFor (5);
    }

    void start() { fixture = std::make_unique<EditorFixture>(); }

    BrasswickZRXAudioProcessorEditor& editor() { return *fixture->editor; }
    BrasswickZRXAudioProcessor& processor() { return fixture->processor; }
    float tubeMix() { return plainValue (processor(), ParameterIds::tubeMix); }
    int active() { return processor().getActiveSlot(); }

    void setTubeMix (float plain)
    {
        auto* parameter = processor().parameters.getParameter (ParameterIds::tubeMix);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    // The menu's row of a file, picked as a click picks it.
    void pickInMenu (const std::filesystem::path& file)
    {
        editor().showPresetMenu();
        auto* callout = editor().presetMenuCallout.getComponent();
        ASSERT_NE (callout, nullptr);
        auto* content = dynamic_cast<KyvDialog::PresetCalloutContent*> (callout->getChildComponent (0));
        ASSERT_NE (content, nullptr);

        const auto& rows = content->allRows;
        const auto row = std::find_if (rows.begin(), rows.end(), [&file] (const KyvDialog::PresetMenuRow& r)
                                       { return r.kind == KyvDialog::PresetMenuRow::preset && r.file == file; });
        ASSERT_NE (row, rows.end()) << FileNameText::textOf (file) << " has no row";

        const auto chosen = content->onPresetChosen;
        const auto dismiss = content->onDismiss;
        chosen (*row);
        dismiss();
        runMessageLoopFor (20);
    }

    // The menu's rows listed under an id.
    long countRowsOf (const juce::String& id)
    {
        const auto rows = editor().buildPresetMenuRows();
        return std::count_if (rows.begin(), rows.end(), [&id] (const KyvDialog::PresetMenuRow& row)
                              { return row.kind == KyvDialog::PresetMenuRow::preset && row.id == id; });
    }

    KyvDialog::ConfirmContent* dialogOn (BrasswickZRXAudioProcessorEditor& e)
    {
        auto* host = dynamic_cast<KyvDialog::EmbeddedDialogHost*> (e.activeDialogHost.getComponent());
        return host != nullptr ? dynamic_cast<KyvDialog::ConfirmContent*> (host->getContent()) : nullptr;
    }

    // Deletes the active slot's preset through the editor's question; the message
    // it then shows, if any.
    juce::String deleteThroughEditor (BrasswickZRXAudioProcessorEditor& e)
    {
        e.deletePresetAction();
        auto* question = dialogOn (e);

        if (question == nullptr)
            return "no question";

        if (! question->messageLabel.getText().startsWith ("Are you sure"))
            return "no question but " + question->messageLabel.getText();

        question->okButton.onClick();
        runMessageLoopFor (20);

        auto* message = dialogOn (e);

        if (message == nullptr)
            return {};

        const auto text = message->messageLabel.getText();
        message->okButton.onClick();
        runMessageLoopFor (10);
        return text;
    }

    // What the dialogs of a save said: the name offered, the overwrite question
    // (answered with Overwrite), and any message after it, as "title: text".
    struct SaveDialogs
    {
        juce::String offered, question, message;
    };

    // Saves the active slot through the editor's dialogs under the name they offer,
    // or under typed.
    SaveDialogs saveThroughEditor (BrasswickZRXAudioProcessorEditor& e, const juce::String& typed = {})
    {
        SaveDialogs said;
        e.savePresetAsAction();
        auto* host = dynamic_cast<KyvDialog::EmbeddedDialogHost*> (e.activeDialogHost.getComponent());
        auto* nameDialog = host != nullptr ? dynamic_cast<KyvDialog::PresetNameContent*> (host->getContent()) : nullptr;

        if (nameDialog == nullptr)
            return { {}, {}, "no name dialog" };

        said.offered = nameDialog->textEditor.getText();

        if (typed.isNotEmpty())
            nameDialog->textEditor.setText (typed, false);

        nameDialog->confirmButton.onClick();
        runMessageLoopFor (20);

        if (auto* question = dialogOn (e); question != nullptr && question->titleLabel.getText() == "Overwrite Preset")
        {
            said.question = question->messageLabel.getText();
            question->okButton.onClick();
            runMessageLoopFor (20);
        }

        if (auto* message = dialogOn (e))
        {
            said.message = message->titleLabel.getText() + ": " + message->messageLabel.getText();
            message->okButton.onClick();
            runMessageLoopFor (10);
        }

        return said;
    }

    // The project as the host saves it, reopened in a new instance.
    std::unique_ptr<EditorFixture> reopenProject()
    {
        juce::MemoryBlock project;
        processor().getStateInformation (project);

        auto reopened = std::make_unique<EditorFixture>();
        reopened->closeEditor();
        reopened->processor.setStateInformation (project.getData(), (int) project.getSize());
        reopened->openEditor();
        return reopened;
    }

    TemporaryHome home;
    std::filesystem::path user = PresetPaths::filesystemPathOf (home.presetsFolder().getChildFile ("User"));
    std::filesystem::path earlierUser = PresetPaths::filesystemPathOf (home.applicationDataFolder().getChildFile ("KyvDSP/KyvDSP ZRX/Presets/User"));
    std::unique_ptr<EditorFixture> fixture;
};

class EditorFileNameBytes : public EditorWithPresetFiles
{
protected:
    EditorFileNameBytes()
    {
        for (const auto& preset : bytePresets)
            writePreset (fileOf (preset), preset.tubeMix);

        start();
    }

    std::filesystem::path fileOf (const BytePreset& preset) const { return user / (preset.name + ".kyv"); }

    // Every preset file that is still there, as the bytes of its name.
    std::set<std::string> remainingNames() const
    {
        std::set<std::string> left;

        for (const auto& preset : bytePresets)
            if (std::filesystem::exists (fileOf (preset)))
                left.insert (preset.name);

        return left;
    }

    std::set<std::string> allNamesBut (const std::string& name) const
    {
        std::set<std::string> all;

        for (const auto& preset : bytePresets)
            if (preset.name != name)
                all.insert (preset.name);

        return all;
    }
};
} // namespace

// Each file is a row of its own under what its name reads as; picked, it loads its
// own values, names the slot after its own text, and marks its own row alone.
TEST_F (EditorFileNameBytes, EveryFileIsARowThatLoadsItself)
{
    for (const auto& preset : bytePresets)
    {
        SCOPED_TRACE (preset.shown);
        pickInMenu (fileOf (preset));

        EXPECT_FLOAT_EQ (tubeMix(), preset.tubeMix);
        EXPECT_EQ (processor().getSlotPresetName (active()), preset.id());
        EXPECT_EQ (editor().presetDisplayButton.getButtonText(), preset.displayed());

        const auto rows = editor().buildPresetMenuRows();
        const auto current = std::count_if (rows.begin(), rows.end(), [] (const KyvDialog::PresetMenuRow& row)
                                            { return row.isCurrent; });
        const auto own = std::find_if (rows.begin(), rows.end(), [&] (const KyvDialog::PresetMenuRow& row)
                                       { return row.file == fileOf (preset); });
        EXPECT_EQ (current, 1);
        ASSERT_NE (own, rows.end());
        EXPECT_TRUE (own->isCurrent);
    }
}

// The arrows walk the list file by file: from each preset, the next and the one
// before are the list's neighbours of its own file, twins included.
TEST_F (EditorFileNameBytes, TheArrowsStepFromEachFileToItsNeighbours)
{
    showAsFocusedWindow (editor());
    ASSERT_TRUE (editor().getPeer()->isFocused());

    editor().refreshPresetList();
    const auto list = editor().presetList;
    const auto count = list.size();

    for (const auto& preset : bytePresets)
    {
        SCOPED_TRACE (preset.shown);
        const auto at = (size_t) std::distance (list.begin(), std::find_if (list.begin(), list.end(), [&] (const PresetEntry& entry)
                                                                            { return entry.file == fileOf (preset); }));
        ASSERT_LT (at, count);

        for (const auto step : { 1, -1 })
        {
            pickInMenu (fileOf (preset));
            sendKey (editor(), juce::KeyPress (step > 0 ? juce::KeyPress::rightKey : juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0));
            runMessageLoopFor (10);

            const auto& next = list[(size_t) ((int) at + (int) count + step) % count];
            EXPECT_EQ (processor().getSlotPreset (active()).file, next.file) << "step " << step;
            EXPECT_EQ (processor().getSlotPresetName (active()), next.id);
        }
    }
}

// Delete removes the file the slot loaded, and only that file.
TEST_F (EditorFileNameBytes, DeleteRemovesTheLoadedFileAlone)
{
    for (const auto& preset : bytePresets)
    {
        SCOPED_TRACE (preset.shown);
        auto left = remainingNames();
        pickInMenu (fileOf (preset));
        ASSERT_FLOAT_EQ (tubeMix(), preset.tubeMix);

        EXPECT_EQ (deleteThroughEditor (editor()), juce::String());
        left.erase (preset.name);
        EXPECT_EQ (remainingNames(), left);
        EXPECT_EQ (processor().getSlotPresetName (active()), "Factory/Default");
    }
}

// A project stores each slot's name as the text it reads as; reopened, the name
// names the same file, or none when two files read as it, never another: Delete
// then removes that file or nothing, whatever namesakes the folder holds.
TEST_F (EditorFileNameBytes, AReopenedProjectNamesTheSameFileOrNone)
{
    // What a writer that took the bytes for other characters would have stored.
    for (const auto* namesake : { "Caf\t", "Pad ", "Copy) 2" })
        writePreset (user / (std::string (namesake) + ".kyv"), 99.0f);

    for (const auto& preset : bytePresets)
    {
        SCOPED_TRACE (preset.shown);
        pickInMenu (fileOf (preset));
        processor().switchToSlotB();
        pickInMenu (fileOf (preset));
        processor().switchToSlotA();

        juce::MemoryBlock project;
        processor().getStateInformation (project);

        const auto twins = std::count_if (bytePresets.begin(), bytePresets.end(), [&] (const BytePreset& other)
                                          { return other.shown == preset.shown; });
        const auto left = remainingNames();

        EditorFixture reopened;
        reopened.closeEditor();
        reopened.processor.setStateInformation (project.getData(), (int) project.getSize());
        auto& reopenedEditor = reopened.openEditor();

        for (const auto slot : { 0, 1 })
            EXPECT_EQ (reopened.processor.getSlotPresetName (slot), preset.id());

        const auto message = deleteThroughEditor (reopenedEditor);

        if (twins > 1)
        {
            EXPECT_EQ (message, "Two preset files have this name. Nothing was deleted.");
            EXPECT_EQ (remainingNames(), left);
        }
        else
        {
            EXPECT_EQ (message, juce::String());
            EXPECT_EQ (remainingNames(), allNamesBut (preset.name)) << "another file was deleted";
            writePreset (fileOf (preset), preset.tubeMix);
        }

        for (const auto* namesake : { "Caf\t", "Pad ", "Copy) 2" })
            EXPECT_TRUE (std::filesystem::exists (user / (std::string (namesake) + ".kyv"))) << namesake;
    }
}

// A slot copied to the other slot or through the clipboard keeps its name and its
// file: Delete in the copy removes that very file, not its twin, and a name of
// bytes that read otherwise is not taken for a lost preset.
TEST_F (EditorFileNameBytes, CopyAndPasteKeepTheSlotsOwnFile)
{
    for (const auto index : { 14, 17 }) // a lone surrogate's bytes; the Latin-1 twin of a UTF-8 name
    {
        const auto& preset = bytePresets[(size_t) index];
        SCOPED_TRACE (preset.shown);

        for (const auto* how : { "copy to B", "copy and paste" })
        {
            SCOPED_TRACE (how);
            processor().switchToSlotA();
            editor().initialiseSlotMirror (0);
            pickInMenu (fileOf (preset));

            // As the state menu's title row and its copy and paste do.
            if (juce::String (how) == "copy to B")
            {
                ASSERT_TRUE (processor().copySlot (0, 1));
                editor().refreshSlotMirror (1);
            }
            else
            {
                ASSERT_TRUE (editor().copySlotStateToClipboard (0));
                processor().resetSlotToDefaults (1);
                ASSERT_TRUE (editor().pasteStateToSlot (1));
            }

            EXPECT_EQ (processor().getSlotPresetName (1), preset.id());
            EXPECT_EQ (processor().getSlotPreset (1).file, fileOf (preset));

            processor().switchToSlotB();
            editor().initialiseSlotMirror (1);
            EXPECT_EQ (deleteThroughEditor (editor()), juce::String());
            EXPECT_EQ (remainingNames(), allNamesBut (preset.name));
            writePreset (fileOf (preset), preset.tubeMix);
        }
    }
}

// A preset that another program deleted is gone: Delete says so and deletes
// nothing, not a preset whose id the store's lookup would take the name for.
TEST_F (EditorFileNameBytes, DeleteOfAPresetDeletedElsewhereDeletesNothing)
{
    const auto presets = home.presetsFolder();
    writePreset (PresetPaths::filesystemPathOf (presets.getChildFile ("Warm.kyv")), 21.0f);
    writePreset (PresetPaths::filesystemPathOf (presets.getChildFile ("User/Warm.kyv")), 22.0f);
    pickInMenu (PresetPaths::filesystemPathOf (presets.getChildFile ("Warm.kyv")));
    ASSERT_EQ (processor().getSlotPresetName (active()), "Warm");

    ASSERT_TRUE (presets.getChildFile ("Warm.kyv").deleteFile());
    editor().refreshPresetList();

    EXPECT_EQ (deleteThroughEditor (editor()), "The preset file no longer exists. Nothing was deleted.");
    EXPECT_TRUE (presets.getChildFile ("User/Warm.kyv").existsAsFile());
}

namespace
{
struct NamedPreset
{
    std::string bytes; // its name's, below "User"
    juce::String shown; // what they read as
};

// Names that read otherwise than their bytes: Latin-1, Windows-1252, Mac Roman,
// bytes no encoding assigns, an overlong '/', and a trailing no-break space.
const std::vector<NamedPreset> namesOfOtherBytes {
    { "Caf\xe9", utf8 ("Caf\xc3\xa9") },
    { "Bass \x80 Sub", utf8 ("Bass \xe2\x82\xac Sub") },
    { "Caf\x8e", utf8 ("Caf\xc5\xbd") },
    { "Caf\xff", utf8 ("Caf\xc3\xbf") },
    { "Caf\xc0\xaf", utf8 ("Caf\xc3\x80\xc2\xaf") },
    { "Pad\xa0", utf8 ("Pad\xc2\xa0") },
};

// Names that read alike: one in an 8-bit encoding, one in UTF-8.
struct TwinNames
{
    std::string otherBytes, utf8Bytes;
    juce::String shown;
};

const std::vector<TwinNames> twinNames {
    { "Caf\xe9", "Caf\xc3\xa9", utf8 ("Caf\xc3\xa9") },
    { "Bass \x80 Sub", "Bass \xe2\x82\xac Sub", utf8 ("Bass \xe2\x82\xac Sub") },
};

std::vector<std::filesystem::path> presetFilesIn (const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;

    for (const auto& entry : std::filesystem::directory_iterator (folder))
        if (entry.is_regular_file())
            files.push_back (entry.path());

    std::sort (files.begin(), files.end());
    return files;
}
} // namespace

// Saved under the name it shows, a preset whose name is bytes that read otherwise
// is that preset's own file: the save asks before it replaces it, keeps the bytes
// of its name, and lists it as the one preset it was; a project reopens with it,
// and Delete removes it.
TEST_F (EditorWithPresetFiles, ASaveUnderTheNameAPresetShowsReplacesItsOwnFile)
{
    for (size_t i = 0; i < namesOfOtherBytes.size(); ++i)
        writePreset (user / (namesOfOtherBytes[i].bytes + ".kyv"), 11.0f + (float) i);

    start();
    const auto filesBefore = presetFilesIn (user);

    for (const auto& [bytes, shown] : namesOfOtherBytes)
    {
        SCOPED_TRACE (shown);
        const auto file = user / (bytes + ".kyv");
        pickInMenu (file);
        setTubeMix (66.0f);

        const auto said = saveThroughEditor (editor());
        EXPECT_EQ (said.offered, shown);
        EXPECT_EQ (said.question, shown.quoted() + " already exists. Overwrite it?");
        EXPECT_EQ (said.message, juce::String());

        EXPECT_EQ (presetFilesIn (user), filesBefore) << "a file was added";
        EXPECT_EQ (processor().getSlotPreset (active()).file, file);
        EXPECT_EQ (countRowsOf ("User/" + shown), 1);

        editor().loadPresetByName ("Factory/Default");
        pickInMenu (file);
        EXPECT_NEAR (tubeMix(), 66.0f, 0.01f) << "the file holds what was saved";

        const auto reopened = reopenProject();
        EXPECT_EQ (reopened->processor.getSlotPresetName (0), "User/" + shown);
        EXPECT_EQ (deleteThroughEditor (*reopened->editor), juce::String());
        EXPECT_FALSE (std::filesystem::exists (file));

        writePreset (file, 11.0f);
    }
}

// Only a save into the loaded preset's own folder replaces it. A factory preset, a
// preset in a sub-folder and one at the top saved under the name offered go to the
// user folder's file of that name; a typed name that a user preset of other bytes
// reads as is that preset, asked about by its place in the list.
TEST_F (EditorWithPresetFiles, OtherSavesGoToTheUserFolderUnderTheirName)
{
    const auto presets = PresetPaths::filesystemPathOf (home.presetsFolder());
    writePreset (user / "Bank\xb2/Kick.kyv", 21.0f);
    writePreset (presets / "Top\xe9.kyv", 22.0f);
    writePreset (user / "Caf\xe9.kyv", 23.0f);
    ASSERT_EQ (::mkfifo ((user / "Pipe.kyv").c_str(), 0644), 0);
    start();

    struct Case
    {
        std::filesystem::path loaded; // the default preset when empty
        juce::String typed; // the name offered when empty
        juce::String offered, question;
        std::filesystem::path written;
    };

    const Case cases[] {
        { {}, {}, "My Preset", {}, user / "My Preset.kyv" },
        { user / "Bank\xb2/Kick.kyv", {}, "Kick", {}, user / "Kick.kyv" },
        { presets / "Top\xe9.kyv", {}, utf8 ("Top\xc3\xa9"), {}, user / "Top\xc3\xa9.kyv" },
        { {}, utf8 ("Caf\xc3\xa9"), "My Preset", utf8 ("\"User/Caf\xc3\xa9\" already exists. Overwrite it?"), user / "Caf\xe9.kyv" },
        // Whatever the save would replace is asked about, a pipe too.
        { {}, "Pipe", "My Preset", "\"User/Pipe\" already exists. Overwrite it?", user / "Pipe.kyv" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (FileNameText::textOf (c.written));

        if (c.loaded.empty())
            editor().loadPresetByName ("Factory/Default");
        else
            pickInMenu (c.loaded);

        setTubeMix (44.0f);
        const auto before = presetFilesIn (user);
        const auto said = saveThroughEditor (editor(), c.typed);

        EXPECT_EQ (said.offered, c.offered);
        EXPECT_EQ (said.question, c.question);
        EXPECT_EQ (said.message, juce::String());
        EXPECT_EQ (processor().getSlotPreset (active()).file, c.written);
        EXPECT_NEAR (tubeMix(), 44.0f, 0.01f);

        auto expected = before;

        if (std::find (before.begin(), before.end(), c.written) == before.end())
            expected.push_back (c.written);

        std::sort (expected.begin(), expected.end());
        EXPECT_EQ (presetFilesIn (user), expected) << "another file was written";
    }

    for (const auto& [file, value] : { std::pair { user / "Bank\xb2/Kick.kyv", 21.0f }, std::pair { presets / "Top\xe9.kyv", 22.0f } })
    {
        pickInMenu (file);
        EXPECT_FLOAT_EQ (tubeMix(), value) << FileNameText::textOf (file) << " was written";
    }
}

// Two presets whose names read alike: a save under that name overwrites the loaded
// one alone, and asks about it by its short name. With neither of them loaded, no
// question could tell which is meant: nothing is saved.
TEST_F (EditorWithPresetFiles, ASaveUnderTheNameOfTwoPresetsReplacesTheLoadedOneOrNone)
{
    for (const auto& pair : twinNames)
    {
        writePreset (user / (pair.otherBytes + ".kyv"), 10.0f);
        writePreset (user / (pair.utf8Bytes + ".kyv"), 20.0f);
    }

    start();

    for (const auto& pair : twinNames)
    {
        SCOPED_TRACE (pair.shown);
        const auto other = user / (pair.otherBytes + ".kyv"), own = user / (pair.utf8Bytes + ".kyv");
        ASSERT_EQ (countRowsOf ("User/" + pair.shown), 2);

        for (const auto& loaded : { other, own })
        {
            pickInMenu (loaded);
            setTubeMix (77.0f);

            const auto said = saveThroughEditor (editor());
            EXPECT_EQ (said.question, pair.shown.quoted() + " already exists. Overwrite it?");
            EXPECT_EQ (said.message, juce::String());
            EXPECT_EQ (processor().getSlotPreset (active()).file, loaded);

            pickInMenu (loaded == other ? own : other);
            EXPECT_FLOAT_EQ (tubeMix(), loaded == other ? 20.0f : 10.0f) << "the other preset was replaced";
            pickInMenu (loaded);
            EXPECT_NEAR (tubeMix(), 77.0f, 0.01f);
            writePreset (loaded, loaded == other ? 10.0f : 20.0f);
        }

        editor().loadPresetByName ("Factory/Default");
        setTubeMix (55.0f);
        const auto said = saveThroughEditor (editor(), pair.shown);

        EXPECT_EQ (said.question, juce::String());
        EXPECT_EQ (said.message, "Save Preset: Two preset files have this name. Nothing was saved.");
        EXPECT_EQ (processor().getSlotPresetName (active()), "Factory/Default");

        for (const auto& [file, value] : { std::pair { other, 10.0f }, std::pair { own, 20.0f } })
        {
            pickInMenu (file);
            EXPECT_FLOAT_EQ (tubeMix(), value);
        }
    }
}

// Both come from the earlier folder, and the first start copies the one named by
// the text itself: the other is still listed from the earlier folder. Loaded, it
// is not what a save under its name would write, so nothing is saved; the copy is
// overwritten as itself.
TEST_F (EditorWithPresetFiles, ASaveFromAnEarlierPresetWhoseNameItsImportedTwinTookSavesNothing)
{
    for (const auto& pair : twinNames)
    {
        writePreset (earlierUser / (pair.otherBytes + ".kyv"), 10.0f);
        writePreset (earlierUser / (pair.utf8Bytes + ".kyv"), 20.0f);
    }

    start();

    for (const auto& pair : twinNames)
    {
        SCOPED_TRACE (pair.shown);
        const auto earlier = earlierUser / (pair.otherBytes + ".kyv"), copy = user / (pair.utf8Bytes + ".kyv");
        ASSERT_TRUE (std::filesystem::exists (copy));
        ASSERT_EQ (countRowsOf ("User/" + pair.shown), 2);

        pickInMenu (earlier);
        setTubeMix (77.0f);
        auto said = saveThroughEditor (editor());

        EXPECT_EQ (said.question, juce::String());
        EXPECT_EQ (said.message, "Save Preset: Two preset files have this name. Nothing was saved.");
        EXPECT_EQ (processor().getSlotPreset (active()).file, earlier);

        pickInMenu (copy);
        EXPECT_FLOAT_EQ (tubeMix(), 20.0f) << "the copy was replaced";
        setTubeMix (78.0f);
        said = saveThroughEditor (editor());

        EXPECT_EQ (said.question, pair.shown.quoted() + " already exists. Overwrite it?");
        EXPECT_EQ (said.message, juce::String());
        pickInMenu (earlier);
        EXPECT_FLOAT_EQ (tubeMix(), 10.0f);
        pickInMenu (copy);
        EXPECT_NEAR (tubeMix(), 78.0f, 0.01f);
    }
}

namespace
{
// Clicks a row of a slot's A/B menu, as the user does after a right-click.
void clickStateMenuRow (BrasswickZRXAudioProcessorEditor& editor, int slot, BarButton KyvDialog::KyvStateMenu::*row)
{
    editor.showStateMenu (slot, slot == 0 ? editor.slotAButton : editor.slotBButton);
    auto* callout = editor.stateMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    auto* menu = dynamic_cast<KyvDialog::KyvStateMenu*> (callout->getChildComponent (0));
    ASSERT_NE (menu, nullptr);
    (menu->*row).triggerClick();
    runMessageLoopFor (20);
}
} // namespace

// A preset in one of two folders whose names read alike, the second made by the
// first start's import of an earlier preset: after a project reopen its name finds
// it through the folder that holds it, so a copy to the other slot or into another
// instance keeps the preset. When both folders hold a file of that name, the name
// names neither, and yet stays the copy's name.
TEST_F (EditorWithPresetFiles, ACopyAfterAReopenKeepsAPresetInOneOfTwoFoldersThatReadAlike)
{
    const auto creme = user / "Caf\xe9/Cr\xe8me.kyv", twin = user / "Caf\xc3\xa9/Cr\xe8me.kyv";
    const auto id = utf8 ("User/Caf\xc3\xa9/Cr\xc3\xa8me");
    writePreset (earlierUser / "Caf\xe9/Nouveau.kyv", 5.0f);
    writePreset (creme, 32.0f);
    start();
    ASSERT_TRUE (std::filesystem::exists (user / "Caf\xc3\xa9/Nouveau.kyv")) << "the import made the folder of the same text";

    for (const auto bothHoldIt : { false, true })
    {
        SCOPED_TRACE (bothHoldIt ? "both folders hold the name" : "one folder holds it");

        if (bothHoldIt)
            writePreset (twin, 33.0f);

        pickInMenu (creme);
        ASSERT_FLOAT_EQ (tubeMix(), 32.0f);

        const auto reopened = reopenProject();
        EditorFixture another;

        for (auto* copied : { reopened.get(), &another })
        {
            SCOPED_TRACE (copied == &another ? "copy and paste into another instance" : "copy A to B");

            if (copied == &another)
            {
                clickStateMenuRow (*reopened->editor, 0, &KyvDialog::KyvStateMenu::copyStateButton);
                clickStateMenuRow (*another.editor, 1, &KyvDialog::KyvStateMenu::pasteStateButton);
            }
            else
            {
                clickStateMenuRow (*reopened->editor, 0, &KyvDialog::KyvStateMenu::titleButton);
            }

            auto& processor = copied->processor;
            EXPECT_EQ (processor.getSlotPresetName (1), id);
            EXPECT_EQ (processor.getSlotPreset (1).file, bothHoldIt ? std::filesystem::path() : creme);

            copied->editor->buttonClicked (&copied->editor->slotBButton);
            EXPECT_EQ (copied->editor->presetDisplayButton.getButtonText(), utf8 (" Cr\xc3\xa8me "));
            EXPECT_FLOAT_EQ (plainValue (processor, ParameterIds::tubeMix), 32.0f);
        }

        if (bothHoldIt)
        {
            EXPECT_EQ (deleteThroughEditor (*another.editor), "Two preset files have this name. Nothing was deleted.");
            EXPECT_TRUE (std::filesystem::exists (creme) && std::filesystem::exists (twin));
        }
        else
        {
            EXPECT_EQ (deleteThroughEditor (*another.editor), juce::String());
            EXPECT_FALSE (std::filesystem::exists (creme));
            writePreset (creme, 32.0f);
        }
    }
}
