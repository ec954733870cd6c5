#pragma once

#include "PresetFile.h"

#include <juce_core/juce_core.h>

#include <vector>

// One entry of a preset list, with the file it was listed from: two files whose
// names read alike share an id, never a file.
struct PresetEntry
{
    juce::String id;
    juce::String name; // what the list shows: the whole id, or the name within its category
    bool isFactory = false;
    PresetFile file {};
};

// The orderings of preset lists: natural text order with case ignored, so that
// 'Preset 9' comes before 'Preset 10'. Each sort reorders its range in place and
// is not stable.
namespace PresetOrdering
{
bool naturalIdLess (const PresetEntry& a, const PresetEntry& b);
bool lowerCaseNaturalIdLess (const PresetEntry& a, const PresetEntry& b);
bool lowerCaseNaturalLess (const juce::String& x, const juce::String& y);
// With defaultFirst, the entry of the default preset comes before every other.
bool defaultFirstNameLess (const PresetEntry& a, const PresetEntry& b, bool defaultFirst);
} // namespace PresetOrdering

using PresetEntryIterator = std::vector<PresetEntry>::iterator;
using PresetNameIterator = std::vector<juce::String>::iterator;

void sortPresetEntriesById (PresetEntryIterator first, PresetEntryIterator last);
// Puts each of entries into a list in the order of sortPresetEntriesById where
// that sort would put it, at the cost of a few comparisons each.
void insertPresetEntriesById (std::vector<PresetEntry>& sorted, std::vector<PresetEntry> entries);
void sortCategoryEntries (PresetEntryIterator first, PresetEntryIterator last, bool defaultFirst);
void sortMenuCategoryEntries (PresetEntryIterator first, PresetEntryIterator last, bool defaultFirst);
void sortCategoryNames (PresetNameIterator first, PresetNameIterator last);
void sortUncategorisedEntries (PresetEntryIterator first, PresetEntryIterator last);
