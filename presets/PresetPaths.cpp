#include "PresetPaths.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <list>
#include <set>
#include <vector>

namespace PresetPaths
{
namespace
{
constexpr int maxScanDepth = 32;

std::filesystem::path pathOf (const juce::String& path)
{
    const auto utf8 = path.toStdString();
    return std::filesystem::path (std::u8string (utf8.begin(), utf8.end()));
}

std::filesystem::path canonicalPathOf (const juce::File& folder)
{
    std::error_code error;
    auto canonical = std::filesystem::canonical (filesystemPathOf (folder), error);
    return error ? std::filesystem::path() : canonical;
}

struct FolderToScan
{
    juce::File folder;
    int depth = 0;
    std::filesystem::path canonical = {}; // worked out when empty
};

// Lists the preset files of one folder and goes down into its sub-folders, in
// name order; linked sub-folders are only noted, for after the whole real tree.
void collectPresetFiles (FolderToScan toScan,
                         bool recursive,
                         const FolderEntriesSource& entriesOf,
                         std::set<std::filesystem::path>& visitedFolders,
                         std::vector<FolderToScan>& linkedFolders,
                         juce::Array<juce::File>& result)
{
    const auto canonical = toScan.canonical.empty() ? canonicalPathOf (toScan.folder) : toScan.canonical;

    if (canonical.empty() || ! visitedFolders.insert (canonical).second)
        return;

    const auto& entries = entriesOf (toScan.folder);
    result.addArray (entries.presetFiles);

    if (! recursive || toScan.depth >= maxScanDepth)
        return;

    for (const auto& subFolder : entries.subFolders)
    {
        FolderToScan next { subFolder.folder, toScan.depth + 1 };

        if (subFolder.isLink)
        {
            linkedFolders.push_back (next);
            continue;
        }

        // A folder that is no link stands for itself inside the folder it is in.
        next.canonical = canonical / pathOf (subFolder.folder.getFileName());
        collectPresetFiles (next, true, entriesOf, visitedFolders, linkedFolders, result);
    }
}

} // namespace

juce::String withinUtf8Bytes (juce::String text, int maxBytes)
{
    while (text.isNotEmpty() && (int) text.getNumBytesAsUTF8() > maxBytes)
        text = text.dropLastCharacters (1);

    return text;
}

juce::File childInside (const juce::File& folder, const juce::String& relativePath)
{
    if (folder == juce::File() || relativePath.isEmpty())
        return {};

    // The framework reads a path beginning with '~' as a home folder; anchoring it
    // to the folder keeps such a name an ordinary file name.
    const auto anchored = relativePath.startsWithChar ('~') ? "./" + relativePath : relativePath;
    const auto child = folder.getChildFile (anchored);

    return child.isAChildOf (folder) ? child : juce::File();
}

bool isPlainRelativePath (const juce::String& relativePath)
{
    if (relativePath.containsChar (':'))
        return false;

    const auto segments = juce::StringArray::fromTokens (relativePath, "/", {});
    return ! segments.contains ("..");
}

bool isSamePath (const juce::File& a, const juce::File& b)
{
    return std::strcmp (a.getFullPathName().toRawUTF8(), b.getFullPathName().toRawUTF8()) == 0;
}

std::filesystem::path filesystemPathOf (const juce::File& file)
{
    return pathOf (file.getFullPathName());
}

bool existsAsFile (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile();
}

bool isMissing (const juce::File& file)
{
    std::error_code error;
    return file == juce::File() || std::filesystem::status (filesystemPathOf (file), error).type() == std::filesystem::file_type::not_found;
}

bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return file != juce::File() && std::filesystem::is_regular_file (filesystemPathOf (file), error);
}

bool isPresetFileName (const juce::String& fileName)
{
    return juce::File::areFileNamesCaseSensitive() ? fileName.endsWith (presetExtension)
                                                   : fileName.endsWithIgnoreCase (presetExtension);
}

FolderEntries readFolderEntries (const juce::File& folder)
{
    // Entries of one folder share its path, so their names give the order of their
    // paths (the framework's order of files) at a fraction of the cost.
    using NamedFile = std::pair<juce::String, juce::File>;
    std::vector<NamedFile> files, subFolders;
    const auto folderPath = folder.getFullPathName() + juce::File::getSeparatorString();
    std::error_code error;

    // The type of most entries comes with the listing; only links are looked up.
    for (std::filesystem::directory_iterator it (filesystemPathOf (folder), error), end; ! error && it != end; it.increment (error))
    {
        const auto utf8Name = it->path().filename().u8string();
        auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (utf8Name.data()), (int) utf8Name.size());

        if (name.containsOnly ("."))
            continue;

        auto file = juce::File::createFileWithoutCheckingPath (folderPath + name);
        std::error_code typeError;

        if (it->is_directory (typeError))
            subFolders.emplace_back (std::move (name), std::move (file));
        else if (isPresetFileName (name) && it->is_regular_file (typeError))
            files.emplace_back (std::move (name), std::move (file));
    }

    // With case telling names apart, UTF-8 bytes order names as their characters do.
    const auto byName = [] (const NamedFile& a, const NamedFile& b)
    {
        return (juce::File::areFileNamesCaseSensitive() ? std::strcmp (a.first.toRawUTF8(), b.first.toRawUTF8())
                                                        : a.first.compareIgnoreCase (b.first)) < 0;
    };

    std::sort (files.begin(), files.end(), byName);
    std::sort (subFolders.begin(), subFolders.end(), byName);

    FolderEntries entries;
    entries.complete = ! error;
    entries.presetFiles.ensureStorageAllocated ((int) files.size());

    for (auto& [name, file] : files)
        entries.presetFiles.add (std::move (file));

    for (auto& [name, subFolder] : subFolders)
        entries.subFolders.push_back ({ subFolder, subFolder.isSymbolicLink() });

    return entries;
}

juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool recursive)
{
    std::list<FolderEntries> read; // each folder's entries stay put until the scan ends
    return findPresetFiles (folder, recursive, [&read] (const juce::File& f) -> const FolderEntries&
                            { return read.emplace_back (readFolderEntries (f)); });
}

juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool recursive, const FolderEntriesSource& entriesOf)
{
    juce::Array<juce::File> result;

    if (folder == juce::File() || ! folder.isDirectory())
        return result;

    std::set<std::filesystem::path> visitedFolders;
    std::vector<FolderToScan> linkedFolders;
    collectPresetFiles ({ folder, 0 }, recursive, entriesOf, visitedFolders, linkedFolders, result);

    // Every folder is scanned once, by the canonical path it stands for, so a link
    // back into the tree ends there; a folder that can be reached without a link
    // is reached that way first and keeps its own path.
    for (size_t i = 0; i < linkedFolders.size(); ++i)
        collectPresetFiles (linkedFolders[i], true, entriesOf, visitedFolders, linkedFolders, result);

    return result;
}

juce::File temporarySiblingFor (const juce::File& target, bool hidden)
{
    const auto folder = target.getParentDirectory();
    const auto extension = target.getFileExtension();

    // Its name ends past the extension, so that no scan lists a file while it is
    // written, nor one that a crash left behind. Room for the dot, "_temp", eight
    // hex digits, the extension and the ending within the longest file name.
    const juce::String ending (".tmp");
    const auto base = withinUtf8Bytes (target.getFileNameWithoutExtension(),
                                       maxFileNameBytes - (int) (1 + 5 + 8 + extension.getNumBytesAsUTF8() + ending.getNumBytesAsUTF8()));
    const auto prefix = (hidden ? "." : "") + base + "_temp";

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto name = prefix + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + extension + ending;
        const auto candidate = childInside (folder, name);

        if (candidate != juce::File() && ! candidate.exists())
            return candidate;
    }

    return {};
}

bool isHiddenTemporaryName (std::string_view fileName, std::string_view targetExtension)
{
    // As temporarySiblingFor makes it: a dot, the target's name, "_temp", a random
    // number in hex, the target's extension and ".tmp".
    constexpr std::string_view infix = "_temp", ending = ".tmp";
    constexpr size_t maxDigits = 8;

    if (! fileName.starts_with ('.') || ! fileName.substr (1).ends_with (ending))
        return false;

    auto rest = fileName.substr (1, fileName.size() - 1 - ending.size());

    if (! rest.ends_with (targetExtension))
        return false;

    rest.remove_suffix (targetExtension.size());
    const auto infixAt = rest.rfind (infix);

    if (infixAt == std::string_view::npos)
        return false;

    const auto digits = rest.substr (infixAt + infix.size());
    const auto isHexDigit = [] (char c)
    { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };

    return ! digits.empty() && digits.size() <= maxDigits && std::all_of (digits.begin(), digits.end(), isHexDigit);
}
} // namespace PresetPaths
