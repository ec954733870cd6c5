#pragma once

#include "PresetPaths.h"

#include <filesystem>
#include <unordered_map>

// The preset files below one folder as PresetPaths::findPresetFiles finds them,
// keeping what each folder held from one scan to the next. Adding, removing or
// renaming an entry moves its folder's modification time on, so a folder whose
// time is unchanged is not read again; a folder changed so shortly before it was
// read that a later change could share its time, or one that could not be read to
// its end, is read again at every scan until its time lies far enough back and it
// was read whole. The files' contents are never kept.
class PresetFolderCache
{
public:
    explicit PresetFolderCache (std::filesystem::path folderToScan);

    struct Scan
    {
        std::vector<PresetFile> files;
        bool changed = false; // the files differ from the last scan's
    };

    Scan scan();

    const std::filesystem::path& folder() const noexcept { return root; }

private:
    struct Listing
    {
        std::filesystem::file_time_type modified;
        bool settled = false; // read whole, and modified lay far enough back
        juce::uint32 lastScan = 0;
        PresetPaths::FolderEntries entries;
    };

    const PresetPaths::FolderEntries& entriesOf (const std::filesystem::path& folder, std::filesystem::file_time_type scanStart);

    std::filesystem::path root;
    std::unordered_map<std::filesystem::path::string_type, Listing> listings; // by native path
    std::vector<PresetFile> lastFiles;
    juce::uint32 scanCount = 0;
    bool anyFolderRead = false;
};
