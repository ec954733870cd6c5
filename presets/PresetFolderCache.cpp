#include "PresetFolderCache.h"

#include <algorithm>

namespace
{
// Longer than the coarsest clock of a file system that keeps modification times
// (two seconds), so that a change after a read never shares the read folder's time.
constexpr auto settlingTime = std::chrono::seconds (2);

std::filesystem::file_time_type modificationTimeOf (const std::filesystem::path& folder)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time (folder, error);
    return error ? std::filesystem::file_time_type::min() : time;
}

} // namespace

PresetFolderCache::PresetFolderCache (std::filesystem::path folderToScan)
    : root (std::move (folderToScan))
{
}

PresetFolderCache::Scan PresetFolderCache::scan()
{
    ++scanCount;
    anyFolderRead = false;
    const auto scanStart = std::filesystem::file_time_type::clock::now();

    auto files = PresetPaths::findPresetFiles (root, true, [this, scanStart] (const std::filesystem::path& folder) -> const PresetPaths::FolderEntries&
                                               { return entriesOf (folder, scanStart); });

    // Folders no longer reached, such as one that was removed, are forgotten.
    std::erase_if (listings, [this] (const auto& listing)
                   { return listing.second.lastScan != scanCount; });

    // Without a folder read anew the scan walked the very entries of the last one,
    // unless the folder itself has gone.
    const auto changed = (anyFolderRead || files.size() != lastFiles.size()) && ! std::equal (files.begin(), files.end(), lastFiles.begin(), lastFiles.end());

    if (changed)
        lastFiles = files;

    return { std::move (files), changed };
}

const PresetPaths::FolderEntries& PresetFolderCache::entriesOf (const std::filesystem::path& folder, std::filesystem::file_time_type scanStart)
{
    const auto modified = modificationTimeOf (folder);
    auto& listing = listings[folder.native()];
    listing.lastScan = scanCount;

    if (listing.settled && listing.modified == modified)
        return listing.entries;

    // The time is read before the entries: a change while they are read moves it on.
    listing.entries = PresetPaths::readFolderEntries (folder);
    listing.modified = modified;
    // A read that failed (a folder the user may not read yet, no free descriptor)
    // is made again at the next scan: mending it may leave the time as it was.
    listing.settled = listing.entries.complete && modified != std::filesystem::file_time_type::min() && modified < scanStart - settlingTime;
    anyFolderRead = true;
    return listing.entries;
}
