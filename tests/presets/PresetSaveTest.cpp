/*
 * Exercises PresetManager::saveUserPreset and its file lookups against a temporary home folder.
 * The PresetSaving fixture builds a store over a ParameterHost's parameters. save reports the id
 * and file through out-parameters, and expectResult pairs a failing code and message with both
 * outputs left empty. Tests cover the written text, round trips, dropping state the plug-in does
 * not own, name cleaning and cutting, and folders or targets that cannot be used. Cases needing
 * another user, file modes or a file-size limit run a probe program in a child process, which
 * prints a code on its first line and a message on its second.
 */
#include "ParameterHost.h"
#include "PresetTestSupport.h"
#include "presets/PresetFileText.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Members are built in declaration order, so home and host exist before store takes
// host.parameters and folders inside home.
class PresetSaving : public ::testing::Test
{
protected:
    TemporaryHome home;
    ParameterHost host;
    PresetManager store { host.parameters, "ZRX", home.applicationDataFolder(), home.folder().getChildFile ("common") };
    // Out-parameters of every save in a test; each call overwrites them, and expectResult relies
    // on a failed save leaving them empty.
    juce::String savedId;
    juce::File savedFile;

    PresetSaveResult save (const juce::String& name) { return store.saveUserPreset (name, savedId, savedFile); }

    void expectResult (const PresetSaveResult& result, int code, const juce::String& message) const
    {
        EXPECT_EQ (result.code, code);
        EXPECT_EQ (result.message, message);
        EXPECT_TRUE (savedId.isEmpty());
        EXPECT_EQ (savedFile, juce::File());
    }

    // Paths are relative to the User folder, so a stray temporary file would show up in any check
    // against a fixed list.
    juce::StringArray userFolderContent() const { return relativeFilesBelow (store.presetsFolder.getChildFile ("User")); }
};

struct ProbeSave
{
    // Starts at -1, a value no check here expects, so an unparsed probe run fails the code
    // comparisons.
    int code = -1;
    juce::String message;
};

ProbeSave parseProbeSave (const ProbeRun& run)
{
    const auto lines = juce::StringArray::fromLines (run.output);
    // Missing lines read as empty strings from juce::StringArray, so a silent probe gives code 0
    // and an empty message rather than a crash.
    return { lines[0].getIntValue(), lines[1] };
}
} // namespace

TEST_F (PresetSaving, WritesTheStateAsAPresetFile)
{
    // A property set on the state tree, used below to check that tree properties do not leak into
    // the file.
    host.parameters.state.setProperty ("isStateA", false, nullptr);

    // Surrounding spaces, the ':' and '?', and the typed ".kyv" must all be cleaned away, leaving
    // "My Preset".
    const auto result = save (" My:Preset?.kyv ");

    EXPECT_EQ (result.code, PresetSaveStatus::ok);
    EXPECT_TRUE (result.message.isEmpty());
    EXPECT_EQ (savedId, "User/My Preset");
    EXPECT_EQ (savedFile, store.presetsFolder.getChildFile ("User/My Preset.kyv"));

    const auto text = savedFile.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\">\r\n"));
    EXPECT_TRUE (text.contains ("  <PARAM id=\"bypassOn\" value=\"0.0\"/>\r\n"));
    EXPECT_TRUE (text.endsWith ("</ZRXParamsV3_RESET>\r\n"));
    EXPECT_FALSE (text.contains ("isStateA"));
    // Once every CRLF is removed no bare '\n' remains, so each line of the file ends in CRLF.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
    EXPECT_EQ (userFolderContent(), juce::StringArray { "My Preset.kyv" });
}

TEST_F (PresetSaving, SavedPresetLoadsBackAndOverwrites)
{
    // tubeMix is checked within a tolerance after loading, tonePost exactly.
    host.setValue ("tubeMix", 42.0f);
    host.setValue ("tonePost", 1.0f);
    ASSERT_EQ (save ("Round Trip").code, PresetSaveStatus::ok);

    host.setValue ("tubeMix", 10.0f);
    host.setValue ("tonePost", 0.0f);
    store.loadPresetFile (savedFile);
    EXPECT_NEAR (host.valueOf ("tubeMix"), 42.0f, 1.0e-4f);
    EXPECT_EQ (host.valueOf ("tonePost"), 1.0f);

    host.setValue ("tubeMix", 12.0f);
    // Saving the same name again replaces the earlier file; its text now carries the new tubeMix
    // value.
    ASSERT_EQ (save ("Round Trip").code, PresetSaveStatus::ok);
    EXPECT_TRUE (savedFile.loadFileAsString().contains ("value=\"12.0\""));
}

// A loaded file can bring into the state what the plug-in never writes. Written
// whole, these states would be files the reader refuses (279 attributes; 20,000
// references in 120 KB), so no such text passes for a preset; a save writes the
// plug-in's own parameters and marker only, and the preset loads again.
TEST_F (PresetSaving, WritesOnlyTheOwnParametersSoEverySavedPresetLoadsAgain)
{
    juce::String unknownEntries;

    // 127 entries with ids the plug-in does not know, each with a distinct value.
    for (int i = 0; i < 127; ++i)
        unknownEntries << "<PARAM id=\"unknown" << i << "\" value=\"" << i << "\"/>";

    // One character repeated 20,000 times as an attribute on the root element.
    const auto note = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 20000); // 40 KB of UTF-8

    const std::pair<const char*, juce::String> cases[] {
        { "127 unknown entries", "<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\">" + unknownEntries + "</ZRXParamsV3_RESET>" },
        { "a 40 KB note", "<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\" note=\"" + note + "\"><PARAM id=\"gainIn\" value=\"3\"/></ZRXParamsV3_RESET>" },
    };

    const std::set<juce::String> ownIds { "bypassOn", "inputGain", "outputGain", "trafoOn", "outLowCutFreq", "outHighCutFreq", "globalMix", "clipMode", "tonePost", "toneTilt", "tubeMix", "tapeMix" };
    const auto loaded = store.presetsFolder.getChildFile ("User/Loaded.kyv");

    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        writeText (loaded, text);
        ASSERT_TRUE (store.loadPresetFile (loaded));
        // After loading, the state as a whole no longer writes as a preset, so a successful save
        // cannot be that state written out.
        EXPECT_FALSE (PresetFileText::write (host.parameters.copyState()).has_value());

        host.setValue ("tubeMix", 42.0f);
        const auto result = save ("Resaved");
        ASSERT_EQ (result.code, PresetSaveStatus::ok) << result.message;

        const auto written = juce::parseXML (savedFile);
        ASSERT_NE (written, nullptr);
        // The root keeps only the marker attribute, so the note is gone as well.
        EXPECT_EQ (written->getNumAttributes(), 1);
        EXPECT_EQ (written->getStringAttribute ("filterOffSentinelsVersion"), "1");
        std::set<juce::String> writtenIds;

        for (auto* param : written->getChildIterator())
            writtenIds.insert (param->getStringAttribute ("id"));

        EXPECT_EQ (writtenIds, ownIds);
        // Twelve children against twelve distinct ids rules out duplicates as well as strays.
        EXPECT_EQ (written->getNumChildElements(), 12);

        host.setValue ("tubeMix", 10.0f);
        EXPECT_TRUE (store.loadPresetFile (savedFile));
        EXPECT_NEAR (host.valueOf ("tubeMix"), 42.0f, 1.0e-4f);
    }
}

TEST_F (PresetSaving, RefusesUnusableNames)
{
    // Both names are refused with the empty-name message, and nothing reaches the User folder.
    expectResult (save ("..."), PresetSaveStatus::invalidName, "Preset name cannot be empty.");
    expectResult (save ("con"), PresetSaveStatus::invalidName, "Preset name cannot be empty.");
    EXPECT_TRUE (userFolderContent().isEmpty());
}

TEST_F (PresetSaving, NamesWithTwoDotsInsideSaveAndLoadBack)
{
    // Dots inside or at the start of a name survive in both the id and the file name, and
    // resolvePresetFile maps the id back to that file.
    for (const auto* name : { "Verse..Chorus", "Wow.. Nice", "..Intro" })
    {
        SCOPED_TRACE (name);
        host.setValue ("tubeMix", 42.0f);
        const auto result = save (name);
        ASSERT_EQ (result.code, PresetSaveStatus::ok) << result.message;
        EXPECT_EQ (savedId, "User/" + juce::String (name));
        EXPECT_EQ (savedFile, store.presetsFolder.getChildFile ("User/" + juce::String (name) + ".kyv"));

        host.setValue ("tubeMix", 10.0f);
        ASSERT_EQ (store.resolvePresetFile (savedId), savedFile);
        store.loadPresetFile (store.resolvePresetFile (savedId));
        EXPECT_NEAR (host.valueOf ("tubeMix"), 42.0f, 1.0e-4f);
    }
}

TEST_F (PresetSaving, SavesTheLongestNamesWhoseFileNameFits)
{
    // 62 characters of four bytes each: the file name takes 252 of the 255 bytes
    // a name may have, which leaves no room for a longer temporary name. 63 or 64
    // of them are cut to those 62, whose file the save writes.
    juce::String longName;

    // Code points from 0x1F600 up lie above 0xFFFF, so each takes four bytes in UTF-8.
    for (int i = 0; i < 64; ++i)
        longName += juce::String::charToString ((juce::juce_wchar) (0x1F600 + i));

    const auto cut = longName.substring (0, 62);
    const std::pair<juce::String, juce::String> cases[] {
        { cut, cut },
        { longName.substring (0, 63), cut },
        { longName, cut },
        { juce::String::repeatedString ("n", 64), juce::String::repeatedString ("n", 64) },
    };

    for (const auto& [typed, name] : cases)
    {
        const auto result = save (typed);
        EXPECT_EQ (result.code, PresetSaveStatus::ok) << result.message;
        EXPECT_EQ (savedId, "User/" + name);
        EXPECT_EQ (savedFile, store.presetsFolder.getChildFile ("User/" + name + ".kyv"));
        EXPECT_TRUE (savedFile.existsAsFile());
    }

    // The three emoji cases all land on one cut name and overwrite one file; the 64-letter name,
    // 68 bytes with ".kyv", fits whole. That makes two files.
    EXPECT_EQ (userFolderContent().size(), 2);
}

TEST_F (PresetSaving, ReportsAFolderThatCannotBeMade)
{
    const auto userFolder = store.presetsFolder.getChildFile ("User");
    userFolder.deleteRecursively();
    // A plain file where the User folder belongs makes creating the folder fail.
    writeText (userFolder, "a file where the folder should be");

    expectResult (save ("Anything"), PresetSaveStatus::folderError, "Failed to create preset parent directory.");
}

TEST_F (PresetSaving, ReportsATargetThatCannotBeReplaced)
{
    const auto blocked = store.presetsFolder.getChildFile ("User/Blocked.kyv");
    // A folder at the target path, which the save cannot replace.
    writeText (blocked.getChildFile ("inside.txt"), "keep");

    expectResult (save ("Blocked"), PresetSaveStatus::commitError, "Failed to replace preset target with temporary file.");
    EXPECT_EQ (blocked.getChildFile ("inside.txt").loadFileAsString(), "keep");
    // Only the folder's own content remains, so the failed save left no temporary file in User.
    EXPECT_EQ (userFolderContent(), juce::StringArray { "Blocked.kyv/inside.txt" });
}

TEST (PresetStoreWithoutDataFolder, LeavesTheDiskAlone)
{
    TemporaryHome home;
    ParameterHost host;
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    // Records whether that root-level folder already existed, so the check below holds on any
    // machine.
    const auto hadRootFolder = juce::File ("/KyvDSP").exists();

    PresetManager store (host.parameters, "ZRX", juce::File(), juce::File());
    juce::String savedId;
    juce::File savedFile;

    // With no data folder, every lookup gives an empty File and the save fails before touching the
    // disk. The checks cover the root, the working folder and the temporary home.
    EXPECT_EQ (store.presetsFolder, juce::File());
    EXPECT_EQ (store.saveUserPreset ("Anything", savedId, savedFile).code, PresetSaveStatus::folderError);
    EXPECT_EQ (store.resolvePresetFile ("Factory/Default"), juce::File());
    EXPECT_EQ (store.resolvePresetFile ("Default"), juce::File());
    EXPECT_EQ (store.fileForPresetId ("User/Anything"), juce::File());
    EXPECT_EQ (store.getUserPresetFile ("Anything"), juce::File());
    EXPECT_EQ (juce::File ("/KyvDSP").exists(), hadRootFolder);
    EXPECT_FALSE (workingFolder.getChildFile ("KyvDSP").exists());
    EXPECT_TRUE (relativeFilesBelow (home.folder()).isEmpty());
}

class PresetSavingInAnotherProcess : public ProbeInAnotherProcess
{
protected:
    PresetSavingInAnotherProcess()
        : ProbeInAnotherProcess (presetProbeExecutable())
    {
    }
};

TEST_F (PresetSavingInAnotherProcess, ReportsMissingWriteAccess)
{
    // The first run as the other user builds the preset folders it will own.
    giveHomeTo ("nobody");
    runAs (asNobody, { "construct" });

    const auto user = presets.getChildFile ("User");
    const auto locked = user.getChildFile ("Locked.kyv");
    writeText (locked, "locked content");
    giveHomeTo ("nobody");
    // The target is read-only for everyone; the save must report no write access and leave its
    // content alone.
    setMode (locked, 0444);

    auto saved = parseProbeSave (runAs (asNobody, { "save", "Locked" }));
    EXPECT_EQ (saved.code, PresetSaveStatus::noWriteAccess);
    EXPECT_EQ (saved.message, "Write access denied for preset target.");
    EXPECT_EQ (locked.loadFileAsString(), "locked content");

    // With the User folder read-only, a brand-new name is refused the same way and nothing is
    // added.
    setMode (user, 0555);
    saved = parseProbeSave (runAs (asNobody, { "save", "New One" }));
    EXPECT_EQ (saved.code, PresetSaveStatus::noWriteAccess);
    EXPECT_EQ (saved.message, "Write access denied for preset target.");
    EXPECT_EQ (relativeFilesBelow (user), juce::StringArray { "Locked.kyv" });
}

TEST_F (PresetSavingInAnotherProcess, ReportsATemporaryFileThatCannotBeCreated)
{
    giveHomeTo ("nobody");
    runAs (asNobody, { "construct" });

    const auto user = presets.getChildFile ("User");
    // The target is writable, so the write-access check passes; only the read-only folder stops
    // the temporary file.
    const auto open = user.getChildFile ("Open.kyv");
    writeText (open, "writable, in a folder that is not");
    giveHomeTo ("nobody");
    setMode (user, 0555);

    const auto saved = parseProbeSave (runAs (asNobody, { "save", "Open" }));
    EXPECT_EQ (saved.code, PresetSaveStatus::temporaryFileError);
    EXPECT_EQ (saved.message, "Failed to open temporary preset file.");
    EXPECT_EQ (open.loadFileAsString(), "writable, in a folder that is not");
}

TEST_F (PresetSavingInAnotherProcess, ShortLegacyImportLeavesNothingAndIsRetried)
{
    runAs ({}, { "construct" });

    // A legacy preset longer than the file-size limit lets through.
    const auto legacy = home.getChildFile (".config/KyvDSP/KyvDSP ZRX/Presets");
    // The factory Default padded with a comment of 180 repeats of "notes ", to exceed the 1600
    // bytes asserted below.
    const auto content = factoryPresetSource ("Default.kyv").loadFileAsString() + "<!-- " + juce::String::repeatedString ("notes ", 180) + "-->\r\n";
    ASSERT_GT (content.getNumBytesAsUTF8(), 1600u);
    writeText (legacy.getChildFile ("Imported.kyv"), content);
    writeText (legacy.getChildFile ("User/Deep/Kept.kyv"), content);

    // prlimit caps the child's file size at 700 bytes, so both legacy copies come up short.
    runAs ({ "prlimit", "--fsize=700", "--" }, { "construct" });

    // No partial import stays behind, the User folder stays empty, and all 19 factory presets are
    // still present.
    EXPECT_FALSE (presets.getChildFile ("Imported.kyv").exists());
    EXPECT_FALSE (presets.getChildFile ("User/Deep/Kept.kyv").exists());
    EXPECT_TRUE (relativeFilesBelow (presets.getChildFile ("User")).isEmpty());
    EXPECT_EQ (relativeFilesBelow (presets.getChildFile ("Factory")).size(), 19);

    // A run without the limit imports both files whole, so a short import is retried rather than
    // recorded as done.
    runAs ({}, { "construct" });

    EXPECT_EQ (presets.getChildFile ("Imported.kyv").loadFileAsString(), content);
    EXPECT_EQ (presets.getChildFile ("User/Deep/Kept.kyv").loadFileAsString(), content);
}

TEST_F (PresetSavingInAnotherProcess, ShortWriteFailsAndKeepsEveryFile)
{
    runAs ({}, { "construct" });

    const auto defaultPreset = presets.getChildFile ("Factory/Default.kyv");
    const auto kept = presets.getChildFile ("User/Kept.kyv");
    writeText (defaultPreset, "edited default");
    writeText (kept, "good content");

    // The first store of the process rewrites Default.kyv, and the save writes more
    // than the limit allows: both writes come up short.
    const auto saved = parseProbeSave (runAs ({ "prlimit", "--fsize=300", "--" }, { "save", "Kept" }));

    // The save fails while writing the temporary file; the target, the edited Default and the User
    // folder listing are all unchanged, and no temporary file is left.
    EXPECT_EQ (saved.code, PresetSaveStatus::writeError);
    EXPECT_EQ (saved.message, "Failed while writing temporary preset file.");
    EXPECT_EQ (kept.loadFileAsString(), "good content");
    EXPECT_EQ (defaultPreset.loadFileAsString(), "edited default");
    EXPECT_EQ (relativeFilesBelow (presets.getChildFile ("User")), juce::StringArray { "Kept.kyv" });
    EXPECT_EQ (relativeFilesBelow (presets.getChildFile ("Factory")).size(), 19);
}
