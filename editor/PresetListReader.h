#pragma once

#include "presets/PresetFolderCache.h"
#include "presets/PresetManager.h"
#include "presets/PresetOrdering.h"

#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Ids hashed and compared as their bytes: the framework's hash and comparison
// decode the text a character at a time, which a list of thousands feels.
struct PresetIdHash
{
    size_t operator() (const juce::String& id) const noexcept;
};

struct PresetIdEqual
{
    bool operator() (const juce::String& a, const juce::String& b) const noexcept;
};

// Each listed id's file; an empty path for an id that two listed files share, as
// files whose names read alike do: the id alone stands for neither.
using PresetFilesById = std::unordered_map<juce::String, PresetFile, PresetIdHash, PresetIdEqual>;

// The editor's preset list as the folders hold it: every preset file below the
// presets folder and the earlier preset folders, less the earlier presets that
// were imported, each path once with the folder it was first found in, in the order
// of sortPresetEntriesById. A refresh reads again only the folders that changed
// since the last one, and builds the list again only when what they hold did.
// Message thread only.
class PresetListReader
{
public:
    // The process's reader: every editor of every instance lists the same folders,
    // so a window that opens again, or another instance's, finds them read.
    static PresetListReader& shared();

    void refresh (PresetManager& presetManager);

    const std::vector<PresetEntry>& entries() const noexcept { return list; }
    const PresetFilesById& files() const noexcept { return filesById; }

    // Changes whenever the list does; 0 before the first refresh.
    juce::uint64 version() const noexcept { return listVersion; }

private:
    bool scanFolders (PresetManager& presetManager);
    void buildList();

    std::vector<PresetFolderCache> folderCaches; // the presets folder's, then each earlier folder's
    std::vector<std::vector<PresetFile>> folderFiles; // by folder, as the caches last found them
    PresetManager::ImportedPresets imported;
    std::vector<PresetEntry> list;
    PresetFilesById filesById;
    std::unordered_set<PresetFile::Native> sharedIdFiles; // the files of ids that two files share
    juce::uint64 listVersion = 0;
};
