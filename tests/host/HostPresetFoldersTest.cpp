#include "HostedPlugin.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
std::filesystem::path pathOf (const juce::File& folder)
{
    const auto utf8 = folder.getFullPathName().toStdString();
    return std::filesystem::path (std::u8string (utf8.begin(), utf8.end()));
}

std::string readBytes (const std::filesystem::path& file)
{
    std::ifstream in (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), {} };
}
} // namespace

// Presets unpacked from an archive made on another system, in the folder of an
// earlier version, named by bytes that are no UTF-8 (with a tail long enough that
// a text sized by decoding them wrongly is written past its end): every instance a
// host creates starts, and the first brings each preset in under the text its name
// reads as, written as UTF-8.
TEST (HostPresetFolders, InstancesStartOverEarlierPresetsNamedByAnyBytes)
{
    const TemporaryHome home;
    const auto earlier = pathOf (home.applicationDataFolder()) / "KyvDSP" / "KyvDSP ZRX" / "Presets";
    const auto presets = pathOf (home.presetsFolder());
    const std::string tail (" and a tail of some forty bytes more");

    // The bytes in the earlier folder, and the UTF-8 of the Windows-1252 text they
    // read as (octal where a letter follows a byte).
    const std::pair<std::string, std::string> imports[] = {
        { "User/Voil\xe0" + tail + ".kyv", "User/Voil\xc3\xa0" + tail + ".kyv" },
        { "User/Bass \x80 Sub.kyv", "User/Bass \xe2\x82\xac Sub.kyv" },
        { "User/Bank\xb2/Kick.kyv", "User/Bank\xc2\xb2/Kick.kyv" },
        { "\300A" + tail + ".kyv", "\303\200A" + tail + ".kyv" },
        { "Cr\212me.kyv", "Cr\305\240me.kyv" },
    };

    for (const auto& [earlierName, importedName] : imports)
    {
        std::filesystem::create_directories ((earlier / earlierName).parent_path());
        std::ofstream (earlier / earlierName, std::ios::binary) << "<ZRXParamsV3_RESET><PARAM id=\"tubeMix\" value=\"" << earlierName.size() << "\"/></ZRXParamsV3_RESET>";
    }

    for (const auto* start : { "first instance", "second instance" })
    {
        SCOPED_TRACE (start);
        const HostedPlugin plugin;
        ASSERT_NE (plugin.instance, nullptr) << plugin.loadError;

        for (const auto& [earlierName, importedName] : imports)
            EXPECT_EQ (readBytes (presets / importedName), readBytes (earlier / earlierName)) << importedName;
    }
}
