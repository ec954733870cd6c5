/*
 * Checks that a PresetListReader refreshed again and again after changes on disk ends up with the
 * same entries, order and files as a reader built fresh, and that its version moves only when
 * something changed. Presets are small files written under a temporary home, both into the store's
 * presets folder and into an earlier folder under application data that the store also reads. Each
 * change is applied, the kept reader is refreshed, and its result is compared with a new reader's.
 */
#include "editor/PresetListReader.h"
#include "presets/FileNameText.h"
#include "presets/ParameterHost.h"
#include "presets/PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::StringArray idsOf (const PresetListReader& reader)
{
    juce::StringArray ids;

    for (const auto& entry : reader.entries())
        ids.add (entry.id);

    return ids;
}

juce::StringArray filesOf (const PresetListReader& reader)
{
    juce::StringArray files;

    for (const auto& entry : reader.entries())
        files.add (entry.id + " = " + FileNameText::textOf (reader.files().at (entry.id).path()));

    return files;
}
} // namespace

// A reader kept from refresh to refresh puts new presets in place of its own and
// drops gone ones; whatever the changes, its list is the one a new reader reads,
// in the same order with the same files.
TEST (PresetListReader, AListKeptUpToDateIsTheListReadAfresh)
{
    TemporaryHome home;
    ParameterHost host;
    PresetManager store (host.parameters, "ZRX", home.applicationDataFolder(), home.folder().getChildFile ("common"));
    const auto presets = store.presetsFolder;
    const auto earlier = home.applicationDataFolder().getChildFile ("KyvDSP/KyvDSP ZRX/Presets");

    const auto write = [] (const juce::File& folder, const juce::String& name)
    { writeText (folder.getChildFile (name + ".kyv"), "<ZRXParamsV3_RESET/>"); };

    // This writes 300 presets spread over 7 subfolders by i % 7, so each folder holds about 43.
    for (int i = 0; i < 300; ++i)
        write (presets, "User/Pad " + juce::String (i % 7) + "/Pad " + juce::String (i));

    PresetListReader kept;
    kept.refresh (store);

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };

    const Change changes[] {
        { "a few added, among them case twins and numbers", [&]
          {
              // Case and numeric twins of the existing Pad 10 in folder Pad 3, a name with a
              // trailing space beside its plain form, a top-level preset and a new folder.
              for (const auto* name : { "User/pad 3/Pad 10", "User/Pad 3/Pad 010", "User/Pad 3/pad 10", "User/Keys ", "User/Keys", "Top", "User/Pad 10/x" })
                  write (presets, name);
          } },
        { "a few removed", [&]
          {
              for (const auto* name : { "User/Pad 0/Pad 0", "User/Pad 3/Pad 010", "User/Keys " })
                  presets.getChildFile (juce::String (name) + ".kyv").deleteFile();
          } },
        { "one renamed", [&]
          { presets.getChildFile ("User/Pad 1/Pad 1.kyv").moveFileTo (presets.getChildFile ("User/Pad 1/Pad 1000.kyv")); } },
        { "an earlier folder's presets appear, one of them shadowed", [&]
          {
              // Pad 2 already exists in the current folder (2 % 7 = 2), so this copy stays hidden
              // until a later change deletes the current one.
              write (earlier, "User/Pad 2/Pad 2");
              write (earlier, "Older/Pad");
          } },
        { "a preset that shadowed an earlier one goes", [&]
          { presets.getChildFile ("User/Pad 2/Pad 2.kyv").deleteFile(); } },
        { "a whole folder goes", [&]
          { presets.getChildFile ("User/Pad 4").deleteRecursively(); } },
        { "many added at once", [&]
          {
              for (int i = 0; i < 400; ++i)
                  write (presets, "User/More/Preset " + juce::String (i));
          } },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        change.apply();

        const auto versionBefore = kept.version();
        kept.refresh (store);
        // Every change must move the version, so callers that watch it know to rebuild.
        EXPECT_NE (kept.version(), versionBefore);

        PresetListReader afresh;
        afresh.refresh (store);
        // The ids are joined so that a mismatch prints both lists in full, showing order as well
        // as content.
        EXPECT_EQ (idsOf (kept).joinIntoString ("\n"), idsOf (afresh).joinIntoString ("\n"));
        EXPECT_EQ (filesOf (kept), filesOf (afresh));
        EXPECT_EQ (kept.files().size(), kept.entries().size());

        const auto versionAfter = kept.version();
        kept.refresh (store);
        EXPECT_EQ (kept.version(), versionAfter) << "nothing changed, yet the list was built again";
    }
}
