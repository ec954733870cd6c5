#include "PresetOrdering.h"

#include "NaturalOrderKey.h"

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

namespace
{
// Sorts the range by the order of what sortKey makes of each entry, each key made
// once: the orderings compare texts naturally, which costs far more per comparison
// than comparing keys.
template <typename SortKey>
void sortByKeys (PresetEntryIterator first, PresetEntryIterator last, SortKey sortKey)
{
    using Key = decltype (sortKey (*first));
    std::vector<Key> keys;
    std::vector<size_t> order;
    keys.reserve ((size_t) std::distance (first, last));

    for (auto it = first; it != last; ++it)
    {
        order.push_back (keys.size());
        keys.push_back (sortKey (*it));
    }

    std::sort (order.begin(), order.end(), [&keys] (size_t a, size_t b)
               { return keys[a] < keys[b]; });

    std::vector<PresetEntry> sorted;
    sorted.reserve (order.size());

    for (const auto index : order)
        sorted.push_back (std::move (first[(std::ptrdiff_t) index]));

    std::move (sorted.begin(), sorted.end(), first);
}

// The key of an ordering with its tie-break. Entries that an ordering holds equal,
// such as the case twins "User/Foo" and "User/foo", fall back to the whole list's
// order and then to the exact ids, so that every list shows them in the order
// stepping goes through them, scan after scan.
struct OrderKey
{
    int group = 0;
    NaturalOrderKey text;
    juce::String id;

    // Ties are rare, so the ids are compared only then, as texts: a key for each
    // id would cost more than all the ties.
    bool operator<(const OrderKey& other) const
    {
        if (group != other.group)
            return group < other.group;

        if (const auto order = text.compare (other.text); order != 0)
            return order < 0;

        if (const auto order = id.compareNatural (other.id, false); order != 0)
            return order < 0;

        return id < other.id;
    }
};

OrderKey idOrderKey (const PresetEntry& e)
{
    return { 0, NaturalOrderKey (e.id), e.id };
}
} // namespace

void sortPresetEntriesById (PresetEntryIterator first, PresetEntryIterator last)
{
    sortByKeys (first, last, idOrderKey);
}

void insertPresetEntriesById (std::vector<PresetEntry>& sorted, std::vector<PresetEntry> entries)
{
    sorted.reserve (sorted.size() + entries.size());

    for (auto& entry : entries)
    {
        const auto key = idOrderKey (entry);
        const auto place = std::upper_bound (sorted.begin(), sorted.end(), key, [] (const OrderKey& k, const PresetEntry& e)
                                             { return k < idOrderKey (e); });
        sorted.insert (place, std::move (entry));
    }
}

void sortCategoryEntries (PresetEntryIterator first, PresetEntryIterator last, bool defaultFirst)
{
    sortByKeys (first, last, [defaultFirst] (const PresetEntry& e)
                { return OrderKey { defaultFirst && PresetOrdering::isDefaultPreset (e) ? 0 : 1, NaturalOrderKey (e.name.toLowerCase()), e.id }; });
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
    sortByKeys (first, last, [] (const PresetEntry& e)
                { return OrderKey { 0, NaturalOrderKey (e.id.toLowerCase()), e.id }; });
}
