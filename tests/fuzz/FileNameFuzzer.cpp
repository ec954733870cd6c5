// Preset file names of any bytes through the folder scan, the import of earlier
// presets, its record and the preset list. The input is a list of paths separated
// by NUL bytes, '/' between names: a path that begins with '!' lies in the store's
// own preset folder, every other one in the earlier folder. Each file holds its own
// path, so that any mix-up shows.

#include "FuzzSupport.h"
#include "editor/PresetListReader.h"
#include "presets/FileNameText.h"
#include "presets/ImportRecord.h"
#include "presets/PresetPaths.h"
#include "presets/ParameterHost.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace
{
constexpr size_t maxFiles = 48;

struct Folders
{
    std::filesystem::path userData, presets, earlier;
};

const Folders& folders()
{
    FuzzSupport::processor(); // its home folder, with the framework started
    static const auto userData = PresetPaths::filesystemPathOf (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)) / "fuzzed names";
    static const Folders made { userData, userData / "KyvDSP" / "ZRX" / "Presets", userData / "KyvDSP" / "KyvDSP ZRX" / "Presets" };
    return made;
}

bool isUsableName (std::string_view name)
{
    return ! name.empty() && name != "." && name != ".." && name.size() <= 255;
}

// Writes each usable path as a file holding its own bytes; the paths written.
std::set<std::filesystem::path> writeFiles (std::string_view input)
{
    std::set<std::filesystem::path> written;

    while (! input.empty() && written.size() < maxFiles)
    {
        const auto end = input.find ('\0');
        auto path = input.substr (0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr (end + 1);

        // The store's own files (its record, its lock) are not the fuzzer's to write.
        const auto own = path.starts_with ('!');
        auto file = own ? folders().presets : folders().earlier;

        if (own)
            path.remove_prefix (1);

        bool usable = ! path.empty() && ! (own && path.starts_with ('.'));

        for (size_t start = 0; usable && start <= path.size();)
        {
            const auto slash = std::min (path.find ('/', start), path.size());
            usable = isUsableName (path.substr (start, slash - start));
            file /= std::string (path.substr (start, slash - start));
            start = slash + 1;
        }

        if (! usable)
            continue;

        std::error_code error;
        std::filesystem::create_directories (file.parent_path(), error);

        if (! error && std::ofstream (file, std::ios::binary) << path)
            written.insert (file);
    }

    return written;
}

std::string contentOf (const std::filesystem::path& file)
{
    std::ifstream in (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), {} };
}

// Every key reads back as it was written.
void requireRecordRoundTrip (const ImportRecord::Keys& keys)
{
    const auto record = juce::File (FileNameText::textOf (folders().userData / "round trip"));
    FuzzSupport::require (ImportRecord::write (record, keys));
    FuzzSupport::require (ImportRecord::read (record) == keys);
}

struct Listed
{
    std::map<std::filesystem::path, juce::String> idOfFile;
    std::set<std::string> contents;
};

// Each file is listed once at most, under a text of its own path, with its own
// bytes; an id names its file, or none when two listed files share it.
Listed requireListOfOwnFiles (PresetManager& store)
{
    PresetListReader reader;
    reader.refresh (store);

    Listed listed;
    std::map<juce::String, int> filesOfId;

    for (const auto& entry : reader.entries())
    {
        FuzzSupport::require (listed.idOfFile.emplace (entry.file.path(), entry.id).second);
        FuzzSupport::require (FileNameText::isUtf8 (FileNameText::pathOf (entry.id)));
        listed.contents.insert (contentOf (entry.file.path()));
        ++filesOfId[entry.id];
    }

    for (const auto& entry : reader.entries())
    {
        const auto& file = reader.files().at (entry.id);
        FuzzSupport::require (filesOfId[entry.id] > 1 ? file.isEmpty() : file == entry.file);

        if (const auto found = store.findPresetFile (entry.id))
            FuzzSupport::require (filesOfId[entry.id] == 1 && *found == entry.file.path());
    }

    return listed;
}

size_t depthBelow (const std::filesystem::path& file, const std::filesystem::path& folder)
{
    const auto relative = PresetPaths::relativeBytes (file.native(), folder.native()).value_or (std::string());
    return (size_t) std::count (relative.begin(), relative.end(), '/');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::error_code error;
    std::filesystem::remove_all (folders().userData, error);

    const auto written = writeFiles (std::string_view (reinterpret_cast<const char*> (data), size));

    static ParameterHost host;
    PresetManager store (host.parameters, "ZRX", juce::File (FileNameText::textOf (folders().userData)), {});
    const auto imported = store.readImportedLegacyPresets();
    const auto listed = requireListOfOwnFiles (store);
    requireRecordRoundTrip (imported);

    for (const auto& key : imported)
        FuzzSupport::require (written.count (folders().earlier / key) > 0);

    // The import keeps every earlier preset: left as it was, and either recorded
    // with its copy listed, or listed from its own folder (unless the store's
    // folder holds the same path, which is listed in its place).
    for (const auto& file : written)
    {
        const auto key = PresetPaths::relativeBytes (file.native(), folders().earlier.native());

        if (! key.has_value() || ! PresetPaths::isPresetFileName (FileNameText::bytesOf (file.filename())) || depthBelow (file, folders().earlier) > 16)
            continue;

        const auto content = contentOf (file);
        FuzzSupport::require (content == key);

        if (imported.count (*key) > 0)
            FuzzSupport::require (listed.contents.count (content) > 0 && listed.idOfFile.count (file) == 0);
        else
            FuzzSupport::require (listed.idOfFile.count (file) > 0 || std::filesystem::exists (folders().presets / *key));
    }

    return 0;
}
