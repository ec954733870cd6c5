#pragma once

#include "editor/dialogs/PresetCalloutContent.h"
#include "presets/PresetOrdering.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

class PresetManager;

// The editor's preset list grouped for the menu: entries by category (keyed by
// the category text) with their short names, and the ids without a category.
struct PresetGroups
{
    std::map<juce::String, std::vector<PresetEntry>> categories;
    std::vector<PresetEntry> uncategorised;
};

// The id a scan lists a file under: the text of its path relative to its folder
// (bytes, '/' separated; each name read as FileNameText reads names), without the
// extension, in the form a slot stores a name, so that a slot's name finds its
// entry again.
juce::String presetIdForPath (std::string_view relativePath);
juce::String presetIdForFile (const std::filesystem::path& file, const std::filesystem::path& base);

// The folder the preset ids are relative to; empty without a preset store.
juce::File getPresetRootFolder (PresetManager* presetManager);

// Splits "Category/.../name" into its first and last parts; false when the id has
// no category or no name.
bool splitPresetName (const juce::String& id, juce::String& category, juce::String& name);

bool isFactoryPresetName (const juce::String& id);

// "Factory/Default" or "Default", in any letter case.
bool isDefaultPresetId (const juce::String& id);

// The default preset's id as listed, else a plain "Default", else the first entry;
// "Default" for an empty list. Never empty.
juce::String findDefaultPresetId (const std::vector<PresetEntry>& list);

// The preset menu's rows.
void addPresetMenuHeaderRow (std::vector<KyvDialog::PresetMenuRow>& rows, const juce::String& category);
void addPresetMenuItemRow (std::vector<KyvDialog::PresetMenuRow>& rows, const PresetEntry& entry, const juce::String& currentId);

// The rows a menu shows with its categories folded as the map says (a category
// missing from it is expanded).
int countVisiblePresetMenuRows (const std::vector<KyvDialog::PresetMenuRow>& rows, const KyvDialog::CategoryMap& expanded);

// True for a file that a user may delete: inside the presets folder but not in
// its factory folder.
bool isDeletablePresetFile (const std::filesystem::path& file, const juce::File& presetsFolder);
