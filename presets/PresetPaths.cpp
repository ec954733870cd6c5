#include "PresetPaths.h"

#include <filesystem>
#include <set>

namespace PresetPaths
{
namespace
{
constexpr int maxScanDepth = 32;
constexpr int maxFileNameBytes = 255;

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

void collectPresetFiles (const juce::File& folder,
                         bool recursive,
                         int depth,
                         std::set<std::filesystem::path>& visitedFolders,
                         juce::Array<juce::File>& result)
{
    const auto canonical = canonicalPathOf (folder);

    if (canonical.empty() || ! visitedFolders.insert (canonical).second)
        return;

    juce::Array<juce::File> subFolders;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();

        if (entry.isDirectory())
            subFolders.add (file);
        else if (isPresetFileName (file.getFileName()) && isRegularFile (file))
            result.add (file);
    }

    if (! recursive || depth >= maxScanDepth)
        return;

    for (const auto& subFolder : subFolders)
        collectPresetFiles (subFolder, true, depth + 1, visitedFolders, result);
}
} // namespace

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

bool existsAsFile (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile();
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

    if (folder != juce::File() && folder.isDirectory())
    {
        std::set<std::filesystem::path> visitedFolders;
        collectPresetFiles (folder, recursive, 0, visitedFolders, result);
    }

    return result;
}

juce::File temporarySiblingFor (const juce::File& target, bool hidden)
{
    const auto folder = target.getParentDirectory();
    const auto extension = target.getFileExtension();
    auto base = target.getFileNameWithoutExtension();

    // Room for the dot, "_temp", eight hex digits and the extension within the
    // longest file name the file systems take, counted in UTF-8 bytes; the name is
    // shortened a whole character at a time.
    const auto room = maxFileNameBytes - (int) (1 + 5 + 8 + extension.getNumBytesAsUTF8());

    while (base.isNotEmpty() && (int) base.getNumBytesAsUTF8() > room)
        base = base.dropLastCharacters (1);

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
