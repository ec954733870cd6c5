#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <functional>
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

// True only when the file system says nothing is there (or the path is empty): a
// file in a folder that cannot be read is not a file to existsAsFile, yet it is
// not gone.
bool isMissing (const juce::File& file);

// The two paths are the same byte for byte: quicker than the framework's
// comparison, which decodes both, and a rename in letter case alone counts.
bool isSamePath (const juce::File& a, const juce::File& b);

// The file's path for the standard library's file functions.
std::filesystem::path filesystemPathOf (const juce::File& file);

// A plain file, not a pipe or a device, which reading or copying could block on.
bool isRegularFile (const juce::File& file);

// Ends with the preset extension under the file system's own case rule: the ids
// are turned back into file names with the extension exactly as written here.
bool isPresetFileName (const juce::String& fileName);

// What one folder holds: its preset files and its sub-folders, each in name order.
struct FolderEntries
{
    struct SubFolder
    {
        juce::File folder;
        bool isLink = false;
    };

    juce::Array<juce::File> presetFiles;
    std::vector<SubFolder> subFolders;
    bool complete = true; // false when the folder could not be read to its end
};

FolderEntries readFolderEntries (const juce::File& folder);

// Where a scan takes each folder's entries from: readFolderEntries, or what a
// cache kept of them.
using FolderEntriesSource = std::function<const FolderEntries&(const juce::File& folder)>;

// The preset files in folder, and with recursive in all the folders below it,
// in name order within each folder. Every folder is scanned once however many
// links lead to it, so a link back into the tree ends there, and under its own
// path when it can be reached without a link. The store's import and the
// editor's preset list both scan through here.
juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool recursive);
juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool recursive, const FolderEntriesSource& entriesOf);

// A free name next to target for writing it through a temporary file; no scan
// takes it for a preset.
juce::File temporarySiblingFor (const juce::File& target, bool hidden);

// The name is one that temporarySiblingFor gives a hidden temporary for a target
// with this extension, such as ".part".
bool isHiddenTemporaryName (std::string_view fileName, std::string_view targetExtension);
} // namespace PresetPaths
