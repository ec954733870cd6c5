#include "PresetTestSupport.h"
#include "presets/NewFileBatch.h"
#include "presets/PresetPaths.h"

#include <gtest/gtest.h>

namespace
{
class NewFileBatches : public ::testing::Test
{
protected:
    TemporaryHome home;
    juce::File folder = home.folder().getChildFile ("presets");
    juce::File source = home.folder().getChildFile ("source.kyv");
    std::filesystem::path sourcePath = PresetPaths::filesystemPathOf (source);

    void SetUp() override { writeText (source, "whole preset"); }
};
} // namespace

// A staged file is where a crash would find it: not under its name, and not a file
// that a preset scan lists. Only the commit puts it in place; a batch given up
// without one leaves nothing behind.
TEST_F (NewFileBatches, AFileIsListedOnlyOnceItIsWholeUnderItsName)
{
    const auto target = folder.getChildFile ("Sub/Copy.kyv");

    {
        NewFileBatch givenUp;
        ASSERT_TRUE (givenUp.stageCopy (sourcePath, target));
        EXPECT_EQ (relativeFilesBelow (folder).size(), 1) << "the copy waits in a temporary";
    }

    EXPECT_TRUE (relativeFilesBelow (folder).isEmpty());

    NewFileBatch batch;
    ASSERT_TRUE (batch.stageCopy (sourcePath, target));
    EXPECT_FALSE (target.exists());
    EXPECT_TRUE (PresetPaths::findPresetFiles (PresetPaths::filesystemPathOf (folder), true).empty());

    EXPECT_EQ (batch.commit(), std::vector<NewFileBatch::Outcome> { NewFileBatch::Outcome::placed });
    EXPECT_EQ (bytesOf (target), bytesOf (source));
    EXPECT_EQ (relativeFilesBelow (folder), juce::StringArray { "Sub/Copy.kyv" });
}

// Whatever takes a target between the staging and the commit (another process, the
// user) stays as it is, and no temporary is left.
TEST_F (NewFileBatches, NeverReplacesWhatTakesATargetMeanwhile)
{
    using Outcome = NewFileBatch::Outcome;

    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> takeTarget;
        Outcome outcome;
    };

    const std::vector<Case> cases {
        { "Free.kyv", [] (const juce::File&) {}, Outcome::placed },
        { "Same.kyv", [this] (const juce::File& target)
          { writeText (target, source.loadFileAsString()); },
          Outcome::sameAlreadyThere },
        { "Other.kyv", [] (const juce::File& target)
          { writeText (target, "the user's own"); },
          Outcome::notPlaced },
        { "Folder.kyv", [] (const juce::File& target)
          { target.createDirectory(); },
          Outcome::notPlaced },
        { "Link.kyv", [] (const juce::File& target)
          { juce::File::createSymbolicLink (target, "nowhere", false); },
          Outcome::notPlaced },
    };

    NewFileBatch batch;

    for (const auto& c : cases)
        ASSERT_TRUE (batch.stageCopy (sourcePath, folder.getChildFile (c.name))) << c.name;

    for (const auto& c : cases)
        c.takeTarget (folder.getChildFile (c.name));

    const auto outcomes = batch.commit();
    ASSERT_EQ (outcomes.size(), cases.size());

    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ ((int) outcomes[i], (int) cases[i].outcome) << cases[i].name;

    EXPECT_EQ (bytesOf (folder.getChildFile ("Free.kyv")), bytesOf (source));
    EXPECT_EQ (folder.getChildFile ("Other.kyv").loadFileAsString(), "the user's own");
    EXPECT_TRUE (folder.getChildFile ("Folder.kyv").isDirectory());
    EXPECT_EQ (folder.getChildFile ("Link.kyv").getLinkedTarget(), folder.getChildFile ("nowhere"));
    EXPECT_EQ (relativeFilesBelow (folder), (juce::StringArray { "Free.kyv", "Link.kyv", "Other.kyv", "Same.kyv" }));
}
