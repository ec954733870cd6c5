#include "ParameterHost.h"
#include "PresetTestSupport.h"
#include "presets/FileNameText.h"
#include "presets/FileLock.h"
#include "presets/ImportRecord.h"
#include "presets/PresetFileReader.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"
#include "support/DrivenClock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace
{
class LegacyImport : public ::testing::Test
{
protected:
    TemporaryHome home;
    ParameterHost host;
    juce::File userData = home.applicationDataFolder();
    juce::File commonData = home.folder().getChildFile ("common");
    juce::File userLegacy = userData.getChildFile ("KyvDSP/KyvDSP ZRX/Presets");
    juce::File commonLegacy = commonData.getChildFile ("KyvDSP/KyvDSP ZRX/Presets");

    std::unique_ptr<PresetManager> makeStore (const juce::String& productName = "ZRX")
    {
        return std::make_unique<PresetManager> (host.parameters, productName, userData, commonData);
    }

    juce::File presetsFolder() const { return userData.getChildFile ("KyvDSP/ZRX/Presets"); }
    juce::File record() const { return presetsFolder().getChildFile (".imported-presets"); }
};

// An earlier preset's path inside its earlier folder, and where the import puts it.
struct EarlierPreset
{
    juce::String path, target;
};
} // namespace

TEST_F (LegacyImport, FindsTheMakersEarlierProductFolders)
{
    for (const auto& root : { userData, commonData })
        for (const auto* product : { "ZRX", "KyvDSP ZRX" })
            root.getChildFile ("KyvDSP").getChildFile (product).getChildFile ("Presets").createDirectory();

    EXPECT_EQ (makeStore ("ZRX")->findLegacyPresetFolders(), (juce::Array<juce::File> { userLegacy, commonLegacy }));
    EXPECT_EQ (makeStore ("zrx")->findLegacyPresetFolders(), (juce::Array<juce::File> { userLegacy, commonLegacy }));
    EXPECT_EQ (makeStore ("Other")->findLegacyPresetFolders(),
               (juce::Array<juce::File> { userData.getChildFile ("KyvDSP/ZRX/Presets"), userLegacy, commonData.getChildFile ("KyvDSP/ZRX/Presets"), commonLegacy }));

    // A store whose own folder is the candidate does not import from itself.
    EXPECT_EQ (makeStore ("KyvDSP ZRX")->findLegacyPresetFolders(),
               (juce::Array<juce::File> { userData.getChildFile ("KyvDSP/ZRX/Presets"), commonData.getChildFile ("KyvDSP/ZRX/Presets"), commonLegacy }));
}

TEST_F (LegacyImport, TheStoresOwnFolderIsNoCandidateWhateverItsCase)
{
    // The store's folder and a candidate differ in case only: the same folder on a
    // file system that ignores case, and not imported from on any.
    const auto candidate = userData.getChildFile ("KyvDSP/KyvDSP ZRX/Presets");
    candidate.createDirectory();
    commonLegacy.createDirectory();

    auto store = makeStore ("KyvDSP zrx");
    ASSERT_EQ (store->presetsFolder, userData.getChildFile ("KyvDSP/KyvDSP zrx/Presets"));
    EXPECT_EQ (store->findLegacyPresetFolders(), (juce::Array<juce::File> { commonLegacy }));
}

TEST_F (LegacyImport, CopiesMissingUserPresetsWithTheirFolders)
{
    writeText (userLegacy.getChildFile ("User/Bass/Deep.kyv"), "legacy deep");
    writeText (userLegacy.getChildFile ("User/Lead.kyv"), "legacy lead");
    writeText (userLegacy.getChildFile ("User/a..b.kyv"), "two dots");
    writeText (userLegacy.getChildFile ("User/Mix..es/Pad.kyv"), "two dots in a folder");
    writeText (userLegacy.getChildFile ("User/notes.txt"), "not a preset");
    writeText (userLegacy.getChildFile ("Factory/Old Factory.kyv"), "legacy factory");
    writeText (userLegacy.getChildFile ("Other/Elsewhere.kyv"), "elsewhere");
    writeText (presetsFolder().getChildFile ("User/Lead.kyv"), "mine");

    makeStore();

    EXPECT_EQ (presetsFolder().getChildFile ("User/Bass/Deep.kyv").loadFileAsString(), "legacy deep");
    EXPECT_EQ (presetsFolder().getChildFile ("User/Lead.kyv").loadFileAsString(), "mine");
    EXPECT_EQ (presetsFolder().getChildFile ("User/a..b.kyv").loadFileAsString(), "two dots");
    EXPECT_EQ (presetsFolder().getChildFile ("User/Mix..es/Pad.kyv").loadFileAsString(), "two dots in a folder");
    EXPECT_FALSE (presetsFolder().getChildFile ("User/notes.txt").exists());
    EXPECT_FALSE (presetsFolder().getChildFile ("Factory/Old Factory.kyv").exists());
    EXPECT_FALSE (presetsFolder().getChildFile ("Other").exists());
    EXPECT_FALSE (presetsFolder().getChildFile ("Elsewhere.kyv").exists());

    writeText (userLegacy.getChildFile ("User/Bass/Deep.kyv"), "legacy deep, edited");
    makeStore();
    EXPECT_EQ (presetsFolder().getChildFile ("User/Bass/Deep.kyv").loadFileAsString(), "legacy deep");
}

TEST_F (LegacyImport, TopLevelPresetsArriveUnderTheirSanitisedNames)
{
    writeText (userLegacy.getChildFile ("  Warm   Pad .kyv"), "warm pad");
    writeText (userLegacy.getChildFile ("....kyv"), "dots");
    writeText (userLegacy.getChildFile ("con.kyv"), "device");
    writeText (juce::File (userLegacy.getFullPathName() + "/~nobody.kyv"), "tilde");
    writeText (userLegacy.getChildFile ("a\\b.kyv"), "backslash");
    writeText (userLegacy.getChildFile ("readme.txt"), "text");
    ASSERT_EQ (mkfifo (userLegacy.getChildFile ("Pipe.kyv").getFullPathName().toRawUTF8(), 0644), 0);

    makeStore();

    EXPECT_EQ (presetsFolder().getChildFile ("Warm Pad.kyv").loadFileAsString(), "warm pad");
    EXPECT_EQ (juce::File (presetsFolder().getFullPathName() + "/~nobody.kyv").loadFileAsString(), "tilde");
    EXPECT_EQ (presetsFolder().getChildFile ("a b.kyv").loadFileAsString(), "backslash");
    EXPECT_EQ (PresetPaths::findPresetFiles (PresetPaths::filesystemPathOf (presetsFolder()), false).size(), 3);
    EXPECT_FALSE (presetsFolder().getChildFile ("readme.txt").exists());
}

TEST_F (LegacyImport, UserRootWinsOverCommonRoot)
{
    writeText (userLegacy.getChildFile ("User/Same.kyv"), "user root");
    writeText (commonLegacy.getChildFile ("User/Same.kyv"), "common root");
    writeText (userLegacy.getChildFile ("Top.kyv"), "user top");
    writeText (commonLegacy.getChildFile ("Top.kyv"), "common top");
    writeText (commonLegacy.getChildFile ("User/Only Common.kyv"), "only common");
    writeText (userLegacy.getChildFile ("Pad .kyv"), "user pad, cleaned");
    writeText (commonLegacy.getChildFile ("Pad.kyv"), "common pad");

    makeStore();

    EXPECT_EQ (presetsFolder().getChildFile ("User/Same.kyv").loadFileAsString(), "user root");
    EXPECT_EQ (presetsFolder().getChildFile ("Top.kyv").loadFileAsString(), "user top");
    EXPECT_EQ (presetsFolder().getChildFile ("User/Only Common.kyv").loadFileAsString(), "only common");
    // A name that needs no cleaning takes its own target first, whichever root holds it.
    EXPECT_EQ (presetsFolder().getChildFile ("Pad.kyv").loadFileAsString(), "common pad");
}

TEST_F (LegacyImport, NamesThatLookLikeHomePathsStayInside)
{
    writeText (juce::File (userLegacy.getFullPathName() + "/User/~nobody/Pad.kyv"), "inside");

    makeStore();

    EXPECT_EQ (juce::File (presetsFolder().getFullPathName() + "/User/~nobody/Pad.kyv").loadFileAsString(), "inside");
    EXPECT_FALSE (juce::File ("/nonexistent/Pad.kyv").exists());
}

TEST_F (LegacyImport, LinkedFoldersAreFollowedOnceAndCyclesEnd)
{
    writeText (userLegacy.getChildFile ("User/Pads/Soft.kyv"), "soft");
    userLegacy.getChildFile ("User").createSymbolicLink (userLegacy.getChildFile ("User/Pads/loop"), true);

    const auto outside = home.folder().getChildFile ("outside");
    writeText (outside.getChildFile ("Linked.kyv"), "linked");
    outside.createSymbolicLink (userLegacy.getChildFile ("User/Shared"), true);

    makeStore();

    EXPECT_EQ (presetsFolder().getChildFile ("User/Pads/Soft.kyv").loadFileAsString(), "soft");
    EXPECT_EQ (presetsFolder().getChildFile ("User/Shared/Linked.kyv").loadFileAsString(), "linked");
    EXPECT_FALSE (presetsFolder().getChildFile ("User/Pads/loop").exists());
}

TEST_F (LegacyImport, ScansListOnlyFilesThatIdsFindAgain)
{
    auto store = makeStore();
    const auto user = store->presetsFolder.getChildFile ("User");

    for (const auto* name : { "Lower.kyv", "Upper.KYV", "Mixed.Kyv", "Deep/Inner.kyv", "Deep/Inner2.KYV" })
        writeText (user.getChildFile (name), "x");

    for (const auto recursive : { false, true })
    {
        for (const auto& presetFile : PresetPaths::findPresetFiles (PresetPaths::filesystemPathOf (user), recursive))
        {
            const auto file = presetFile.path();
            const auto id = juce::File (FileNameText::textOf (file)).getRelativePathFrom (store->presetsFolder).dropLastCharacters (4);
            EXPECT_EQ (PresetPaths::filesystemPathOf (store->resolvePresetFile (id)), file) << id;
        }
    }

    if (juce::File::areFileNamesCaseSensitive())
    {
        const auto userPath = PresetPaths::filesystemPathOf (user);
        EXPECT_EQ (PresetPaths::findPresetFiles (userPath, false), std::vector<PresetFile> { userPath / "Lower.kyv" });
        EXPECT_EQ (PresetPaths::findPresetFiles (userPath, true).size(), 2);
    }
}

TEST_F (LegacyImport, EachEarlierPresetIsImportedOnceSoADeletedOneStaysDeleted)
{
    writeText (userLegacy.getChildFile ("User/Bass/Deep.kyv"), "legacy deep");
    writeText (commonLegacy.getChildFile ("User/Bass/Deep.kyv"), "common deep");
    writeText (userLegacy.getChildFile ("  Warm   Pad .kyv"), "warm pad");

    auto store = makeStore();
    EXPECT_EQ (store->readImportedLegacyPresets(), (PresetManager::ImportedPresets { "User/Bass/Deep.kyv", "  Warm   Pad .kyv" }));

    ASSERT_TRUE (presetsFolder().getChildFile ("User/Bass/Deep.kyv").deleteFile());
    ASSERT_TRUE (presetsFolder().getChildFile ("Warm Pad.kyv").deleteFile());
    makeStore();

    EXPECT_FALSE (presetsFolder().getChildFile ("User/Bass/Deep.kyv").exists()) << "neither earlier copy comes back";
    EXPECT_FALSE (presetsFolder().getChildFile ("Warm Pad.kyv").exists());
    EXPECT_EQ (userLegacy.getChildFile ("User/Bass/Deep.kyv").loadFileAsString(), "legacy deep");
    EXPECT_EQ (commonLegacy.getChildFile ("User/Bass/Deep.kyv").loadFileAsString(), "common deep");
    EXPECT_EQ (userLegacy.getChildFile ("  Warm   Pad .kyv").loadFileAsString(), "warm pad");

    // A record that cannot be read (here a pipe, which a plain read would wait on)
    // counts as empty: the import runs as on a first start, and a new record is written.
    const auto record = presetsFolder().getChildFile (".imported-presets");
    ASSERT_TRUE (record.deleteFile());
    ASSERT_EQ (mkfifo (record.getFullPathName().toRawUTF8(), 0644), 0);
    store = makeStore();
    EXPECT_EQ (presetsFolder().getChildFile ("Warm Pad.kyv").loadFileAsString(), "warm pad");
    EXPECT_TRUE (PresetPaths::isRegularFile (PresetPaths::filesystemPathOf (record)));
    EXPECT_EQ (store->readImportedLegacyPresets().size(), 2u);
}

// Earlier presets that meet at one target: top-level names that clean to one name,
// and user presets whose place holds the user's own. The target keeps the first
// that arrives, a name that needs no cleaning before the others however its folder
// lists them, and a key is recorded only when its own bytes are at the target;
// the others stay out of the record, so the list goes on showing them from their
// own folder. A later start changes nothing.
TEST_F (LegacyImport, AKeyIsRecordedOnlyWhenItsOwnBytesAreAtTheTarget)
{
    const auto first64 = juce::String::repeatedString ("n", 64);
    const std::vector<std::pair<EarlierPreset, EarlierPreset>> rivals {
        { { "Warm:Pad.kyv", "Warm Pad.kyv" }, { "Warm?Pad.kyv", "Warm Pad.kyv" } },
        { { "Lead.kyv", "Lead.kyv" }, { "Lead .kyv", "Lead.kyv" } },
        { { first64 + "0123456789abcdef.kyv", first64 + ".kyv" }, { first64 + "fedcba9876543210.kyv", first64 + ".kyv" } },
    };
    const std::vector<EarlierPreset> twins { { "Keys:1.kyv", "Keys 1.kyv" }, { "Keys?1.kyv", "Keys 1.kyv" } };
    const EarlierPreset usersOwn { "User/Mine.kyv", "User/Mine.kyv" }, sameAsUsersOwn { "User/Same.kyv", "User/Same.kyv" };

    std::vector<EarlierPreset> all { usersOwn, sameAsUsersOwn };

    for (const auto& [first, second] : rivals)
    {
        writeText (userLegacy.getChildFile (first.path), "first of " + first.target);
        writeText (userLegacy.getChildFile (second.path), "second of " + second.target);
        all.insert (all.end(), { first, second });
    }

    for (const auto& twin : twins)
    {
        writeText (userLegacy.getChildFile (twin.path), "twins");
        all.push_back (twin);
    }

    writeText (userLegacy.getChildFile (usersOwn.path), "earlier");
    writeText (presetsFolder().getChildFile (usersOwn.target), "mine");
    writeText (userLegacy.getChildFile (sameAsUsersOwn.path), "same");
    writeText (presetsFolder().getChildFile (sameAsUsersOwn.target), "same");

    for (const auto* start : { "first start", "later start" })
    {
        SCOPED_TRACE (start);
        const auto recorded = makeStore()->readImportedLegacyPresets();
        const auto arrived = [this] (const EarlierPreset& preset)
        { return bytesOf (userLegacy.getChildFile (preset.path)) == bytesOf (presetsFolder().getChildFile (preset.target)); };

        for (const auto& preset : all)
            EXPECT_EQ (recorded.count (preset.path.toStdString()) > 0, arrived (preset)) << preset.path;

        for (const auto& [first, second] : rivals)
        {
            EXPECT_NE (arrived (first), arrived (second)) << "one of them arrived at " << first.target;

            if (first.path == first.target)
            {
                EXPECT_TRUE (arrived (first)) << "the exact name " << first.path << " lost its own target";
            }
        }

        EXPECT_TRUE (arrived (twins[0]) && arrived (twins[1]));
        EXPECT_TRUE (arrived (sameAsUsersOwn));
        EXPECT_EQ (presetsFolder().getChildFile (usersOwn.target).loadFileAsString(), "mine");
    }
}

// An earlier file larger than the preset reader takes would never load from its
// copy: it stays in its own folder, with nothing of it copied, at every start. One
// the reader takes at its very largest is imported. The huge ones are sparse, so
// that only a copy would put their size on the disk.
TEST_F (LegacyImport, AnEarlierFileLargerThanTheReaderTakesStaysWhereItIs)
{
    const auto text = juce::String ("<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\"><PARAM id=\"tubeMix\" value=\"31\"/></ZRXParamsV3_RESET>");
    const auto padded = [&text] (juce::int64 size)
    { return text + juce::String::repeatedString (" ", (int) size - text.length()); };

    const auto largest = PresetFileReader::maxFileBytes;
    writeText (userLegacy.getChildFile ("User/Largest.kyv"), padded (largest));
    writeText (userLegacy.getChildFile ("User/One Byte More.kyv"), padded (largest + 1));

    for (const auto* huge : { "User/Huge.kyv", "User/Bank/Huge.kyv", "Huge.kyv" })
    {
        writeText (userLegacy.getChildFile (huge), text);
        std::filesystem::resize_file (PresetPaths::filesystemPathOf (userLegacy.getChildFile (huge)), 100 << 20);
    }

    for (const auto* start : { "first start", "later start" })
    {
        SCOPED_TRACE (start);
        const auto store = makeStore();

        EXPECT_EQ (store->readImportedLegacyPresets(), PresetManager::ImportedPresets { "User/Largest.kyv" });
        EXPECT_EQ (relativeFilesBelow (presetsFolder().getChildFile ("User")).joinIntoString (", "), "Largest.kyv");
        EXPECT_FALSE (presetsFolder().getChildFile ("Huge.kyv").exists());
        EXPECT_EQ (userLegacy.getChildFile ("User/Huge.kyv").getSize(), 100 << 20);

        // The copy loads; the file one byte longer does not load from its own place.
        EXPECT_TRUE (store->loadPresetFile (presetsFolder().getChildFile ("User/Largest.kyv")));
        EXPECT_FALSE (store->loadPresetFile (userLegacy.getChildFile ("User/One Byte More.kyv")));
    }
}

// Paths with line breaks, a '%' or what reads like an escape: each is recorded as it
// is, so that its import, once deleted, stays deleted.
TEST_F (LegacyImport, EveryPathIsRecordedSoADeletedImportStaysDeleted)
{
    const std::vector<EarlierPreset> presets {
        { "User/Two\nLines.kyv", "User/Two\nLines.kyv" },
        { "User/Carriage\rReturn.kyv", "User/Carriage\rReturn.kyv" },
        { "User/Both\r\n.kyv", "User/Both\r\n.kyv" },
        { "Top\nLevel.kyv", "Top Level.kyv" },
        { "User/100%.kyv", "User/100%.kyv" },
        { "User/Reads%0Alike an escape.kyv", "User/Reads%0Alike an escape.kyv" },
        { "User/Tab\tand \x7f.kyv", "User/Tab\tand \x7f.kyv" },
        { juce::String (juce::CharPointer_UTF8 ("User/Caf\xc3\xa9 \xe2\x99\xaa.kyv")), juce::String (juce::CharPointer_UTF8 ("User/Caf\xc3\xa9 \xe2\x99\xaa.kyv")) },
    };

    PresetManager::ImportedPresets keys;

    for (const auto& preset : presets)
    {
        writeText (userLegacy.getChildFile (preset.path), preset.path);
        keys.insert (preset.path.toStdString());
    }

    EXPECT_EQ (makeStore()->readImportedLegacyPresets(), keys);

    for (const auto& preset : presets)
        ASSERT_TRUE (presetsFolder().getChildFile (preset.target).deleteFile()) << preset.target;

    EXPECT_EQ (makeStore()->readImportedLegacyPresets(), keys);

    for (const auto& preset : presets)
        EXPECT_FALSE (presetsFolder().getChildFile (preset.target).exists()) << preset.target << " came back";
}

// A record of plain paths, one a line, as the store wrote it before, still counts,
// a '%' in a path included, and so does the record that a later import writes.
TEST_F (LegacyImport, ARecordOfPlainPathsStillCounts)
{
    const PresetManager::ImportedPresets before { "User/Old.kyv", "Gone.kyv", "User/50%25.kyv" };

    for (const auto& path : before)
        writeText (userLegacy.getChildFile (path), "deleted after its import");

    writeText (record(), "User/Old.kyv\nGone.kyv\nUser/50%25.kyv\n");
    writeText (userLegacy.getChildFile ("User/New.kyv"), "new");

    auto after = before;
    after.insert ("User/New.kyv");

    for (const auto* start : { "first start", "later start" })
    {
        SCOPED_TRACE (start);
        EXPECT_EQ (makeStore()->readImportedLegacyPresets(), after);
        EXPECT_EQ (relativeFilesBelow (presetsFolder().getChildFile ("User")), juce::StringArray { "New.kyv" });
        EXPECT_FALSE (presetsFolder().getChildFile ("Gone.kyv").exists());
    }
}

// Processes that start the store at once, as a host that scans plug-ins in parallel
// starts them: each earlier preset arrives whole, whichever process copied it, every
// one of them is in the record, and no temporary file is left behind. Each round
// starts from a store without presets.
TEST_F (LegacyImport, ProcessesStartingAtOnceRecordEveryPresetThatArrived)
{
    constexpr int processes = 6, rounds = 3, presetsPerFolder = 200;
    PresetManager::ImportedPresets keys;
    juce::StringArray expectedFiles { ".import-lock", ".imported-presets" };

    for (int i = 0; i < presetsPerFolder; ++i)
    {
        const auto name = "Preset " + juce::String (i) + ".kyv";
        const auto userPath = "User/Folder " + juce::String (i % 7) + "/" + name;

        for (const auto& path : { name, userPath })
        {
            writeText (userLegacy.getChildFile (path), "earlier " + path);
            keys.insert (path.toStdString());
            expectedFiles.add (path);
        }
    }

    expectedFiles.sort (false);

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        ASSERT_TRUE (presetsFolder().deleteRecursively());
        const auto start = home.folder().getChildFile ("start " + juce::String (round));

        std::vector<std::unique_ptr<juce::ChildProcess>> started;

        for (int i = 0; i < processes; ++i)
        {
            started.push_back (std::make_unique<juce::ChildProcess>());
            ASSERT_TRUE (startPresetProbe (*started.back(), presetProbeExecutable(), home.folder(), {}, { "construct-when", start.getFullPathName() }));
        }

        for (auto& process : started)
        {
            char ready[6] {};
            ASSERT_EQ (process->readProcessOutput (ready, 6), 6);
            ASSERT_EQ (juce::String (ready, 6), "ready\n");
        }

        ASSERT_TRUE (start.create());

        for (auto& process : started)
        {
            const auto output = process->readAllProcessOutput();
            ASSERT_TRUE (process->waitForProcessToFinish (10000));
            ASSERT_EQ (process->getExitCode(), 0u) << output;
        }

        EXPECT_EQ (ImportRecord::read (record()), keys);

        juce::StringArray files;

        for (const auto& path : relativeFilesBelow (presetsFolder()))
            if (! path.startsWith ("Factory/"))
                files.add (path);

        EXPECT_EQ (files.joinIntoString ("\n"), expectedFiles.joinIntoString ("\n"));

        for (const auto& key : keys)
            ASSERT_EQ (presetsFolder().getChildFile (key).loadFileAsString(), "earlier " + juce::String (key));
    }
}

// While another process holds the import lock (importing, or stopped or hung while
// it holds it), a start waits no longer than a host may stall for it, imports
// nothing and loses nothing: the earlier presets stay unrecorded in their own folder,
// where the list shows them. Anything else in the lock's place gets the same. The
// first start once the lock is free imports everything.
TEST_F (LegacyImport, AStartMeetingATakenLockReturnsAtOnceAndTheFirstOneAfterImports)
{
    writeText (userLegacy.getChildFile ("User/Lead.kyv"), "lead");
    writeText (userLegacy.getChildFile ("Top.kyv"), "top");
    const auto lock = presetsFolder().getChildFile (".import-lock");
    const auto elsewhere = home.folder().getChildFile ("elsewhere");
    writeText (elsewhere, "");

    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<void>()> takeLockPlace; // gives the place up when released
    };

    const auto removeLater = [&lock]
    { return std::shared_ptr<void> (nullptr, [&lock] (void*)
                                    { lock.deleteRecursively(); }); };

    const Case cases[] {
        { "a lock another process holds", [&lock]
          {
              auto other = std::make_shared<FileLock> (lock, 0);
              EXPECT_TRUE (other->isHeld());
              return other;
          } },
        { "a folder", [&]
          { lock.createDirectory(); return removeLater(); } },
        { "a link to a file", [&]
          { elsewhere.createSymbolicLink (lock, true); return removeLater(); } },
        { "a pipe", [&]
          { mkfifo (lock.getFullPathName().toRawUTF8(), 0644); return removeLater(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (presetsFolder().deleteRecursively());
        ASSERT_TRUE (presetsFolder().createDirectory());

        {
            const auto lockPlace = c.takeLockPlace();
            ASSERT_TRUE (lock.exists() || lock.isSymbolicLink());

            DrivenClock clock;
            clock.advanceAtEachReading (10);
            const auto startedAt = clock.now();
            const auto store = makeStore();
            EXPECT_LE (clock.now() - startedAt, 150u) << "the start waited for the lock";

            EXPECT_TRUE (store->readImportedLegacyPresets().empty());
            EXPECT_FALSE (presetsFolder().getChildFile ("User/Lead.kyv").exists());
            EXPECT_FALSE (presetsFolder().getChildFile ("Top.kyv").exists());
            EXPECT_EQ (userLegacy.getChildFile ("Top.kyv").loadFileAsString(), "top");
        }

        EXPECT_EQ (makeStore()->readImportedLegacyPresets(), (PresetManager::ImportedPresets { "User/Lead.kyv", "Top.kyv" }));
        EXPECT_EQ (presetsFolder().getChildFile ("User/Lead.kyv").loadFileAsString(), "lead");
        EXPECT_EQ (presetsFolder().getChildFile ("Top.kyv").loadFileAsString(), "top");
    }
}

namespace
{
// The import in the preset probe, in a process of its own under a file-size limit.
class LegacyImportInAnotherProcess : public ProbeInAnotherProcess
{
protected:
    LegacyImportInAnotherProcess()
        : ProbeInAnotherProcess (presetProbeExecutable())
    {
    }

    juce::File earlier = home.getChildFile (".config/KyvDSP/KyvDSP ZRX/Presets");
    juce::File record = presets.getChildFile (".imported-presets");
};
} // namespace

// A start on a nearly full disk, here a file-size limit that lets each small preset
// through but neither the long ones nor the record: no copy stays without its key
// in the record, where deleting it would bring it back at the next start. The next
// start with room imports and records every preset, and a deleted one stays deleted.
TEST_F (LegacyImportInAnotherProcess, AnImportWhoseRecordCannotBeWrittenIsMadeAgainByTheNextStart)
{
    runAs ({}, { "construct" });

    PresetManager::ImportedPresets keys;

    for (int i = 0; i < 40; ++i)
    {
        const auto path = juce::String (i % 2 == 0 ? "User/Bank/" : "") + "Preset " + juce::String (i) + ".kyv";
        writeText (earlier.getChildFile (path), i % 8 == 0 ? juce::String::repeatedString ("long ", 100) : "short " + juce::String (i));
        keys.insert (path.toStdString());
    }

    runAs ({ "prlimit", "--fsize=300", "--" }, { "construct" });
    ASSERT_FALSE (record.exists()) << "the limit let the record through";

    for (const auto& key : keys)
        EXPECT_FALSE (presets.getChildFile (key).exists()) << key << " is in place, and its key is not in the record";

    runAs ({}, { "construct" });
    EXPECT_EQ (ImportRecord::read (record), keys);

    for (const auto& key : keys)
        EXPECT_EQ (bytesOf (presets.getChildFile (key)), bytesOf (earlier.getChildFile (key))) << key;

    ASSERT_TRUE (presets.getChildFile ("Preset 1.kyv").deleteFile());
    runAs ({}, { "construct" });
    EXPECT_FALSE (presets.getChildFile ("Preset 1.kyv").exists());
}

// A first start ended in the middle of its import, as a host crash ends it: here a
// write past a file-size limit of nothing ends the process while it copies the
// long preset, the last, after it staged the others, which are empty. (A write
// that begins below the limit is cut short instead, and a preset the import takes
// is copied with one write.) The next start removes the temporaries that
// import left, and nothing else, however alike its name, and imports everything. A
// start after an import that ended well looks for none.
TEST_F (LegacyImportInAnotherProcess, AStartRemovesTheTemporariesThatAnImportEndedByACrashLeft)
{
    PresetManager::ImportedPresets keys { "Long.kyv" };

    for (int i = 0; i < 20; ++i)
        keys.insert (("User/Bank/Preset " + juce::String (i) + ".kyv").toStdString());

    for (const auto& key : keys)
        writeText (earlier.getChildFile (key), key == "Long.kyv" ? juce::String::repeatedString ("long ", 10000) : juce::String());

    const auto ended = runPresetProbe (probe, home, { "prlimit", "--fsize=0", "--core=0", "--" }, { "construct-ended-at-limit" });
    ASSERT_TRUE (ended.finished);

    const auto temporariesBelow = [] (const juce::File& folder)
    {
        juce::StringArray found;

        for (const auto& path : relativeFilesBelow (folder))
            if (path.endsWith (".part.tmp"))
                found.add (path);

        return found;
    };

    ASSERT_EQ (temporariesBelow (presets).size(), (int) keys.size()) << "the import was not ended with one for each earlier preset\n"
                                                                     << ended.output;

    // A preset writer's temporary, names that differ by a character or two, and the
    // earlier folder's files and a folder with such a name.
    const juce::StringArray lookAlikes { "User/Bank/.Preset 1_temp1a2b3c4d.kyv.tmp",
                                         "User/Bank/Preset 1_temp1a2b3c4d.part.tmp",
                                         "User/Bank/.Preset 1_tempxyz.part.tmp",
                                         "User/Bank/.Preset 1_temp123456789.part.tmp",
                                         "User/.notes.part.tmp" };

    for (const auto& path : lookAlikes)
        writeText (presets.getChildFile (path), "the user's");

    const auto earlierLookAlike = earlier.getChildFile ("User/Bank/.Preset 1_temp1a2b3c4d.part.tmp");
    writeText (earlierLookAlike, "the user's");
    const auto folderLookAlike = presets.getChildFile ("User/.Bank_temp1a2b.part.tmp");
    ASSERT_TRUE (folderLookAlike.createDirectory());

    runAs ({}, { "construct" });

    for (const auto& path : lookAlikes)
        EXPECT_EQ (presets.getChildFile (path).loadFileAsString(), "the user's") << path;

    EXPECT_EQ (earlierLookAlike.loadFileAsString(), "the user's");
    EXPECT_TRUE (folderLookAlike.isDirectory());

    auto leftByTheImport = temporariesBelow (presets);

    for (const auto& path : lookAlikes)
        leftByTheImport.removeString (path);

    EXPECT_EQ (leftByTheImport.joinIntoString ("\n"), "");

    EXPECT_EQ (ImportRecord::read (record), keys);

    for (const auto& key : keys)
        EXPECT_EQ (bytesOf (presets.getChildFile (key)), bytesOf (earlier.getChildFile (key))) << key;

    const auto likeAnImportsOwn = presets.getChildFile ("User/Bank/.Preset 2_temp89abcdef.part.tmp");
    writeText (likeAnImportsOwn, "the user's");
    runAs ({}, { "construct" });
    EXPECT_TRUE (likeAnImportsOwn.exists());
}
