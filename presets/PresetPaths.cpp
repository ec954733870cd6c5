#include "PresetPaths.h"

#include <filesystem>
#include <set>
#include <vector>

namespace PresetPaths
{
namespace
{
constexpr int maxScanDepth = 32;

std::filesystem::path pathOf (const juce::File& file)
{
    const auto utf8 = file.getFullPathName().toStdString();
    return std::filesystem::path (std::u8string (utf8.begin(), utf8.end()));
}

std::filesystem::path canonicalPathOf (const juce::File& folder)
{
    std::error_code error;
    auto canonical = std::filesystem::canonical (pathOf (folder), error);
    return error ? std::filesystem::path() : canonical;
}

struct FolderToScan
{
    juce::File folder;
    int depth = 0;
};

// Lists the preset files of one folder and goes down into its sub-folders, in
// name order; linked sub-folders are only noted, for after the whole real tree.
void collectPresetFiles (FolderToScan toScan,
                         bool recursive,
                         std::set<std::filesystem::path>& visitedFolders,
                         std::vector<FolderToScan>& linkedFolders,
                         juce::Array<juce::File>& result)
{
    const auto canonical = canonicalPathOf (toScan.folder);

    if (canonical.empty() || ! visitedFolders.insert (canonical).second)
        return;

    juce::Array<juce::File> files, subFolders;

    for (const auto& entry : juce::RangedDirectoryIterator (toScan.folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();

        if (entry.isDirectory())
            subFolders.add (file);
        else if (isPresetFileName (file.getFileName()) && isRegularFile (file))
            files.add (file);
    }

    files.sort();
    result.addArray (files);

    if (! recursive || toScan.depth >= maxScanDepth)
        return;

    subFolders.sort();

    for (const auto& subFolder : subFolders)
    {
        const FolderToScan next { subFolder, toScan.depth + 1 };

        if (subFolder.isSymbolicLink())
            linkedFolders.push_back (next);
        else
            collectPresetFiles (next, true, visitedFolders, linkedFolders, result);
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

bool existsAsFile (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile();
}

bool isMissing (const juce::File& file)
{
    std::error_code error;
    return file == juce::File() || std::filesystem::status (pathOf (file), error).type() == std::filesystem::file_type::not_found;
}

bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return file != juce::File() && std::filesystem::is_regular_file (pathOf (file), error);
}

bool isPresetFileName (const juce::String& fileName)
{
    return juce::File::areFileNamesCaseSensitive() ? fileName.endsWith (presetExtension)
                                                   : fileName.endsWithIgnoreCase (presetExtension);
}

juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool recursive)
{
    juce::Array<juce::File> result;

    if (folder == juce::File() || ! folder.isDirectory())
        return result;

    std::set<std::filesystem::path> visitedFolders;
    std::vector<FolderToScan> linkedFolders;
    collectPresetFiles ({ folder, 0 }, recursive, visitedFolders, linkedFolders, result);

    // Every folder is scanned once, by the canonical path it stands for, so a link
    // back into the tree ends there; a folder that can be reached without a link
    // is reached that way first and keeps its own path.
    for (size_t i = 0; i < linkedFolders.size(); ++i)
        collectPresetFiles (linkedFolders[i], true, visitedFolders, linkedFolders, result);

    return result;
}

juce::File temporarySiblingFor (const juce::File& target, bool hidden)
{
    const auto folder = target.getParentDirectory();
    const auto extension = target.getFileExtension();

    // Room for the dot, "_temp", eight hex digits and the extension within the
    // longest file name.
    const auto base = withinUtf8Bytes (target.getFileNameWithoutExtension(),
                                       maxFileNameBytes - (int) (1 + 5 + 8 + extension.getNumBytesAsUTF8()));
    const auto prefix = (hidden ? "." : "") + base + "_temp";

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto name = prefix + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + extension;
        const auto candidate = childInside (folder, name);

        if (candidate != juce::File() && ! candidate.exists())
            return candidate;
    }

    return {};
}
} // namespace PresetPaths
