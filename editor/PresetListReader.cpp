#include "PresetListReader.h"

#include "PresetListFunctions.h"
#include "presets/PresetPaths.h"

#include <cstring>
#include <string_view>

size_t PresetIdHash::operator() (const juce::String& id) const noexcept
{
    return std::hash<std::string_view>() (id.toRawUTF8());
}

bool PresetIdEqual::operator() (const juce::String& a, const juce::String& b) const noexcept
{
    return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) == 0;
}

PresetListReader& PresetListReader::shared()
{
    static PresetListReader reader;
    return reader;
}

void PresetListReader::refresh (PresetManager& presetManager)
{
    if (scanFolders (presetManager) || listVersion == 0)
    {
        buildList();
        ++listVersion;
    }
}

// True when any folder lists other files than before, or the imported record
// hides other earlier presets.
bool PresetListReader::scanFolders (PresetManager& presetManager)
{
    std::vector<juce::File> folders { getPresetRootFolder (&presetManager) };

    for (const auto& legacyFolder : presetManager.findLegacyPresetFolders())
        folders.push_back (legacyFolder);

    auto changed = folders.size() != folderCaches.size() || ! std::equal (folders.begin(), folders.end(), folderCaches.begin(), [] (const juce::File& folder, const PresetFolderCache& cache)
                                                                          { return folder == cache.folder(); });

    if (changed)
    {
        folderCaches.clear();
        folderFiles.assign (folders.size(), {});

        for (const auto& folder : folders)
            folderCaches.emplace_back (folder);
    }

    bool anyEarlierPreset = false;

    for (size_t i = 0; i < folderCaches.size(); ++i)
    {
        auto scan = folderCaches[i].scan();
        anyEarlierPreset = anyEarlierPreset || (i > 0 && ! scan.files.isEmpty());

        if (scan.changed)
        {
            folderFiles[i] = std::move (scan.files);
            changed = true;
        }
    }

    // The record can change at any time (another instance's delete, another
    // process's import); it only matters while an earlier folder holds a preset.
    auto nowImported = anyEarlierPreset ? presetManager.readImportedLegacyPresets() : PresetManager::ImportedPresets();

    if (nowImported != imported)
    {
        imported = std::move (nowImported);
        changed = true;
    }

    return changed;
}

void PresetListReader::buildList()
{
    PresetFilesById nowFiles;
    std::vector<PresetEntry> scanned;
    std::vector<juce::File> scannedFiles;
    nowFiles.reserve (filesById.size());

    for (size_t i = 0; i < folderCaches.size(); ++i)
    {
        const auto& base = folderCaches[i].folder();
        const auto isEarlierFolder = i > 0;

        for (const auto& file : folderFiles[i])
        {
            // An earlier folder's preset that was imported is listed as its copy, or
            // not at all once the copy was deleted: it must not come back from there.
            if (isEarlierFolder && imported.count (PresetManager::importKeyFor (file, base)) > 0)
                continue;

            // The first folder that holds an id is the one it loads and deletes from.
            const auto id = presetIdForFile (file, base);

            if (nowFiles.emplace (id, file).second)
            {
                scanned.push_back ({ id, id, isFactoryPresetName (id) });
                scannedFiles.push_back (file);
            }
        }
    }

    // What stays keeps its place; what is new goes in where the sort puts it, which
    // takes far fewer comparisons than sorting the lot while only a few changed.
    std::vector<PresetEntry> kept, added;
    kept.reserve (scanned.size());

    for (size_t i = 0; i < list.size(); ++i)
        if (const auto now = nowFiles.find (list[i].id); now != nowFiles.end() && PresetPaths::isSamePath (now->second, listFiles[i]))
            kept.push_back (std::move (list[i]));

    for (size_t i = 0; i < scanned.size(); ++i)
        if (const auto before = filesById.find (scanned[i].id); before == filesById.end() || ! PresetPaths::isSamePath (before->second, scannedFiles[i]))
            added.push_back (std::move (scanned[i]));

    constexpr size_t maxInsertions = 256;

    if (added.size() > maxInsertions)
    {
        kept.insert (kept.end(), std::make_move_iterator (added.begin()), std::make_move_iterator (added.end()));
        sortPresetEntriesById (kept.begin(), kept.end());
    }
    else
    {
        insertPresetEntriesById (kept, std::move (added));
    }

    list = std::move (kept);
    filesById = std::move (nowFiles);
    listFiles.clear();
    listFiles.reserve (list.size());

    for (const auto& entry : list)
        listFiles.push_back (filesById.at (entry.id));
}
