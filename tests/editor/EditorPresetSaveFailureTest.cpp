#include "presets/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// What the editor's probe printed: the dialog's title and message, and the name
// of the active slot after the save.
struct EditorSave
{
    juce::String title, message, slotName;
};

EditorSave parseEditorSave (const ProbeRun& run)
{
    auto lines = juce::StringArray::fromLines (run.output);
    lines.removeEmptyStrings (false);
    EditorSave save;

    if (lines.size() >= 3)
        save = { lines[lines.size() - 3], lines[lines.size() - 2], lines[lines.size() - 1] };

    return save;
}

// Root may write anywhere; the editor saves as an unprivileged user, or under a
// file-size limit, in a process of its own without a display.
class EditorSavingInAnotherProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "switching to another user needs root";

        ASSERT_NE (base, juce::File());
        ASSERT_EQ (chmod (base.getFullPathName().toRawUTF8(), 0755), 0);
        ASSERT_TRUE (juce::File (ZRX_EDITOR_PRESET_PROBE).copyFileTo (probe));
        ASSERT_EQ (chmod (probe.getFullPathName().toRawUTF8(), 0755), 0);
        home.createDirectory();
    }

    void TearDown() override { base.deleteRecursively(); }

    void giveHomeTo (const char* user)
    {
        ASSERT_EQ (std::system (("chown -R " + juce::String (user) + ": " + home.getFullPathName().quoted()).toRawUTF8()), 0);
    }

    ProbeRun runAs (const juce::StringArray& prefix, const juce::StringArray& arguments)
    {
        juce::StringArray withoutDisplay { "env", "-u", "DISPLAY" };
        withoutDisplay.addArray (prefix);
        auto run = runPresetProbe (probe, home, withoutDisplay, arguments);
        EXPECT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 0u) << run.output;
        return run;
    }

    const juce::StringArray asNobody { "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--" };

    juce::File base = createUniqueTemporaryFolder ("zrx-editor-probe");
    juce::File probe = base.getChildFile ("zrx_editor_preset_probe");
    juce::File home = base.getChildFile ("home");
    juce::File presets = home.getChildFile (".config/KyvDSP/ZRX/Presets");
};
} // namespace

TEST_F (EditorSavingInAnotherProcess, MissingWriteAccessIsReportedAndTheSlotKeepsItsPreset)
{
    giveHomeTo ("nobody");
    runAs (asNobody, { "construct" });

    const auto user = presets.getChildFile ("User");
    const auto locked = user.getChildFile ("Locked.kyv");
    writeText (locked, "locked content");
    giveHomeTo ("nobody");
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);

    const auto saved = parseEditorSave (runAs (asNobody, { "save", "Locked" }));
    EXPECT_EQ (saved.title, "No Write Access");
    EXPECT_EQ (saved.message, "This preset location is not writable. Check folder permissions.");
    EXPECT_EQ (saved.slotName, "Factory/Default");
    EXPECT_EQ (locked.loadFileAsString(), "locked content");
}

TEST_F (EditorSavingInAnotherProcess, ATemporaryFileThatCannotBeMadeIsReported)
{
    giveHomeTo ("nobody");
    runAs (asNobody, { "construct" });

    const auto user = presets.getChildFile ("User");
    writeText (user.getChildFile ("Open.kyv"), "writable, in a folder that is not");
    giveHomeTo ("nobody");
    ASSERT_EQ (chmod (user.getFullPathName().toRawUTF8(), 0555), 0);

    const auto saved = parseEditorSave (runAs (asNobody, { "save", "Open" }));
    EXPECT_EQ (saved.title, "Temporary File Error");
    EXPECT_EQ (saved.message, "A temporary preset file could not be created.");
    EXPECT_EQ (saved.slotName, "Factory/Default");
}

TEST_F (EditorSavingInAnotherProcess, AShortWriteIsReported)
{
    runAs ({}, { "construct" });
    const auto kept = presets.getChildFile ("User/Kept.kyv");
    writeText (kept, "good content");

    const auto saved = parseEditorSave (runAs ({ "prlimit", "--fsize=300", "--" }, { "save", "Kept" }));
    EXPECT_EQ (saved.title, "Write Error");
    EXPECT_EQ (saved.message, "The preset data could not be written to disk.");
    EXPECT_EQ (saved.slotName, "Factory/Default");
    EXPECT_EQ (kept.loadFileAsString(), "good content");
}
