#include "PresetTestSupport.h"
#include "presets/FileNameText.h"
#include "presets/PresetFolderCache.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A library of presets in folders of several depths, next to a file of another kind.
class PresetFolderCacheTest : public ::testing::Test
{
protected:
    PresetFolderCacheTest()
    {
        for (const auto* name : { "A.kyv", "Deep/1/2/B.kyv", "Deep/1/2/C.kyv", "Other/D.kyv", "notes.txt" })
            writeText (user.getChildFile (name), "<ZRXParamsV3_RESET/>");
    }

    juce::StringArray listed (const std::vector<PresetFile>& files) const
    {
        juce::StringArray names;

        for (const auto& file : files)
            names.add (FileNameText::textOf (file.path()).fromFirstOccurrenceOf ("/User/", false, false));

        return names;
    }

    TemporaryHome home;
    juce::File user = home.folder().getChildFile ("User");
};
} // namespace

// Whatever another program does to a library that was in place long before, the
// next scan lists what a scan of its own would list, and says whether that changed.
TEST_F (PresetFolderCacheTest, TheNextScanFollowsEveryChangeToALibraryInPlace)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> change;
        juce::StringArray expected;
        bool changed;
    };

    const Case cases[] {
        { "a preset added deep down", [] (const juce::File& u)
          { writeText (u.getChildFile ("Deep/1/2/New.kyv"), "x"); },
          { "A.kyv", "Deep/1/2/B.kyv", "Deep/1/2/C.kyv", "Deep/1/2/New.kyv", "Other/D.kyv" },
          true },
        { "a preset removed", [] (const juce::File& u)
          { u.getChildFile ("Other/D.kyv").deleteFile(); },
          { "A.kyv", "Deep/1/2/B.kyv", "Deep/1/2/C.kyv" },
          true },
        { "a preset renamed", [] (const juce::File& u)
          { u.getChildFile ("Deep/1/2/B.kyv").moveFileTo (u.getChildFile ("Deep/1/2/Z.kyv")); },
          { "A.kyv", "Deep/1/2/C.kyv", "Deep/1/2/Z.kyv", "Other/D.kyv" },
          true },
        { "a folder with a preset added", [] (const juce::File& u)
          { writeText (u.getChildFile ("Deep/1/Fresh/E.kyv"), "x"); },
          { "A.kyv", "Deep/1/2/B.kyv", "Deep/1/2/C.kyv", "Deep/1/Fresh/E.kyv", "Other/D.kyv" },
          true },
        { "a folder removed", [] (const juce::File& u)
          { u.getChildFile ("Deep/1").deleteRecursively(); },
          { "A.kyv", "Other/D.kyv" },
          true },
        { "a preset rewritten in place", [] (const juce::File& u)
          { writeText (u.getChildFile ("Deep/1/2/B.kyv"), "rewritten"); },
          { "A.kyv", "Deep/1/2/B.kyv", "Deep/1/2/C.kyv", "Other/D.kyv" },
          false },
        { "a file of another kind added", [] (const juce::File& u)
          { writeText (u.getChildFile ("Deep/readme.txt"), "x"); },
          { "A.kyv", "Deep/1/2/B.kyv", "Deep/1/2/C.kyv", "Other/D.kyv" },
          false },
        { "the folder itself removed", [] (const juce::File& u)
          { u.deleteRecursively(); },
          {},
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = home.folder().getChildFile (c.what).getChildFile ("User");
        ASSERT_TRUE (user.copyDirectoryTo (folder));
        ageFolders (folder);

        PresetFolderCache cache (PresetPaths::filesystemPathOf (folder));
        ASSERT_TRUE (cache.scan().changed);
        ASSERT_FALSE (cache.scan().changed);

        c.change (folder);
        const auto scan = cache.scan();

        EXPECT_EQ (listed (scan.files).joinIntoString (", "), c.expected.joinIntoString (", "));
        EXPECT_EQ (scan.files, PresetPaths::findPresetFiles (PresetPaths::filesystemPathOf (folder), true)) << "a scan of its own lists otherwise";
        EXPECT_EQ (scan.changed, c.changed);
    }
}

// A file system's clock may not move on between a read of a folder and a change
// right after it, so a folder changed just before it was read is read again.
TEST_F (PresetFolderCacheTest, AChangeThatKeepsTheTimeOfAFreshlyChangedFolderIsSeen)
{
    PresetFolderCache cache (PresetPaths::filesystemPathOf (user));
    ASSERT_EQ (cache.scan().files.size(), 4);

    const auto other = PresetPaths::filesystemPathOf (user.getChildFile ("Other"));
    const auto timeBefore = std::filesystem::last_write_time (other);
    writeText (user.getChildFile ("Other/Late.kyv"), "x");
    std::filesystem::last_write_time (other, timeBefore);

    const auto scan = cache.scan();
    EXPECT_TRUE (scan.changed);
    EXPECT_TRUE (listed (scan.files).contains ("Other/Late.kyv"));
}

// A writer's temporary file never shows as a preset, not even for the moment it
// exists: the list would show a half-written preset under a name of its own.
TEST_F (PresetFolderCacheTest, AWritersTemporaryFileIsNeverListed)
{
    const auto target = user.getChildFile ("Other/D.kyv");

    for (const auto hidden : { false, true })
    {
        const auto temporary = PresetPaths::temporarySiblingFor (target, hidden);
        ASSERT_NE (temporary, juce::File());
        writeText (temporary, "<ZRXParamsV3_RESET>");
        EXPECT_FALSE (PresetPaths::isPresetFileName (temporary.getFileName().toStdString())) << temporary.getFileName();
    }

    EXPECT_EQ (listed (PresetFolderCache (PresetPaths::filesystemPathOf (user)).scan().files).joinIntoString (", "), "A.kyv, Deep/1/2/B.kyv, Deep/1/2/C.kyv, Other/D.kyv");
}

namespace
{
// The cache in the preset probe, run in a process of its own: as another user, or
// out of file descriptors.
class PresetFolderCacheInAnotherProcess : public ProbeInAnotherProcess
{
protected:
    PresetFolderCacheInAnotherProcess()
        : ProbeInAnotherProcess (presetProbeExecutable())
    {
    }

    // One line of the probe's output, without its line break.
    static juce::String readLine (juce::ChildProcess& process)
    {
        juce::String line;

        for (char c; process.readProcessOutput (&c, 1) == 1 && c != '\n';)
            line += c;

        return line;
    }
};
} // namespace

// A folder the user may not read, whose permissions they mend while the host runs:
// mending them leaves its time as it was, yet the next scan lists what it holds.
TEST_F (PresetFolderCacheInAnotherProcess, AFolderThatCouldNotBeReadIsReadAgainOnceItCanBe)
{
    const auto library = home.getChildFile ("Library");
    const auto locked = library.getChildFile ("Locked");

    for (const auto* name : { "A.kyv", "B.kyv", "C.kyv", "Locked/D.kyv", "Locked/E.kyv" })
        writeText (library.getChildFile (name), "<ZRXParamsV3_RESET/>");

    ageFolders (library);
    giveHomeTo ("nobody");
    setMode (locked, 0);

    juce::ChildProcess process;
    const auto mended = base.getChildFile ("mended");
    ASSERT_TRUE (startPresetProbe (process, probe, home, asNobody, { "scan-twice", library.getFullPathName(), "until", mended.getFullPathName() }));
    EXPECT_EQ (readLine (process), "first 3");

    setMode (locked, 0755);
    ASSERT_TRUE (mended.create());

    EXPECT_EQ (readLine (process), "again 5 fresh 5") << process.readAllProcessOutput();
    EXPECT_TRUE (process.waitForProcessToFinish (10000));
}

// A scan made while the process had no free file descriptor, as a large session may
// leave it: the next scan lists what the folders hold.
TEST_F (PresetFolderCacheTest, AScanWithoutFreeFileDescriptorsIsMadeAgain)
{
    ageFolders (user);

    const auto run = runPresetProbe (presetProbeExecutable(), home.folder(), {}, { "scan-twice", user.getFullPathName(), "without-descriptors" });
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.exitCode, 0u) << run.output;
    EXPECT_EQ (run.output, "first 0\nagain 4 fresh 4\n");
}
