#pragma once

#include "presets/PresetOrdering.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

class PresetManager;

// The editor's preset list grouped for the menu: entries by category (keyed by
// the category text) with their short names, and the ids without a category.
struct PresetGroups
{
    std::map<juce::String, std::vector<PresetEntry>> categories;
    std::vector<PresetEntry> uncategorised;
};

// Appends the id of every ".kyv" file below folder, relative to base, with '/'
// separators and without the extension.
void scanPresetFolder (const juce::File& folder, const juce::File& base, std::vector<juce::String>& ids);

// The folder the preset ids are relative to; empty without a preset store.
juce::File getPresetRootFolder (PresetManager* presetManager);

// Splits "Category/.../name" into its first and last parts; false when the id has
// no category or no name.
bool splitPresetName (const juce::String& id, juce::String& category, juce::String& name);

bool isFactoryPresetName (const juce::String& id);

// The default preset's id as listed, else a plain "Default", else the first entry;
// "Default" for an empty list. Never empty.
juce::String findDefaultPresetId (const std::vector<PresetEntry>& list);
