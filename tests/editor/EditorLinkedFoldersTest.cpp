#include "presets/PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The preset list an editor opened in a process of its own printed, as
// "id <tab> file" lines; the factory presets are only counted.
struct ListedPresets
{
    juce::StringArray others;
    int factory = 0;
};

ListedPresets parseList (const juce::String& output)
{
    ListedPresets listed;

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (! line.containsChar ('\t'))
            continue;

        if (line.startsWith ("Factory/"))
            ++listed.factory;
        else
            listed.others.add (line);
    }

    return listed;
}

void link (const juce::File& link, const juce::String& target)
{
    ASSERT_TRUE (juce::File::createSymbolicLink (link, target, false)) << link.getFullPathName();
}
} // namespace

// Links that lead back into the folder they sit in, under "User/" and in an
// earlier preset folder, next to a link to a folder outside the tree and one to a
// folder inside it. The editor runs in a process of its own, which is ended if it
// does not open in time.
TEST (EditorPresetFolders, OpenWithLoopingLinksAndListEachPresetOnce)
{
    TemporaryHome home;
    const auto presets = home.presetsFolder();
    const auto legacy = home.applicationDataFolder().getChildFile ("KyvDSP/KyvDSP ZRX/Presets");
    const auto outside = home.folder().getChildFile ("outside");

    for (const auto& file : { presets.getChildFile ("User/Mine.kyv"),
                              presets.getChildFile ("User/Sub/Deep.kyv"),
                              legacy.getChildFile ("Legacy/Old.kyv"),
                              outside.getChildFile ("Linked.kyv") })
        writeText (file, "<ZRXParamsV3_RESET/>");

    link (presets.getChildFile ("User/loop1"), ".");
    link (presets.getChildFile ("User/loop2"), ".");
    link (presets.getChildFile ("User/Alias"), "Sub");
    link (presets.getChildFile ("User/Shared"), outside.getFullPathName());
    link (legacy.getChildFile ("loop1"), ".");
    link (legacy.getChildFile ("Legacy/loop2"), "..");

    const auto run = runPresetProbe (juce::File (ZRX_EDITOR_PRESET_PROBE), home.folder(), { "env", "-u", "DISPLAY" }, { "list" });
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.exitCode, 0u) << "the editor did not open within " << probeTimeLimitSeconds << " s\n"
                                 << run.output;

    const auto listed = parseList (run.output);
    EXPECT_EQ (listed.factory, 19);
    const juce::StringArray expected { "Legacy/Old\t" + legacy.getChildFile ("Legacy/Old.kyv").getFullPathName(),
                                       "User/Mine\t" + presets.getChildFile ("User/Mine.kyv").getFullPathName(),
                                       "User/Shared/Linked\t" + presets.getChildFile ("User/Shared/Linked.kyv").getFullPathName(),
                                       "User/Sub/Deep\t" + presets.getChildFile ("User/Sub/Deep.kyv").getFullPathName() };
    EXPECT_EQ (listed.others.joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

// Two earlier presets whose names clean to one: the one the store copied is listed
// as its copy, and the other from its own folder, each with its own file, and each
// loads its own values. A name that needs no cleaning keeps its own target, wherever
// its folder lists it: "Lead " comes before "Lead", and ':' before '?'.
TEST (EditorPresetFolders, ListAnEarlierPresetThatWasNotCopiedFromItsOwnFolder)
{
    TemporaryHome home;
    const auto presets = home.presetsFolder();
    const auto legacy = home.applicationDataFolder().getChildFile ("KyvDSP/KyvDSP ZRX/Presets");

    struct Twins
    {
        juce::String copied, target, listedFromItsFolder;
    };

    const Twins twins[] { { "Warm:Pad", "Warm Pad", "Warm?Pad" }, { "Lead", "Lead", "Lead " } };
    const auto presetWithTube = [] (int value)
    { return "<ZRXParamsV3_RESET><PARAM id=\"tubeMix\" value=\"" + juce::String (value) + "\"/></ZRXParamsV3_RESET>"; };

    juce::StringArray expectedRows, expectedValues, loadArguments { "load" };

    for (const auto& twin : twins)
    {
        writeText (legacy.getChildFile (twin.copied + ".kyv"), presetWithTube (11));
        writeText (legacy.getChildFile (twin.listedFromItsFolder + ".kyv"), presetWithTube (22));
        expectedRows.add (twin.target + "\t" + presets.getChildFile (twin.target + ".kyv").getFullPathName());
        expectedRows.add (twin.listedFromItsFolder + "\t" + legacy.getChildFile (twin.listedFromItsFolder + ".kyv").getFullPathName());
        expectedValues.addArray ({ twin.target + "\t11", twin.listedFromItsFolder + "\t22" });
        loadArguments.addArray ({ twin.target, twin.listedFromItsFolder });
    }

    const auto run = runPresetProbe (juce::File (ZRX_EDITOR_PRESET_PROBE), home.folder(), { "env", "-u", "DISPLAY" }, { "list" });
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.exitCode, 0u) << run.output;

    auto rows = parseList (run.output).others;
    rows.sort (false);
    expectedRows.sort (false);
    EXPECT_EQ (rows.joinIntoString ("\n"), expectedRows.joinIntoString ("\n"));

    const auto loaded = runPresetProbe (juce::File (ZRX_EDITOR_PRESET_PROBE), home.folder(), { "env", "-u", "DISPLAY" }, loadArguments);
    ASSERT_TRUE (loaded.finished);
    ASSERT_EQ (loaded.exitCode, 0u) << loaded.output;
    EXPECT_EQ (parseList (loaded.output).others.joinIntoString ("\n"), expectedValues.joinIntoString ("\n"));
}
