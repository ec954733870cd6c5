/*
 * Checks how the preset store turns names and ids into files: name sanitising, id lookup across
 * the presets folder and the legacy folder, and the refusal of any path that leaves them. The
 * PresetIds fixture builds a store over a ParameterHost in a temporary home. Its expectFiles
 * helper runs one store operation per case and compares full paths with prefix-coded expectations.
 * A last test checks that a sibling folder whose name starts with the preset folder's name counts
 * as outside it, for relative paths, deletion and loading a foreign format.
 */
#include "ParameterHost.h"
#include "PresetTestSupport.h"
#include "editor/PresetListFunctions.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"

#include <gtest/gtest.h>

namespace
{
struct NameCase
{
    juce::String input;
    juce::String expected;
};

// Expected files are written relative to a root: "P:" the presets folder, "L:"
// the legacy folder of the user root; an empty text is an empty File.
struct FileCase
{
    juce::String input;
    juce::String expected;
};

// Each test gets a fresh temporary home, a host with the plug-in's layout and a store over both.
class PresetIds : public ::testing::Test
{
protected:
    TemporaryHome home;
    ParameterHost host;
    juce::File commonData = home.folder().getChildFile ("common");
    PresetManager store { host.parameters, "ZRX", home.applicationDataFolder(), commonData };
    // The older preset folder under application data, where resolvePresetFile still finds files,
    // as ResolvesIdsToFilesInTheirSearchOrder shows.
    juce::File legacy = home.applicationDataFolder().getChildFile ("KyvDSP/KyvDSP ZRX/Presets");

    // Appends the text after the two-character prefix to the root's full path as plain text, so
    // the expected path is taken exactly as written; empty text gives an empty File.
    juce::File expectedFile (const juce::String& expected) const
    {
        if (expected.isEmpty())
            return {};

        const auto& root = expected.startsWith ("L:") ? legacy : store.presetsFolder;
        return juce::File (root.getFullPathName() + "/" + expected.substring (2));
    }

    void expectFiles (const std::vector<FileCase>& cases, const std::function<juce::File (const juce::String&)>& operation) const
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE ("input '" + c.input + "'");
            // A default File has an empty full path, so an operation that refuses its input
            // matches only an empty expectation.
            EXPECT_EQ (operation (c.input).getFullPathName(), expectedFile (c.expected).getFullPathName());
        }
    }
};
} // namespace

TEST (PresetNames, SanitisedNamesAreSafeFileNames)
{
    // Seventy characters; the expectations imply a cut at 64, which keeps the 62 A's, a dot and a
    // space, and stripping the trailing dot and space then leaves the 62 A's.
    const auto seventy = juce::String::repeatedString ("A", 62) + ". " + juce::String::repeatedString ("B", 6);
    // Seventy two-byte characters cut to the first 64, so the 64 counts characters, not bytes.
    const auto accented = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 70);
    const auto euro = juce::String::fromUTF8 ("\xe2\x82\xac"), eAcute = juce::String::fromUTF8 ("\xc3\xa9");
    // 62 grins take 248 bytes and fit the 251; 63 would take 252, so whole characters are dropped
    // until the name fits and none is split.
    const auto grins = [] (int count) // four bytes each in UTF-8
    { return juce::String::repeatedString (juce::String::charToString (0x1F600), count); };

    // Names whose part before any dot is a Windows device name, such as con, Aux, COM7 or lpt1 in
    // any case, clean to empty; near misses such as COM0, COM10, Console and NULL are kept.
    const std::vector<NameCase> cases {
        { "  My:Preset?.kyv ", "My Preset" },
        { "Lead   \tSynth...", "Lead Synth" },
        { "...", "" },
        { "", "" },
        { "   ", "" },
        { ".kyv", "" },
        { "Pad.KYV", "Pad" },
        { "con", "" },
        { "Aux.final", "" },
        { "COM7", "" },
        { "lpt1.x", "" },
        { "COM0", "COM0" },
        { "COM10", "COM10" },
        { "Console", "Console" },
        { "NULL", "NULL" },
        { seventy, juce::String::repeatedString ("A", 62) },
        { accented, accented.substring (0, 64) },
        // "<name>.kyv" within the 255 bytes of a file name: at most 251 for the name.
        { grins (62), grins (62) },
        { grins (63), grins (62) },
        { grins (64), grins (62) },
        { grins (60) + euro + euro + euro + eAcute, grins (60) + euro + euro + euro + eAcute }, // 251 bytes
        { grins (60) + euro + euro + euro + euro, grins (60) + euro + euro + euro }, // 252 bytes
        { grins (62) + " " + euro, grins (62) },
        { ".hidden", ".hidden" },
        { "Wow.. Nice", "Wow.. Nice" },
        { "Verse..Chorus", "Verse..Chorus" },
        { "a\\b/c", "a b c" },
        { "x|y<z>\"w\"*", "x y z w" },
        { juce::String ("tab") + juce::String::charToString (1) + "ctl", "tab ctl" },
        { "~root", "~root" },
        { "Rock & Roll #2 100%", "Rock & Roll #2 100%" },
        // Never ending in the extension, however it came to the end.
        { "Lead.kyv.kyv.kyv", "Lead" },
        { "Lead.kyv.", "Lead" },
        { "Lead.KYV?", "Lead" },
        { "Lead.kyv .kyv", "Lead" },
        { "CON.kyv.kyv", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("input '" + c.input + "'");
        EXPECT_EQ (PresetManager::sanitisePresetName (c.input), c.expected);
        EXPECT_EQ (PresetManager::sanitisePresetName (c.expected), c.expected) << "a clean name cleans to itself";
    }
}

// Bare names are searched in User under the presets folder, then at its top, then in the legacy
// folder: 'Warm' exists in all three and resolves to P:User/Warm.kyv, 'Top' takes P:Top.kyv over
// the legacy User copy, and 'Old' exists only in legacy. An id found nowhere, such as 'Ghost' or
// 'Factory/Missing', still names a file in the presets folder, while any id climbing out with
// '..', a drive path or blank text gives an empty File.
TEST_F (PresetIds, ResolvesIdsToFilesInTheirSearchOrder)
{
    for (const auto* path : { "User/Warm Pad.kyv", "User/Warm.kyv", "Warm.kyv", "Top.kyv" })
        writeText (store.presetsFolder.getChildFile (path), "x");

    for (const auto* path : { "User/Warm.kyv", "User/Top.kyv", "User/Old.kyv", "Factory/Nope.kyv" })
        writeText (legacy.getChildFile (path), "x");

    expectFiles ({
                     { " \\User\\Warm Pad.kyv ", "P:User/Warm Pad.kyv" },
                     { "/User/Warm Pad", "P:User/Warm Pad.kyv" },
                     { "User/Warm Pad.KYV", "P:User/Warm Pad.kyv" },
                     { "Warm", "P:User/Warm.kyv" },
                     { "Top", "P:Top.kyv" },
                     { "Old", "L:User/Old.kyv" },
                     { "Factory/Nope", "L:Factory/Nope.kyv" },
                     { "Factory/Missing", "P:Factory/Missing.kyv" },
                     { "Ghost", "P:Ghost.kyv" },
                     { "Default", "P:Default.kyv" },
                     { "../x", "" },
                     { "User/a..b", "P:User/a..b.kyv" },
                     { "Verse..Chorus", "P:Verse..Chorus.kyv" },
                     { "..", "" },
                     { "User/..", "" },
                     { "User/../x", "" },
                     { "C:/x", "" },
                     { "", "" },
                     { "   ", "" },
                     { "/", "" },
                     { "User\\..\\..\\x", "" },
                     { "~root", "P:~root.kyv" },
                     { "~/x", "P:~/x.kyv" },
                 },
                 [this] (const juce::String& id)
                 { return store.resolvePresetFile (id); });
}

// Only ids whose first segment is User or Factory map to a file ('user' in lower case is kept as
// written), and always under the presets folder: 'User/Legacy' names P:User/Legacy.kyv although
// only the legacy folder holds it. Other first segments, bare names and colons give an empty File.
TEST_F (PresetIds, FileForPresetIdOnlyNamesFactoryAndUserFiles)
{
    writeText (legacy.getChildFile ("User/Legacy.kyv"), "x");

    expectFiles ({
                     { "user/My Sound", "P:user/My Sound.kyv" },
                     { " /User/x.KYV ", "P:User/x.kyv" },
                     { "\\User\\Deep\\Bass", "P:User/Deep/Bass.kyv" },
                     { "Factory/Default", "P:Factory/Default.kyv" },
                     { "User/Legacy", "P:User/Legacy.kyv" },
                     { "User/~/x", "P:User/~/x.kyv" },
                     { "Other/x", "" },
                     { "x", "" },
                     { "", "" },
                     { "User/Verse..Chorus", "P:User/Verse..Chorus.kyv" },
                     { "User/a..b/..c", "P:User/a..b/..c.kyv" },
                     { "User/../x", "" },
                     { "User/..", "" },
                     { "..", "" },
                     { "User/a/../../x", "" },
                     { "User/a:b", "" },
                 },
                 [this] (const juce::String& id)
                 { return store.fileForPresetId (id); });
}

// The name goes through sanitisePresetName and lands in User; a name that cleans to empty, such as
// '...' or 'con', gives an empty File.
TEST_F (PresetIds, UserPresetFileComesFromTheSanitisedName)
{
    expectFiles ({
                     { " My:Preset?.kyv ", "P:User/My Preset.kyv" },
                     { "Lead.kyv.kyv", "P:User/Lead.kyv" },
                     { "a\\b", "P:User/a b.kyv" },
                     { "~root", "P:User/~root.kyv" },
                     { "...", "" },
                     { "con", "" },
                     { "Wow.. Nice", "P:User/Wow.. Nice.kyv" },
                 },
                 [this] (const juce::String& name)
                 { return store.getUserPresetFile (name); });
}

// Each hostile text is tried through all three entry points, the id form with a 'User/' prefix;
// every result must be empty or inside the presets folder.
TEST_F (PresetIds, NoIdOrNameLeadsOutOfThePresetFolders)
{
    const juce::StringArray hostile { "~", "~/", "~root", "~root/x", "User/~root", "~/.bashrc", "/etc/passwd", "//etc/passwd", "\\\\server\\share\\x", "User/./../x", "./x", "User/.", ".", "C:\\x", "User/\\..\\x", "Factory/~", "User//x", "~nobody/../../x", juce::String::fromUTF8 ("User/\xe2\x80\xa5/x") };

    for (const auto& input : hostile)
    {
        SCOPED_TRACE ("input '" + input + "'");

        for (const auto& file : { store.resolvePresetFile (input), store.fileForPresetId ("User/" + input), store.getUserPresetFile (input) })
            EXPECT_TRUE (file == juce::File() || file.isAChildOf (store.presetsFolder)) << file.getFullPathName();
    }
}

// A path lies inside a folder only when the folder's path goes on with a separator:
// a folder beside the preset folder whose name begins with its name, as a backup
// copy has, is outside it. Its presets are neither deleted nor trusted as the
// store's own, and a path below it is no path below the preset folder.
TEST_F (PresetIds, AFolderBesideThePresetFolderWhoseNameBeginsWithItsNameIsOutsideIt)
{
    const auto presets = PresetPaths::filesystemPathOf (store.presetsFolder);
    const auto backup = store.presetsFolder.getSiblingFile ("PresetsBackup").getChildFile ("Lead.kyv");
    const auto inside = store.presetsFolder.getChildFile ("User/Lead.kyv");

    // Each row is file, folder and expected relative path. A folder given with a trailing
    // separator still matches; the folder itself, the folder plus a separator, and any sibling
    // sharing its leading text are not below it.
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> paths {
        { presets / "Lead.kyv", presets, "Lead.kyv" },
        { presets / "User/Lead.kyv", presets, "User/Lead.kyv" },
        { presets / "Lead.kyv", presets.native() + "/", "Lead.kyv" },
        { presets.native() + "Backup/Lead.kyv", presets, std::nullopt },
        { presets.native() + ".kyv", presets, std::nullopt },
        { presets.native() + "/", presets, std::nullopt },
        { presets, presets, std::nullopt },
    };

    for (const auto& [file, folder, relative] : paths)
        EXPECT_EQ (PresetPaths::relativeBytes (file, folder), relative) << file << " below " << folder;

    // A preset of another plug-in's format is applied only from the store's folders.
    const auto foreign = "<OtherPlugInState><PARAM id=\"tubeMix\" value=\"33\"/></OtherPlugInState>";
    writeText (backup, foreign);
    writeText (inside, foreign);

    // The backup copy sits beside the presets folder, so it may not be deleted and its foreign
    // root is not applied: tubeMix stays at 0.
    EXPECT_FALSE (isDeletablePresetFile (PresetPaths::filesystemPathOf (backup), store.presetsFolder));
    EXPECT_FALSE (store.loadPresetFile (backup));
    EXPECT_EQ (host.valueOf ("tubeMix"), 0.0f);

    // The same text inside the presets folder is deletable and applied.
    EXPECT_TRUE (isDeletablePresetFile (PresetPaths::filesystemPathOf (inside), store.presetsFolder));
    EXPECT_TRUE (store.loadPresetFile (inside));
    EXPECT_EQ (host.valueOf ("tubeMix"), 33.0f);
}
