/*
 * Turns preset file paths into menu ids, finds the preset root folder, recognises default and
 * factory ids, and builds and counts the preset menu's rows. An id is a path relative to a base
 * folder, with the extension cut and backslashes turned to '/', then put into SavedState's
 * storable form. The other functions read ids by their '/' separated parts. The row builders only
 * append to the caller's vector. The count walks the rows in order, so each header's folded state
 * applies to the preset rows after it, up to the next header.
 */
#include "PresetListFunctions.h"

#include "engine/state/SavedState.h"
#include "presets/FileNameText.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"

#include <string_view>

namespace
{
const juce::String defaultPresetId ("Factory/Default");
// The default id without a category; isDefaultPresetId and findDefaultPresetId accept it as well
// as the factory one, in any letter case.
const juce::String plainDefaultPresetId ("Default");
const juce::String factoryFolderName ("Factory");
} // namespace

juce::String presetIdForPath (std::string_view relativePath)
{
    // Cuts at the last place the extension text appears and drops everything after it; a path that
    // does not contain it is kept whole.
    if (const auto extensionAt = relativePath.rfind (PresetPaths::presetExtension); extensionAt != std::string_view::npos)
        relativePath = relativePath.substr (0, extensionAt);

    auto id = FileNameText::textOfBytes (relativePath);

    // A backslash separated path gives the same id as the '/' separated one.
    if (relativePath.find ('\\') != std::string_view::npos)
        id = id.replaceCharacter ('\\', '/');

    return SavedState::storablePresetName (id);
}

juce::String presetIdForFile (const std::filesystem::path& file, const std::filesystem::path& base)
{
    // A file outside base gives an empty relative path, so its id is whatever presetIdForPath
    // makes of empty text.
    return presetIdForPath (PresetPaths::relativeBytes (file.native(), base.native()).value_or (std::string()));
}

juce::File getPresetRootFolder (PresetManager* presetManager)
{
    if (presetManager == nullptr)
        return {};

    const auto& folder = presetManager->presetsFolder;

    // A set presets folder that exists wins; otherwise the root is the folder holding the file the
    // manager resolves for the factory default id.
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        return folder;

    const auto defaultFile = presetManager->resolvePresetFile (defaultPresetId);
    // An empty file from the resolver means there is no root folder either.
    return defaultFile == juce::File() ? juce::File() : defaultFile.getParentDirectory();
}

bool splitPresetName (const juce::String& id, juce::String& category, juce::String& name)
{
    const auto first = id.indexOfChar ('/');
    const auto last = id.lastIndexOfChar ('/');

    // Rejects an id without '/', one that starts with it and one that ends with it. Example:
    // "Factory/Pads/Warm" gives category "Factory" and name "Warm", and the middle part "Pads" is
    // dropped.
    if (first <= 0 || first == id.length() - 1)
        return false;

    category = id.substring (0, first);
    name = id.substring (last + 1);
    // Still false when the part after the last '/' is empty, as in "A/B/", where the first '/' is
    // at 1. The outputs have already been written in that case.
    return category.isNotEmpty() && name.isNotEmpty();
}

bool isFactoryPresetName (const juce::String& id)
{
    return id.startsWithIgnoreCase ("Factory/");
}

bool isDefaultPresetId (const juce::String& id)
{
    return id.equalsIgnoreCase (defaultPresetId) || id.equalsIgnoreCase (plainDefaultPresetId);
}

juce::String findDefaultPresetId (const std::vector<PresetEntry>& list)
{
    // Searches the whole list for the factory default before trying the plain one, so
    // "Factory/Default" wins even when "Default" comes first. The id is returned as listed,
    // keeping its letter case.
    for (const auto* wanted : { &defaultPresetId, &plainDefaultPresetId })
        for (const auto& entry : list)
            if (entry.id.equalsIgnoreCase (*wanted))
                return entry.id;

    // An empty list, or a first entry with an empty id, falls through to the plain "Default".
    if (! list.empty() && list.front().id.isNotEmpty())
        return list.front().id;

    return plainDefaultPresetId;
}

void addPresetMenuHeaderRow (std::vector<KyvDialog::PresetMenuRow>& rows, const juce::String& category)
{
    // The row keeps the category text as its id, which countVisiblePresetMenuRows looks up in the
    // expanded map. Only the label shown is changed and upper-cased.
    const auto label = category.equalsIgnoreCase ("User") ? juce::String ("User Presets") : category;
    rows.push_back ({ KyvDialog::PresetMenuRow::header, category, label.toUpperCase(), false });
}

void addPresetMenuItemRow (std::vector<KyvDialog::PresetMenuRow>& rows, const PresetEntry& entry, const juce::String& currentId)
{
    // Marked as current only on an exact, case-sensitive id match.
    rows.push_back ({ KyvDialog::PresetMenuRow::preset, entry.id, entry.name, entry.id == currentId, entry.file });
}

int countVisiblePresetMenuRows (const std::vector<KyvDialog::PresetMenuRow>& rows, const KyvDialog::CategoryMap& expanded)
{
    int count = 0;
    // Starts true so that preset rows before any header are counted.
    bool showsPresets = true;

    for (const auto& row : rows)
    {
        // Each header is counted whether it is folded or not, and it sets whether the preset rows
        // after it count. Rows of any other kind are always counted.
        if (row.kind == KyvDialog::PresetMenuRow::header)
        {
            const auto found = expanded.find (row.id);
            // A category that is absent from the map counts as expanded.
            showsPresets = found == expanded.end() || found->second;
            ++count;
        }
        else if (row.kind != KyvDialog::PresetMenuRow::preset || showsPresets)
        {
            ++count;
        }
    }

    return count;
}

bool isDeletablePresetFile (const std::filesystem::path& file, const juce::File& presetsFolder)
{
    // With no presets folder set, no file is deletable.
    if (presetsFolder == juce::File())
        return false;

    const auto relative = PresetPaths::relativeBytes (file.native(), PresetPaths::filesystemPathOf (presetsFolder).native());

    if (! relative.has_value())
        return false;

    // The first path part, or the whole relative path when it has no '/'.
    const auto firstName = FileNameText::decode (std::string_view (*relative).substr (0, relative->find ('/')));
    // A file is kept from deletion only when it lies inside a top-level folder named Factory, in
    // any letter case. A file directly in the presets folder whose name reads "Factory" stays
    // deletable because its path has no '/'. Example: "factory/Pad" gives false, "User/Pad" gives
    // true.
    return ! (relative->find ('/') != std::string::npos && firstName.equalsIgnoreCase (factoryFolderName));
}
