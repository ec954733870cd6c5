#include "PresetListReader.h"

#include "PresetListFunctions.h"
#include "presets/PresetPaths.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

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
    std::vector<std::filesystem::path> folders { PresetPaths::filesystemPathOf (getPresetRootFolder (&presetManager)) };

    for (const auto& legacyFolder : presetManager.findLegacyPresetFolders())
        folders.push_back (PresetPaths::filesystemPathOf (legacyFolder));

    auto changed = folders.size() != folderCaches.size() || ! std::equal (folders.begin(), folders.end(), folderCaches.begin(), [] (const std::filesystem::path& folder, const PresetFolderCache& cache)
                                                                          { return folder.native() == cache.folder().native(); });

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
        anyEarlierPreset = anyEarlierPreset || (i > 0 && ! scan.files.empty());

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
    std::unordered_set<std::string> listedPaths; // relative paths, while a later folder may hold them again
    nowFiles.reserve (filesById.size());

    for (size_t i = 0; i < folderCaches.size(); ++i)
    {
        const auto& base = folderCaches[i].folder();
        const auto isEarlierFolder = i > 0, isLastFolder = i + 1 == folderCaches.size();

        for (const auto& file : folderFiles[i])
        {
            auto path = PresetPaths::relativeBytes (file.native(), base.native()).value_or (std::string());

            // An earlier folder's preset that was imported is listed as its copy, or
            // not at all once the copy was deleted: it must not come back from there.
            // The first folder that holds a path is the one it loads and deletes from.
            if ((isEarlierFolder && imported.count (path) > 0) || listedPaths.count (path) > 0)
                continue;

            const auto id = presetIdForPath (path);
            scanned.push_back ({ id, id, isFactoryPresetName (id), file });

            if (const auto [listed, isNew] = nowFiles.emplace (id, file); ! isNew)
                listed->second = {};

            if (! isLastFolder)
                listedPaths.insert (std::move (path));
        }
    }

    std::unordered_set<PresetFile::Native> nowSharedIdFiles;

    for (const auto& entry : scanned)
        if (nowFiles.at (entry.id).isEmpty())
            nowSharedIdFiles.insert (entry.file.native());

    // What stays keeps its place; what is new goes in where the sort puts it, which
    // takes far fewer comparisons than sorting the lot while only a few changed.
    // An entry is its id and its file, which the id alone tells unless two files
    // share it.
    const auto isListedIn = [] (const PresetFilesById& files, const std::unordered_set<PresetFile::Native>& filesOfSharedIds, const PresetEntry& entry)
    {
        const auto found = files.find (entry.id);
        return found != files.end() && (found->second == entry.file || (found->second.isEmpty() && filesOfSharedIds.count (entry.file.native()) > 0));
    };

    std::vector<PresetEntry> kept, added;
    kept.reserve (scanned.size());

    for (const auto& entry : list)
        if (isListedIn (nowFiles, nowSharedIdFiles, entry))
            kept.push_back (entry);

    for (auto& entry : scanned)
        if (! isListedIn (filesById, sharedIdFiles, entry))
            added.push_back (std::move (entry));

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
    sharedIdFiles = std::move (nowSharedIdFiles);
}
