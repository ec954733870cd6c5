#include "PresetOrdering.h"

#include <algorithm>

namespace PresetOrdering
{
namespace
{
constexpr const char* defaultPresetId = "Factory/Default";

bool naturalLess (const juce::String& x, const juce::String& y)
{
    return x.compareNatural (y, false) < 0;
}

bool isDefaultPreset (const PresetEntry& entry)
{
    return entry.id.equalsIgnoreCase (defaultPresetId);
}

// Entries that an ordering holds equal, such as the case twins "User/Foo" and
// "User/foo", fall back to the whole list's order and then to the exact ids, so
// that every list shows them in the order stepping goes through them, scan after
// scan.
template <typename Less>
auto withTieBreak (Less less)
{
    return [less] (const PresetEntry& a, const PresetEntry& b)
    {
        if (less (a, b) || less (b, a))
            return less (a, b);

        if (naturalIdLess (a, b) || naturalIdLess (b, a))
            return naturalIdLess (a, b);

        return a.id < b.id;
    };
}
} // namespace

bool naturalIdLess (const PresetEntry& a, const PresetEntry& b)
{
    return naturalLess (a.id, b.id);
}

bool lowerCaseNaturalIdLess (const PresetEntry& a, const PresetEntry& b)
{
    return lowerCaseNaturalLess (a.id, b.id);
}

bool lowerCaseNaturalLess (const juce::String& x, const juce::String& y)
{
    return naturalLess (x.toLowerCase(), y.toLowerCase());
}

bool defaultFirstNameLess (const PresetEntry& a, const PresetEntry& b, bool defaultFirst)
{
    if (defaultFirst && isDefaultPreset (a) != isDefaultPreset (b))
        return isDefaultPreset (a);

    return lowerCaseNaturalLess (a.name, b.name);
}
} // namespace PresetOrdering

void sortPresetEntriesById (PresetEntryIterator first, PresetEntryIterator last)
{
    std::sort (first, last, PresetOrdering::withTieBreak (PresetOrdering::naturalIdLess));
}

void sortCategoryEntries (PresetEntryIterator first, PresetEntryIterator last, bool defaultFirst)
{
    std::sort (first, last, PresetOrdering::withTieBreak ([defaultFirst] (const PresetEntry& a, const PresetEntry& b)
                                                          { return PresetOrdering::defaultFirstNameLess (a, b, defaultFirst); }));
}

void sortMenuCategoryEntries (PresetEntryIterator first, PresetEntryIterator last, bool defaultFirst)
{
    sortCategoryEntries (first, last, defaultFirst);
}

void sortCategoryNames (PresetNameIterator first, PresetNameIterator last)
{
    // Folders that differ only in case ("User", "user") keep one order as well.
    std::sort (first, last, [] (const juce::String& x, const juce::String& y)
               { return PresetOrdering::lowerCaseNaturalLess (x, y) || (! PresetOrdering::lowerCaseNaturalLess (y, x) && x < y); });
}

void sortUncategorisedEntries (PresetEntryIterator first, PresetEntryIterator last)
{
    std::sort (first, last, PresetOrdering::withTieBreak (PresetOrdering::lowerCaseNaturalIdLess));
}
