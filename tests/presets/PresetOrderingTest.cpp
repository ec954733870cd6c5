/*
 * Checks how preset entries and category names are ordered: the comparison helpers in
 * PresetOrdering, the sort functions over PresetEntry ranges, and NaturalOrderKey. The helpers
 * build entries from ids and reduce sorted vectors to id lists, so each result compares as a plain
 * list of strings. The tests cover pairwise order and case-blind equality, and check that ties
 * come out in one order whatever the input order. They also cover the default-first rule for
 * factory categories and check that precomputed keys agree with juce::String::compareNatural on
 * every pair of a varied text set. The last test rebuilds each ordering from its definition plus
 * tie-break, then checks every sort against it over rotated inputs.
 */
#include "presets/NaturalOrderKey.h"
#include "presets/PresetOrdering.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// An empty name falls back to the id. The last field is true when the id starts with "Factory/" in
// any case, so "factory/default" counts as a factory entry.
PresetEntry entry (const juce::String& id, const juce::String& name = {})
{
    return { id, name.isEmpty() ? id : name, id.startsWithIgnoreCase ("Factory/") };
}

// Keeps the entries' order, so EXPECT_EQ on the result checks the order of a sort and prints
// readable ids on failure.
std::vector<juce::String> idsOf (const std::vector<PresetEntry>& entries)
{
    std::vector<juce::String> ids;

    for (const auto& e : entries)
        ids.push_back (e.id);

    return ids;
}

// A pair of texts where before must sort strictly ahead of after under every comparison the loop
// below checks.
struct OrderCase
{
    const char* before;
    const char* after;
};
} // namespace

TEST (PresetOrdering, NaturalOrderPutsTheFirstTextBeforeTheSecond)
{
    // "Preset 9" before "Preset 10" shows digit runs compared by value, while "Preset 02" before
    // "Preset 1" shows a zero-led run not compared by value. "_Init" and "-Lead" lead letters, and
    // "alpha" before "Beta" and "Bass" before "bass 2" show case ignored.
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
        // Checking both directions proves the comparison strict, not merely non-greater; entry()
        // uses each text as both id and name.
        EXPECT_TRUE (PresetOrdering::lowerCaseNaturalLess (c.before, c.after));
        EXPECT_FALSE (PresetOrdering::lowerCaseNaturalLess (c.after, c.before));
        EXPECT_TRUE (PresetOrdering::naturalIdLess (entry (c.before), entry (c.after)));
        EXPECT_TRUE (PresetOrdering::lowerCaseNaturalIdLess (entry (c.before), entry (c.after)));
    }
}

TEST (PresetOrdering, TextsThatDifferOnlyInCaseAreEqual)
{
    // Neither direction is less, so these are ties that only a tie-break can order; the tie tests
    // below rely on this.
    EXPECT_FALSE (PresetOrdering::lowerCaseNaturalLess ("vox presence", "Vox Presence"));
    EXPECT_FALSE (PresetOrdering::lowerCaseNaturalLess ("Vox Presence", "vox presence"));
    EXPECT_FALSE (PresetOrdering::naturalIdLess (entry ("User/vox"), entry ("User/VOX")));
    EXPECT_FALSE (PresetOrdering::naturalIdLess (entry ("User/VOX"), entry ("User/vox")));
}

TEST (PresetOrdering, WholeListIsOrderedByWholeIds)
{
    // Entries with and without a folder are mixed in a shuffled order; "User/pad 9" must precede
    // "User/Pad 10" by number despite the capital.
    std::vector<PresetEntry> entries { entry ("Warm"), entry ("User/Pad 10"), entry ("Factory/Vox Presence"), entry ("User/pad 9"), entry ("Bass"), entry ("Factory/Default") };
    sortPresetEntriesById (entries.begin(), entries.end());

    const std::vector<juce::String> expected { "Bass", "Factory/Default", "Factory/Vox Presence", "User/pad 9", "User/Pad 10", "Warm" };
    EXPECT_EQ (idsOf (entries), expected);

    // Sorting the already-ordered list by the lower-cased id changes nothing here, since lowering
    // the ids alters no comparison among these six.
    sortUncategorisedEntries (entries.begin(), entries.end());
    EXPECT_EQ (idsOf (entries), expected);
}

// Entries that an ordering holds equal, case twins above all, come in one order
// whichever order the folder listed them in, and the menu shows them in the
// order stepping goes through them.
TEST (PresetOrdering, TiesComeInTheWholeListsOrderInEveryList)
{
    // Wraps each sort to take a whole vector, so one loop applies them all; the bool given to the
    // category sorts is the default-first flag.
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

    // Each pair is listed in the order every sort must produce: case twins, one name under two
    // folders, and factory case twins.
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

            // Sorts the pair as listed and reversed; both must end in the listed order, so the
            // result cannot depend on the order the entries arrived in.
            for (auto entries : { ordered, std::vector { ordered[1], ordered[0] } })
            {
                sort (entries);
                EXPECT_EQ (idsOf (entries), idsOf (ordered));
            }
        }
    }

    // Category names differing only in case must also settle into one order from either start,
    // "User" ahead of "user".
    for (auto names : { std::vector<juce::String> { "user", "User" }, std::vector<juce::String> { "User", "user" } })
    {
        sortCategoryNames (names.begin(), names.end());
        EXPECT_EQ (names, (std::vector<juce::String> { "User", "user" }));
    }
}

// With the flag set, both category sorts lift Factory/Default above "Bass Presence"; without it,
// Default falls between "Bass Presence" and "Drums Big Rooms" by name.
TEST (PresetOrdering, FactoryCategoryPutsTheDefaultFirst)
{
    const std::vector<PresetEntry> category { entry ("Factory/Drums Big Rooms", "Drums Big Rooms"),
                                              entry ("Factory/Default", "Default"),
                                              entry ("Factory/Bass Presence", "Bass Presence") };

    // Taking the address of both functions in one list needs them to share a signature, so the
    // same expectations check each of them.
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
    // The default is matched by id, not name: named "Zed", it still precedes "Alpha" with the flag
    // set, while without it "Zed" is not less than "Alpha".
    const auto lowerDefault = entry ("factory/default", "Zed");
    const auto other = entry ("Factory/Alpha", "Alpha");

    EXPECT_TRUE (PresetOrdering::defaultFirstNameLess (lowerDefault, other, true));
    EXPECT_FALSE (PresetOrdering::defaultFirstNameLess (other, lowerDefault, true));
    EXPECT_FALSE (PresetOrdering::defaultFirstNameLess (lowerDefault, other, false));
}

TEST (PresetOrdering, CategoryNamesSortNaturallyIgnoringCase)
{
    // "_Misc" leads, and "bass 9" precedes "Bass 10" by number even though case differs.
    std::vector<juce::String> names { "User", "factory", "Bass 10", "bass 9", "_Misc" };
    sortCategoryNames (names.begin(), names.end());
    EXPECT_EQ (names, (std::vector<juce::String> { "_Misc", "bass 9", "Bass 10", "factory", "User" }));
}

// The sorts order by keys made once per entry; each key must compare as the
// framework's natural comparison compares the texts, quirks included: leading
// white space counts for nothing, later runs of it for one step, and digit runs
// compare as numbers unless one starts with '0'.
TEST (PresetOrdering, SortKeysCompareAsTheNaturalComparisonDoes)
{
    // clang-format off
    const juce::StringArray texts {
        "", " ", "\t", "a", "A", "a ", "a  ", " a", "  a", "a b", "a  b", "a\tb", "ab", "aB", "a-b", "a_b",
        "Preset 9", "Preset 10", "Preset 010", "Preset 02", "Preset 2", "Preset 0", "Preset 00", "Preset 1a", "Preset 1 a",
        "Preset1", "Preset 1", "x123456789012345678901234567890", "x123456789012345678901234567891", "x99", "x099", "x0099",
        "_Init", "-Lead", "Alpha", "alpha", "ALPHA", "Alpha 2", "alpha2", "12", "012", "1 2", "1.5", "1,5", "Track #3", "Track #03",
        "Kick!", "Kick", "Kick 1", "Kick1", "Kick01", "User/Bass", "User/bass 2", "User/Bass/Deep", "Factory/Default",
        juce::CharPointer_UTF8 ("\xc3\x89lan"), juce::CharPointer_UTF8 ("\xc3\xa9lan"), "elan", juce::CharPointer_UTF8 ("Stra\xc3\x9f" "e"),
        "STRASSE", juce::CharPointer_UTF8 ("\xc3\x9f"), juce::CharPointer_UTF8 ("\xc5\xbf"), "s", "S", juce::CharPointer_UTF8 ("\xce\xa9"),
        juce::CharPointer_UTF8 ("\xcf\x89"), juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac"), juce::CharPointer_UTF8 ("\xd9\xa3"),
        juce::CharPointer_UTF8 ("a\xd9\xa3" "1"), juce::CharPointer_UTF8 ("a1\xd9\xa3"), juce::CharPointer_UTF8 ("a\xc2\xa0" "b"), "a\nb",
        juce::CharPointer_UTF8 ("\xf0\x9f\x98\x80"), juce::CharPointer_UTF8 ("a\xf0\x9f\x98\x80"), juce::CharPointer_UTF8 ("a\xc3\xa9"),
        juce::CharPointer_UTF8 ("a\xe6\x97\xa5"), "a01b", "a1b", "a001", "a01", "x1y2", "x1y10", "a 1", "a1", "1", "0", "00", "000", "09", "9",
        "10", "9a", "0a", "1 ", "1  x", "1 x",
    };
    // clang-format on

    const auto sign = [] (int x)
    { return (x > 0) - (x < 0); };

    // Every ordered pair, each text against itself included, is compared; only signs are checked,
    // since the two compare functions need not agree in magnitude.
    for (const auto& a : texts)
        for (const auto& b : texts)
            EXPECT_EQ (sign (NaturalOrderKey (a).compare (NaturalOrderKey (b))), sign (a.compareNatural (b, false)))
                << a.quoted() << " against " << b.quoted();
}

// Each sort orders by its own texts: the whole id, the name in lower case, the id
// in lower case; entries those hold equal come in the id's natural order, then by
// the exact id.
TEST (PresetOrdering, EverySortFollowsItsOrderingWithItsTieBreak)
{
    // Each name is the part after the last '/'. The ids include case variants, a trailing space, a
    // lower-case folder and both spellings of the default, so every tie-break level gets used.
    std::vector<PresetEntry> entries;

    for (const auto* id : { "User/Pad 10", "User/pad 9", "User/PAD 9", "User/Pad 09", "User/Keys", "User/Keys ", "User/keys", "user/Keys", "Factory/Default", "factory/default", "User/Zed", "User/_Init", "User/a b", "User/ab" })
        entries.push_back (entry (id, juce::String (id).fromLastOccurrenceOf ("/", false, false)));

    // The false argument makes compareNatural ignore case, so the exact-id step in the tie-break
    // is what finally separates case twins.
    const auto natural = [] (const juce::String& x, const juce::String& y)
    { return x.compareNatural (y, false); };

    // Less-than from the orderings' definitions, with the tie-break.
    const auto withTieBreak = [&natural] (std::function<int (const PresetEntry&, const PresetEntry&)> order)
    {
        // A three-way ordering becomes a strict less: the ordering decides first, equal entries
        // fall back to the natural id order, then to exact string order. "User/Keys" and
        // "User/keys" tie naturally and are split there, 'K' before 'k'.
        return [order, &natural] (const PresetEntry& a, const PresetEntry& b)
        {
            if (const auto o = order (a, b); o != 0)
                return o < 0;

            if (const auto o = natural (a.id, b.id); o != 0)
                return o < 0;

            return a.id < b.id;
        };
    };

    const auto byId = withTieBreak ([&natural] (const PresetEntry& a, const PresetEntry& b)
                                    { return natural (a.id, b.id); });
    const auto byLowerId = withTieBreak ([&natural] (const PresetEntry& a, const PresetEntry& b)
                                         { return natural (a.id.toLowerCase(), b.id.toLowerCase()); });
    // With defaultFirst, an id equal to Factory/Default in any case beats any other id; otherwise
    // the lower-cased names decide naturally.
    const auto byName = [&natural, &withTieBreak] (bool defaultFirst)
    {
        return withTieBreak ([&natural, defaultFirst] (const PresetEntry& a, const PresetEntry& b)
                             {
                                 const auto isDefault = [] (const PresetEntry& e)
                                 { return e.id.equalsIgnoreCase ("Factory/Default"); };

                                 if (defaultFirst && isDefault (a) != isDefault (b))
                                     return isDefault (a) ? -1 : 1;

                                 return natural (a.name.toLowerCase(), b.name.toLowerCase()); });
    };

    struct Case
    {
        const char* sort;
        std::function<void (PresetEntryIterator, PresetEntryIterator)> apply;
        std::function<bool (const PresetEntry&, const PresetEntry&)> less;
    };

    // sortCategoryEntries is checked only without the default flag, and sortMenuCategoryEntries
    // only with it.
    const Case cases[] {
        { "sortPresetEntriesById", sortPresetEntriesById, byId },
        { "sortUncategorisedEntries", sortUncategorisedEntries, byLowerId },
        { "sortCategoryEntries", [] (auto first, auto last)
          { sortCategoryEntries (first, last, false); },
          byName (false) },
        { "sortMenuCategoryEntries, default first", [] (auto first, auto last)
          { sortMenuCategoryEntries (first, last, true); },
          byName (true) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sort);
        auto expected = entries;
        // The expected order comes from std::sort with the reference less, which is a strict total
        // order here because only identical ids can tie.
        std::sort (expected.begin(), expected.end(), c.less);

        // With fourteen entries and a step of 5, the starts are 0, 5 and 10, so each sort sees
        // three input orders.
        for (int rotation = 0; rotation < (int) entries.size(); rotation += 5)
        {
            auto sorted = entries;
            std::rotate (sorted.begin(), sorted.begin() + rotation, sorted.end());
            c.apply (sorted.begin(), sorted.end());
            EXPECT_EQ (idsOf (sorted), idsOf (expected));
        }
    }
}
