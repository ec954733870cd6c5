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
    // Ids that differ only in letter case ("User/Foo", "User/foo") keep one order
    // from scan to scan, so stepping through them always goes the same way.
    std::sort (first, last, [] (const PresetEntry& a, const PresetEntry& b)
               { return PresetOrdering::naturalIdLess (a, b) || (! PresetOrdering::naturalIdLess (b, a) && a.id < b.id); });
}

void sortCategoryEntries (PresetEntryIterator first, PresetEntryIterator last, bool defaultFirst)
{
    std::sort (first, last, [defaultFirst] (const auto& a, const auto& b)
               { return PresetOrdering::defaultFirstNameLess (a, b, defaultFirst); });
}

void sortMenuCategoryEntries (PresetEntryIterator first, PresetEntryIterator last, bool defaultFirst)
{
    sortCategoryEntries (first, last, defaultFirst);
}

void sortCategoryNames (PresetNameIterator first, PresetNameIterator last)
{
    std::sort (first, last, PresetOrdering::lowerCaseNaturalLess);
}

void sortUncategorisedEntries (PresetEntryIterator first, PresetEntryIterator last)
{
    std::sort (first, last, PresetOrdering::lowerCaseNaturalIdLess);
}
