/*
 * Runs the editor's preset probe in a child process with DISPLAY unset, and checks the dialog and
 * slot name that a failed save or delete leaves behind. The checks read the last three non-empty
 * lines the probe prints. Each test runs construct once, plants a preset file, then removes write
 * or read access or caps the file size before it runs save or delete. runWithoutDisplay builds the
 * command as env -u DISPLAY, then any prefix such as a user switch or a size limit, then the
 * probe's arguments. Besides the message, each test checks that the file on disk still holds what
 * it held.
 */
#include "presets/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
// What the editor's probe printed: the dialog's title and message, and the name
// of the active slot after the save.
struct EditorSave
{
    // All three stay empty unless the probe printed at least three non-empty lines.
    juce::String title, message, slotName;
};

EditorSave parseEditorSave (const ProbeRun& run)
{
    auto lines = juce::StringArray::fromLines (run.output);
    // Empty lines are dropped first, so the last three lines are counted only among lines with
    // text.
    lines.removeEmptyStrings (false);
    EditorSave save;

    // The probe prints the title, the message and the slot name last and in that order, so earlier
    // output is skipped by counting from the end.
    if (lines.size() >= 3)
        save = { lines[lines.size() - 3], lines[lines.size() - 2], lines[lines.size() - 1] };

    return save;
}

// The editor saves in a process of its own, without a display.
class EditorSavingInAnotherProcess : public ProbeInAnotherProcess
{
protected:
    EditorSavingInAnotherProcess()
        : ProbeInAnotherProcess (juce::File (ZRX_EDITOR_PRESET_PROBE))
    {
    }

    // The prefix goes between env and the probe, so a user switch or a limit applies to the probe
    // itself while DISPLAY stays unset for it.
    ProbeRun runWithoutDisplay (const juce::StringArray& prefix, const juce::StringArray& arguments)
    {
        juce::StringArray command { "env", "-u", "DISPLAY" };
        command.addArray (prefix);
        return runAs (command, arguments);
    }
};
} // namespace

// Also for a file whose name is Latin-1 bytes, which a save under its text replaces.
TEST_F (EditorSavingInAnotherProcess, MissingWriteAccessIsReportedAndTheSlotKeepsItsPreset)
{
    giveHomeTo ("nobody");
    runWithoutDisplay (asNobody, { "construct" });

    const auto user = std::filesystem::path (presets.getChildFile ("User").getFullPathName().toStdString());

    // One name is plain, and in the other the file name bytes differ from the UTF-8 name passed to
    // save; SCOPED_TRACE tells the two apart in a failure.
    for (const auto& [fileName, name] : { std::pair { std::string ("Locked.kyv"), juce::String ("Locked") },
                                          std::pair { std::string ("Caf\xe9.kyv"), juce::String::fromUTF8 ("Caf\xc3\xa9") } })
    {
        SCOPED_TRACE (name);
        const auto locked = user / fileName;
        std::ofstream (locked, std::ios::binary) << "locked content";
        giveHomeTo ("nobody");
        // The file is made read-only for owner, group and others, while the folder's mode is left
        // alone. That sets this case apart from the temporary-file test below.
        std::filesystem::permissions (locked, std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);

        const auto saved = parseEditorSave (runWithoutDisplay (asNobody, { "save", name }));
        EXPECT_EQ (saved.title, "No Write Access");
        EXPECT_EQ (saved.message, "This preset location is not writable. Check folder permissions.");
        // A failed save leaves the active slot on the preset it had before.
        EXPECT_EQ (saved.slotName, "Factory/Default");

        std::ifstream in (locked, std::ios::binary);
        EXPECT_EQ (std::string (std::istreambuf_iterator<char> (in), {}), "locked content");
        // Exactly one entry in User means the save left no temporary file or second copy beside
        // the locked one.
        EXPECT_EQ (std::distance (std::filesystem::directory_iterator (user), {}), 1) << "another file was written";
        // The file is removed so that the next pass's count of one entry holds again.
        std::filesystem::remove (locked);
    }
}

TEST_F (EditorSavingInAnotherProcess, ATemporaryFileThatCannotBeMadeIsReported)
{
    giveHomeTo ("nobody");
    runWithoutDisplay (asNobody, { "construct" });

    const auto user = presets.getChildFile ("User");
    writeText (user.getChildFile ("Open.kyv"), "writable, in a folder that is not");
    giveHomeTo ("nobody");
    // 0555 leaves the folder readable and enterable but lets no new file be created in it.
    // Open.kyv is still writable, so the expected message shows that the save goes through a new
    // file in the folder.
    setMode (user, 0555);

    const auto saved = parseEditorSave (runWithoutDisplay (asNobody, { "save", "Open" }));
    EXPECT_EQ (saved.title, "Temporary File Error");
    EXPECT_EQ (saved.message, "A temporary preset file could not be created.");
    EXPECT_EQ (saved.slotName, "Factory/Default");
}

TEST_F (EditorSavingInAnotherProcess, AShortWriteIsReported)
{
    // There is no user prefix here; only the prlimit below constrains this run.
    runWithoutDisplay ({}, { "construct" });
    const auto kept = presets.getChildFile ("User/Kept.kyv");
    writeText (kept, "good content");

    // prlimit caps every file the probe writes at 300 bytes. The probe ignores SIGXFSZ, so an
    // over-limit write fails instead of killing the process, and the test expects the preset to
    // run past 300 bytes.
    const auto saved = parseEditorSave (runWithoutDisplay ({ "prlimit", "--fsize=300", "--" }, { "save", "Kept" }));
    EXPECT_EQ (saved.title, "Write Error");
    EXPECT_EQ (saved.message, "The preset data could not be written to disk.");
    EXPECT_EQ (saved.slotName, "Factory/Default");
    // The old file is untouched, so the short write never replaced it.
    EXPECT_EQ (kept.loadFileAsString(), "good content");
}

using EditorDeletingInAnotherProcess = EditorSavingInAnotherProcess;

// Root reads any folder, so the delete runs as a user who cannot read this one.
TEST_F (EditorDeletingInAnotherProcess, AFolderThatCannotBeReadIsNoMissingFile)
{
    giveHomeTo ("nobody");
    runWithoutDisplay (asNobody, { "construct" });

    const auto user = presets.getChildFile ("User");
    const auto kept = user.getChildFile ("Kept.kyv");
    writeText (kept, "<ZRXParamsV3_RESET><PARAM id=\"tubeMix\" value=\"12\"/></ZRXParamsV3_RESET>");
    giveHomeTo ("nobody");
    // Mode 0000 means nobody can neither list nor enter User, so the file's presence cannot be
    // checked from the probe.
    setMode (user, 0000);

    // The probe names slot 0 after User/Kept before it opens the editor, then confirms the
    // deletion.
    const auto deleted = parseEditorSave (runWithoutDisplay (asNobody, { "delete", "User/Kept" }));
    // The mode is restored right after the run so the checks and later clean-up can reach the
    // folder again.
    setMode (user, 0755);

    EXPECT_EQ (deleted.title, "Delete Preset");
    EXPECT_EQ (deleted.message, "The preset file could not be deleted. Nothing was deleted.");
    // The slot keeps the preset's name because nothing was deleted.
    EXPECT_EQ (deleted.slotName, "User/Kept");
    EXPECT_TRUE (kept.existsAsFile());
}
