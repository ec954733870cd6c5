#include "PresetListFunctions.h"

#include "presets/PresetManager.h"

namespace
{
const juce::String defaultPresetId ("Factory/Default");
const juce::String plainDefaultPresetId ("Default");
const juce::String presetExtension (".kyv");
} // namespace

void scanPresetFolder (const juce::File& folder, const juce::File& base, std::vector<juce::String>& ids)
{
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return;

    const auto files = folder.findChildFiles (juce::File::findFiles, true, "*" + presetExtension);
    ids.reserve (ids.size() + (size_t) files.size());

    for (const auto& file : files)
    {
        const auto relative = file.getRelativePathFrom (base).replaceCharacter ('\\', '/');
        const auto extensionAt = relative.lastIndexOf (presetExtension);
        ids.push_back (extensionAt >= 0 ? relative.substring (0, extensionAt) : relative);
    }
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
