#include "PresetListFunctions.h"

#include "engine/state/SavedState.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"

#include <string_view>

namespace
{
const juce::String defaultPresetId ("Factory/Default");
const juce::String plainDefaultPresetId ("Default");
const juce::String factoryFolderName ("Factory");
} // namespace

juce::String presetIdForFile (const juce::File& file, const juce::File& base)
{
    // Inside base, the relative path is the rest of the path; the framework would
    // look at the disk once for each file to tell it. Cut as bytes: a list of
    // thousands reads every id again whenever a folder changes.
    const auto basePath = juce::File::addTrailingSeparator (base.getFullPathName());
    const auto& path = file.getFullPathName();
    const std::string_view pathBytes (path.toRawUTF8());
    const std::string_view baseBytes (basePath.toRawUTF8());
    const auto isInside = base != juce::File() && pathBytes.starts_with (baseBytes);

    const auto relativeText = isInside ? juce::String() : file.getRelativePathFrom (base);
    auto relative = isInside ? pathBytes.substr (baseBytes.size()) : std::string_view (relativeText.toRawUTF8());

    if (const auto extensionAt = relative.rfind (PresetPaths::presetExtension); extensionAt != std::string_view::npos)
        relative = relative.substr (0, extensionAt);

    auto id = juce::String::fromUTF8 (relative.data(), (int) relative.size());

    if (relative.find ('\\') != std::string_view::npos)
        id = id.replaceCharacter ('\\', '/');

    return SavedState::storablePresetName (id);
}

juce::File getPresetRootFolder (PresetManager* presetManager)
{
    if (presetManager == nullptr)
        return {};

    const auto& folder = presetManager->presetsFolder;

    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        return folder;

    const auto defaultFile = presetManager->resolvePresetFile (defaultPresetId);
    return defaultFile == juce::File() ? juce::File() : defaultFile.getParentDirectory();
}

bool splitPresetName (const juce::String& id, juce::String& category, juce::String& name)
{
    const auto first = id.indexOfChar ('/');
    const auto last = id.lastIndexOfChar ('/');

    if (first <= 0 || first == id.length() - 1)
        return false;

    category = id.substring (0, first);
    name = id.substring (last + 1);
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
    for (const auto* wanted : { &defaultPresetId, &plainDefaultPresetId })
        for (const auto& entry : list)
            if (entry.id.equalsIgnoreCase (*wanted))
                return entry.id;

    if (! list.empty() && list.front().id.isNotEmpty())
        return list.front().id;

    return plainDefaultPresetId;
}

void addPresetMenuHeaderRow (std::vector<KyvDialog::PresetMenuRow>& rows, const juce::String& category)
{
    const auto label = category.equalsIgnoreCase ("User") ? juce::String ("User Presets") : category;
    rows.push_back ({ KyvDialog::PresetMenuRow::header, category, label.toUpperCase(), false });
}

void addPresetMenuItemRow (std::vector<KyvDialog::PresetMenuRow>& rows, const PresetEntry& entry, const juce::String& currentId)
{
    rows.push_back ({ KyvDialog::PresetMenuRow::preset, entry.id, entry.name, entry.id == currentId });
}

int countVisiblePresetMenuRows (const std::vector<KyvDialog::PresetMenuRow>& rows, const KyvDialog::CategoryMap& expanded)
{
    int count = 0;
    bool showsPresets = true;

    for (const auto& row : rows)
    {
        if (row.kind == KyvDialog::PresetMenuRow::header)
        {
            const auto found = expanded.find (row.id);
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

bool isDeletablePresetFile (const juce::File& file, const juce::File& presetsFolder)
{
    if (presetsFolder == juce::File() || ! file.isAChildOf (presetsFolder))
        return false;

    const auto relative = file.getRelativePathFrom (presetsFolder).replaceCharacter ('\\', '/');
    return ! relative.upToFirstOccurrenceOf ("/", true, false).equalsIgnoreCase (factoryFolderName + "/");
}
