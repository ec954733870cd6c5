#include "presets/PresetOrdering.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
PresetEntry entry (const juce::String& id, const juce::String& name = {})
{
    return { id, name.isEmpty() ? id : name, id.startsWithIgnoreCase ("Factory/") };
}

std::vector<juce::String> idsOf (const std::vector<PresetEntry>& entries)
{
    std::vector<juce::String> ids;

    for (const auto& e : entries)
        ids.push_back (e.id);

    return ids;
}

struct OrderCase
{
    const char* before;
    const char* after;
};
} // namespace

TEST (PresetOrdering, NaturalOrderPutsTheFirstTextBeforeTheSecond)
{
    const OrderCase cases[] = {
        { "Preset 9", "Preset 10" },
        { "Preset 02", "Preset 1" },
        { "Vox", "Vox 2" },
        { "a b", "ab" },
        { "_Init", "Alpha" },
        { "-Lead", "Alpha" },
        { "alpha", "Beta" },
        { "Bass", "bass 2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.before) + " < " + c.after);
        EXPECT_TRUE (PresetOrdering::lowerCaseNaturalLess (c.before, c.after));
        EXPECT_FALSE (PresetOrdering::lowerCaseNaturalLess (c.after, c.before));
        EXPECT_TRUE (PresetOrdering::naturalIdLess (entry (c.before), entry (c.after)));
        EXPECT_TRUE (PresetOrdering::lowerCaseNaturalIdLess (entry (c.before), entry (c.after)));
    }
}

TEST (PresetOrdering, TextsThatDifferOnlyInCaseAreEqual)
{
    EXPECT_FALSE (PresetOrdering::lowerCaseNaturalLess ("vox presence", "Vox Presence"));
    EXPECT_FALSE (PresetOrdering::lowerCaseNaturalLess ("Vox Presence", "vox presence"));
    EXPECT_FALSE (PresetOrdering::naturalIdLess (entry ("User/vox"), entry ("User/VOX")));
    EXPECT_FALSE (PresetOrdering::naturalIdLess (entry ("User/VOX"), entry ("User/vox")));
}

TEST (PresetOrdering, WholeListIsOrderedByWholeIds)
{
    std::vector<PresetEntry> entries { entry ("Warm"), entry ("User/Pad 10"), entry ("Factory/Vox Presence"), entry ("User/pad 9"), entry ("Bass"), entry ("Factory/Default") };
    sortPresetEntriesById (entries.begin(), entries.end());

    const std::vector<juce::String> expected { "Bass", "Factory/Default", "Factory/Vox Presence", "User/pad 9", "User/Pad 10", "Warm" };
    EXPECT_EQ (idsOf (entries), expected);

    sortUncategorisedEntries (entries.begin(), entries.end());
    EXPECT_EQ (idsOf (entries), expected);
}

// Entries that an ordering holds equal, case twins above all, come in one order
// whichever order the folder listed them in, and the menu shows them in the
// order stepping goes through them.
TEST (PresetOrdering, TiesComeInTheWholeListsOrderInEveryList)
{
    const std::pair<const char*, std::function<void (std::vector<PresetEntry>&)>> sorts[] {
        { "whole list", [] (auto& e)
          { sortPresetEntriesById (e.begin(), e.end()); } },
        { "category", [] (auto& e)
          { sortCategoryEntries (e.begin(), e.end(), false); } },
        { "menu category", [] (auto& e)
          { sortMenuCategoryEntries (e.begin(), e.end(), false); } },
        { "menu factory category", [] (auto& e)
          { sortMenuCategoryEntries (e.begin(), e.end(), true); } },
        { "menu uncategorised", [] (auto& e)
          { sortUncategorisedEntries (e.begin(), e.end()); } },
    };

    const std::vector<PresetEntry> tiedPairs[] {
        { entry ("User/Foo", "Foo"), entry ("User/foo", "foo") },
        { entry ("User/a/Pad", "Pad"), entry ("User/B/Pad", "Pad") },
        { entry ("Factory/Vox", "Vox"), entry ("Factory/vox", "vox") },
    };

    for (const auto& [what, sort] : sorts)
    {
        for (const auto& ordered : tiedPairs)
        {
            SCOPED_TRACE (juce::String (what) + ": " + ordered[0].id + ", " + ordered[1].id);

            for (auto entries : { ordered, std::vector { ordered[1], ordered[0] } })
            {
                sort (entries);
                EXPECT_EQ (idsOf (entries), idsOf (ordered));
            }
        }
    }

    for (auto names : { std::vector<juce::String> { "user", "User" }, std::vector<juce::String> { "User", "user" } })
    {
        sortCategoryNames (names.begin(), names.end());
        EXPECT_EQ (names, (std::vector<juce::String> { "User", "user" }));
    }
}

TEST (PresetOrdering, FactoryCategoryPutsTheDefaultFirst)
{
    const std::vector<PresetEntry> category { entry ("Factory/Drums Big Rooms", "Drums Big Rooms"),
                                              entry ("Factory/Default", "Default"),
                                              entry ("Factory/Bass Presence", "Bass Presence") };

    for (auto* sort : { &sortCategoryEntries, &sortMenuCategoryEntries })
    {
        auto defaultFirst = category;
        sort (defaultFirst.begin(), defaultFirst.end(), true);
        EXPECT_EQ (idsOf (defaultFirst), (std::vector<juce::String> { "Factory/Default", "Factory/Bass Presence", "Factory/Drums Big Rooms" }));

        auto byName = category;
        sort (byName.begin(), byName.end(), false);
        EXPECT_EQ (idsOf (byName), (std::vector<juce::String> { "Factory/Bass Presence", "Factory/Default", "Factory/Drums Big Rooms" }));
    }
}

TEST (PresetOrdering, DefaultIdIsRecognisedInAnyCase)
{
    const auto lowerDefault = entry ("factory/default", "Zed");
    const auto other = entry ("Factory/Alpha", "Alpha");

    EXPECT_TRUE (PresetOrdering::defaultFirstNameLess (lowerDefault, other, true));
    EXPECT_FALSE (PresetOrdering::defaultFirstNameLess (other, lowerDefault, true));
    EXPECT_FALSE (PresetOrdering::defaultFirstNameLess (lowerDefault, other, false));
}

TEST (PresetOrdering, CategoryNamesSortNaturallyIgnoringCase)
{
    std::vector<juce::String> names { "User", "factory", "Bass 10", "bass 9", "_Misc" };
    sortCategoryNames (names.begin(), names.end());
    EXPECT_EQ (names, (std::vector<juce::String> { "_Misc", "bass 9", "Bass 10", "factory", "User" }));
}
