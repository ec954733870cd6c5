#pragma once

#include "PresetFile.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Building and scanning paths of the preset tree. Every path built from a name or
// an id goes through childInside, so that no name can leave the folder it was
// meant for, and every scan uses isPresetFileName, so that whatever a scan lists
// is what a lookup by id finds again.
namespace PresetPaths
{
inline constexpr const char* presetExtension = ".kyv";

// The longest file name the file systems take, in bytes of UTF-8.
inline constexpr int maxFileNameBytes = 255;

// text, shortened a whole character at a time until its UTF-8 takes at most maxBytes.
juce::String withinUtf8Bytes (juce::String text, int maxBytes);

// folder / relativePath ('/' separated), or an empty File when the result would
// not lie inside folder or folder itself is empty.
juce::File childInside (const juce::File& folder, const juce::String& relativePath);

// A '/' separated path that names neither a drive or stream (':') nor a folder
// above the one it starts from (a ".." segment). Two dots inside a name, as in
// "Verse..Chorus", are part of that name.
bool isPlainRelativePath (const juce::String& relativePath);

bool existsAsFile (const juce::File& file);
bool existsAsFile (const std::filesystem::path& file);

// Exists as a file and holds at least one byte.
bool hasContent (const std::filesystem::path& file);

// The user may write to this existing file or folder, as the framework tells it.
bool hasWriteAccess (const std::filesystem::path& existing);

// True only when the file system says nothing is there (or the path is empty): a
// file in a folder that cannot be read is not a file to existsAsFile, yet it is
// not gone.
bool isMissing (const std::filesystem::path& file);

// The file's path for the standard library's file functions.
std::filesystem::path filesystemPathOf (const juce::File& file);

// A plain file, not a pipe or a device, which reading or copying could block on.
bool isRegularFile (const std::filesystem::path& file);

// The file system says there is something else than a plain file there (or nothing).
bool isOtherThanRegularFile (const std::filesystem::path& file);

// file's path below folder as bytes with '/' between names; nothing when file
// does not lie below folder, as their paths spell it. Both are native paths.
std::optional<std::string> relativeBytes (const PresetFile::Native& file, const PresetFile::Native& folder);

// Ends with the preset extension under the file system's own case rule: the ids
// are turned back into file names with the extension exactly as written here.
bool isPresetFileName (std::string_view fileNameBytes);

// What one folder holds: its preset files and its sub-folders, each in name order,
// by the bytes that name them.
struct FolderEntries
{
    struct SubFolder
    {
        std::filesystem::path folder;
        bool isLink = false;
    };

    std::vector<PresetFile> presetFiles;
    std::vector<SubFolder> subFolders;
    bool complete = true; // false when the folder could not be read to its end
};

FolderEntries readFolderEntries (const std::filesystem::path& folder);

// Where a scan takes each folder's entries from: readFolderEntries, or what a
// cache kept of them.
using FolderEntriesSource = std::function<const FolderEntries&(const std::filesystem::path& folder)>;

// The preset files in folder, and with recursive in all the folders below it,
// in name order within each folder. Every folder is scanned once however many
// links lead to it, so a link back into the tree ends there, and under its own
// path when it can be reached without a link. The store's import and the
// editor's preset list both scan through here.
std::vector<PresetFile> findPresetFiles (const std::filesystem::path& folder, bool recursive);
std::vector<PresetFile> findPresetFiles (const std::filesystem::path& folder, bool recursive, const FolderEntriesSource& entriesOf);

// The files folder / relativeText ('/' separated) names when each of its names is
// read as FileNameText reads names: the file of its own bytes, and any file whose
// names are bytes that are no UTF-8 and read so. Each folder whose name reads as
// the text's is looked into, so that of two folders that read alike, the one that
// holds the rest of the path is found. Folders and other entries that are no file
// are left out; what the file system cannot say of stays (a folder that cannot
// be read still holds its files).
std::vector<std::filesystem::path> findFilesByText (const std::filesystem::path& folder, const juce::String& relativeText);

// A free name next to target for writing it through a temporary file; no scan
// takes it for a preset.
juce::File temporarySiblingFor (const juce::File& target, bool hidden);

// The name is one that temporarySiblingFor gives a hidden temporary for a target
// with this extension, such as ".part".
bool isHiddenTemporaryName (std::string_view fileName, std::string_view targetExtension);
} // namespace PresetPaths
