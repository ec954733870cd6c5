#include "PresetPaths.h"

#include "FileNameText.h"
#include "engine/state/UntrustedXmlText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <list>
#include <set>
#include <vector>

#if ! JUCE_WINDOWS
#include <unistd.h>
#endif

namespace PresetPaths
{
namespace
{
constexpr int maxScanDepth = 32;

// Where a ':' in a name would name a drive or a stream, and '\\' a folder.
#if JUCE_WINDOWS
constexpr bool isDriveOrStreamSyntaxUsed = true;
#else
constexpr bool isDriveOrStreamSyntaxUsed = false;
#endif

std::filesystem::path canonicalPathOf (const std::filesystem::path& folder)
{
    std::error_code error;
    auto canonical = std::filesystem::canonical (folder, error);
    return error ? std::filesystem::path() : canonical;
}

struct FolderToScan
{
    std::filesystem::path folder;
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
                         std::vector<PresetFile>& result)
{
    const auto canonical = toScan.canonical.empty() ? canonicalPathOf (toScan.folder) : toScan.canonical;

    if (canonical.empty() || ! visitedFolders.insert (canonical).second)
        return;

    const auto& entries = entriesOf (toScan.folder);
    result.insert (result.end(), entries.presetFiles.begin(), entries.presetFiles.end());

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
        next.canonical = canonical / subFolder.folder.filename();
        collectPresetFiles (next, true, entriesOf, visitedFolders, linkedFolders, result);
    }
}

bool isDotsOnly (const std::string& name)
{
    return name.find_first_not_of ('.') == std::string::npos;
}

// An entry with the bytes of its name, which order entries: with case telling
// names apart, as their characters do.
struct NamedEntry
{
    std::string name;
    PresetFile::Native path;
    bool isLink = false;
};

bool isBeforeByName (const NamedEntry& a, const NamedEntry& b)
{
    if (juce::File::areFileNamesCaseSensitive())
        return a.name < b.name;

    return FileNameText::decode (a.name).compareIgnoreCase (FileNameText::decode (b.name)) < 0;
}

bool isAscii (std::string_view bytes)
{
    return std::all_of (bytes.begin(), bytes.end(), [] (char c)
                        { return (unsigned char) c < 0x80; });
}

// Another entry's bytes read as name only when they are no UTF-8 of their own.
bool readsAs (const std::string& entryBytes, const std::string& nameUtf8)
{
    return entryBytes == nameUtf8 || (! UntrustedXmlText::isStrictUtf8 (entryBytes) && FileNameText::decode (entryBytes).toStdString() == nameUtf8);
}

// The entries of folder whose names read as name.
std::vector<std::filesystem::path> childrenNamed (const std::filesystem::path& folder, const juce::String& name)
{
    const auto nameUtf8 = name.toStdString();
    const auto direct = folder / FileNameText::pathOf (name);
    const auto directAlone = [&direct]
    { return isMissing (direct) ? std::vector<std::filesystem::path>() : std::vector<std::filesystem::path> { direct }; };

    // Bytes that are not UTF-8 read as characters beyond ASCII, so an ASCII name
    // stands for its own bytes alone.
    if (isAscii (nameUtf8))
        return directAlone();

    std::vector<std::filesystem::path> found;
    std::error_code error;

    for (std::filesystem::directory_iterator it (folder, error), end; ! error && it != end; it.increment (error))
        if (readsAs (FileNameText::bytesOf (it->path().filename()), nameUtf8))
            found.push_back (it->path());

    // A folder that cannot be read may still hold the name's own bytes.
    return error ? directAlone() : found;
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

std::filesystem::path filesystemPathOf (const juce::File& file)
{
    return FileNameText::pathOf (file.getFullPathName());
}

bool existsAsFile (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile();
}

bool existsAsFile (const std::filesystem::path& file)
{
    std::error_code error;
    const auto type = std::filesystem::status (file, error).type();
    return ! file.empty() && type != std::filesystem::file_type::none && type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::directory;
}

bool hasContent (const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size (file, error);
    return existsAsFile (file) && ! error && size > 0;
}

bool hasWriteAccess (const std::filesystem::path& existing)
{
#if JUCE_WINDOWS
    return juce::File (juce::String (existing.c_str())).hasWriteAccess();
#elif JUCE_LINUX || JUCE_BSD
    // As the framework has it: root writes wherever it likes.
    return ::geteuid() == 0 || ::access (existing.c_str(), W_OK) == 0;
#else
    return ::access (existing.c_str(), W_OK) == 0;
#endif
}

bool isMissing (const std::filesystem::path& file)
{
    std::error_code error;
    return file.empty() || std::filesystem::symlink_status (file, error).type() == std::filesystem::file_type::not_found;
}

bool isRegularFile (const std::filesystem::path& file)
{
    std::error_code error;
    return ! file.empty() && std::filesystem::is_regular_file (file, error);
}

bool isOtherThanRegularFile (const std::filesystem::path& file)
{
    std::error_code error;
    const auto type = std::filesystem::status (file, error).type();
    return file.empty() || (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::none && type != std::filesystem::file_type::unknown);
}

std::optional<std::string> relativeBytes (const PresetFile::Native& file, const PresetFile::Native& folder)
{
#if JUCE_WINDOWS
    auto folderBytes = juce::String (folder.c_str()).toStdString(), fileBytes = juce::String (file.c_str()).toStdString();
    std::replace (folderBytes.begin(), folderBytes.end(), '\\', '/');
    std::replace (fileBytes.begin(), fileBytes.end(), '\\', '/');
    const std::string_view folderPath (folderBytes), filePath (fileBytes);
#else
    const std::string_view folderPath (folder), filePath (file);
#endif
    const auto separatorAfterFolder = folderPath.ends_with ('/') ? 0 : 1;
    const auto start = folderPath.size() + (size_t) separatorAfterFolder;

    if (folderPath.empty() || filePath.size() <= start || ! filePath.starts_with (folderPath) || (separatorAfterFolder != 0 && filePath[folderPath.size()] != '/'))
        return std::nullopt;

    return std::string (filePath.substr (start));
}

bool isPresetFileName (std::string_view fileNameBytes)
{
    const std::string_view extension (presetExtension);

    if (fileNameBytes.size() < extension.size())
        return false;

    const auto ending = fileNameBytes.substr (fileNameBytes.size() - extension.size());

    if (juce::File::areFileNamesCaseSensitive())
        return ending == extension;

    return std::equal (ending.begin(), ending.end(), extension.begin(), [] (char a, char b)
                       { return juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) a) == (juce::juce_wchar) b; });
}

FolderEntries readFolderEntries (const std::filesystem::path& folder)
{
    std::vector<NamedEntry> files, subFolders;
    std::error_code error;

    // The type of most entries comes with the listing; only links are looked up.
    for (std::filesystem::directory_iterator it (folder, error), end; ! error && it != end; it.increment (error))
    {
        auto name = FileNameText::bytesOf (it->path().filename());

        if (isDotsOnly (name))
            continue;

        std::error_code typeError;

        if (it->is_directory (typeError))
            subFolders.push_back ({ std::move (name), it->path().native(), it->is_symlink (typeError) });
        else if (isPresetFileName (name) && it->is_regular_file (typeError))
            files.push_back ({ std::move (name), it->path().native() });
    }

    std::sort (files.begin(), files.end(), isBeforeByName);
    std::sort (subFolders.begin(), subFolders.end(), isBeforeByName);

    FolderEntries entries;
    entries.complete = ! error;
    entries.presetFiles.reserve (files.size());

    for (auto& file : files)
        entries.presetFiles.emplace_back (std::move (file.path));

    for (auto& subFolder : subFolders)
        entries.subFolders.push_back ({ std::move (subFolder.path), subFolder.isLink });

    return entries;
}

std::vector<PresetFile> findPresetFiles (const std::filesystem::path& folder, bool recursive)
{
    std::list<FolderEntries> read; // each folder's entries stay put until the scan ends
    return findPresetFiles (folder, recursive, [&read] (const std::filesystem::path& f) -> const FolderEntries&
                            { return read.emplace_back (readFolderEntries (f)); });
}

std::vector<PresetFile> findPresetFiles (const std::filesystem::path& folder, bool recursive, const FolderEntriesSource& entriesOf)
{
    std::vector<PresetFile> result;
    std::error_code error;

    if (folder.empty() || ! std::filesystem::is_directory (folder, error))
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

std::vector<std::filesystem::path> findFilesByText (const std::filesystem::path& folder, const juce::String& relativeText)
{
    if (folder.empty() || relativeText.isEmpty())
        return {};

    std::vector<std::filesystem::path> reached { folder };

    for (const auto& name : juce::StringArray::fromTokens (relativeText, "/", {}))
    {
        if (name.isEmpty() || name == "." || name == ".." || (isDriveOrStreamSyntaxUsed && name.containsAnyOf (":\\")))
            return {};

        std::vector<std::filesystem::path> next;

        for (const auto& parent : reached)
            for (auto& child : childrenNamed (parent, name))
                next.push_back (std::move (child));

        reached = std::move (next);
    }

    std::erase_if (reached, isOtherThanRegularFile);
    return reached;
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
