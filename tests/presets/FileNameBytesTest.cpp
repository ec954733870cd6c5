#include "ParameterHost.h"
#include "PresetTestSupport.h"
#include "editor/PresetListReader.h"
#include "presets/FileNameText.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

// File names are bytes. These tests name files with bytes that are no UTF-8, as an
// archive made on another system leaves them: each must be read as one text, never
// overrun a buffer, and never stand for another file.
namespace
{
// Text from UTF-8 that is known to be well formed.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

std::filesystem::path pathIn (const juce::File& folder, const std::string& relativeBytes)
{
    return PresetPaths::filesystemPathOf (folder) / relativeBytes;
}

void writeBytes (const std::filesystem::path& file, const std::string& content)
{
    std::filesystem::create_directories (file.parent_path());
    std::ofstream (file, std::ios::binary) << content;
}

std::string readBytes (const std::filesystem::path& file)
{
    std::ifstream in (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), {} };
}

// A tail long enough that a text sized by decoding up to a false end, then filled
// with every byte, is written well past its end; short enough for a preset name.
const std::string longTail (" and a tail of some forty bytes more");

struct NamedBytes
{
    std::string bytes;
    juce::String text;
};

// (A byte before a letter that a hex escape would take in is written in octal.)
// Names in the 8-bit encodings that archives carry, each with the text Windows-1252
// gives it (the five bytes it leaves unassigned keep their own code), next to
// names that are UTF-8 already.
const std::vector<NamedBytes> names {
    { "Voil\xe0" + longTail, utf8 ("Voil\xc3\xa0") + longTail },
    { "Bass \x80 Sub", utf8 ("Bass \xe2\x82\xac Sub") },
    { "Bass \x80 Lead", utf8 ("Bass \xe2\x82\xac Lead") },
    { "\300A" + longTail, utf8 ("\xc3\200A") + longTail },
    { "\340A" + longTail, utf8 ("\xc3\240A") + longTail },
    { "\360A" + longTail, utf8 ("\xc3\260A") + longTail },
    { "Cr\212me", utf8 ("Cr\xc5\240me") },
    { "\212koda", utf8 ("\xc5\240koda") },
    { "Vox\x8d", utf8 ("Vox\xc2\x8d") },
    { "Bass\xb2", utf8 ("Bass\xc2\xb2") },
    { "Bass2", "Bass2" },
    { "Pad 1\xb0", utf8 ("Pad 1\xc2\xb0") },
    { "Pad 10", "Pad 10" },
    { "Pad\xa0", utf8 ("Pad\xc2\xa0") },
    { "Pad", "Pad" },
    { "Caf\xe9", utf8 ("Caf\xc3\xa9") },
    { "x\xc1\x81", utf8 ("x\xc3\x81\xc2\x81") }, // an overlong 'A'
    { "xA", "xA" },
    { "Dup\xed\xa0\x80", utf8 ("Dup\xc3\xad\xc2\xa0\xe2\x82\xac") }, // a lone surrogate
    { "Dup\xf4\x90\x80\x80", utf8 ("Dup\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac") }, // above U+10FFFF
    { "Copy\xa9 2", utf8 ("Copy\xc2\xa9 2") },
    { "Caf\xc3\xa9 au lait", utf8 ("Caf\xc3\xa9 au lait") },
};

class FileNameBytes : public ::testing::Test
{
protected:
    TemporaryHome home;
    ParameterHost host;
    juce::File userData = home.applicationDataFolder();
    juce::File earlier = userData.getChildFile ("KyvDSP/KyvDSP ZRX/Presets");
    juce::File presets = userData.getChildFile ("KyvDSP/ZRX/Presets");

    std::unique_ptr<PresetManager> makeStore()
    {
        return std::make_unique<PresetManager> (host.parameters, "ZRX", userData, home.folder().getChildFile ("common"));
    }
};
} // namespace

TEST (FileNameText, ReadsUtf8AsItselfAndOtherNamesAsWindows1252)
{
    for (const auto& name : names)
    {
        EXPECT_EQ (FileNameText::decode (name.bytes), name.text) << name.text;
        EXPECT_EQ (FileNameText::textOf ("User/Caf\xc3\xa9/" + name.bytes + ".kyv"), utf8 ("User/Caf\xc3\xa9/") + name.text + ".kyv")
            << "each name of a path is read on its own";
    }

    // Every byte reads as a character of its own.
    for (int byte = 0x80; byte <= 0xff; ++byte)
        EXPECT_EQ (FileNameText::decode (std::string (1, (char) byte)).length(), 1) << byte;
}

// The import reads each earlier preset by its own bytes and writes it under its
// text as UTF-8; its record keeps each path's bytes, so that a deleted import
// stays deleted, and a later start changes nothing.
TEST_F (FileNameBytes, EveryEarlierPresetIsImportedAsItselfAndADeletedOneStaysDeleted)
{
    std::vector<std::pair<std::filesystem::path, juce::File>> imports;
    PresetManager::ImportedPresets keys;

    for (const auto& name : names)
    {
        for (const auto& [path, target] : { std::pair { "User/" + name.bytes + ".kyv", "User/" + name.text + ".kyv" },
                                            std::pair { "User/Bank " + name.bytes + "/Kick.kyv", "User/Bank " + name.text + "/Kick.kyv" },
                                            std::pair { name.bytes + ".kyv", name.text.trim() + ".kyv" } })
        {
            writeBytes (pathIn (earlier, path), "earlier " + path);
            imports.emplace_back (pathIn (earlier, path), presets.getChildFile (target));
            keys.insert (path);
        }
    }

    for (const auto* start : { "first start", "later start" })
    {
        SCOPED_TRACE (start);
        EXPECT_EQ (makeStore()->readImportedLegacyPresets(), keys);

        for (const auto& [source, target] : imports)
            EXPECT_EQ (readBytes (PresetPaths::filesystemPathOf (target)), readBytes (source)) << target.getFullPathName();
    }

    for (const auto& [source, target] : imports)
        ASSERT_TRUE (target.deleteFile()) << target.getFullPathName();

    EXPECT_EQ (makeStore()->readImportedLegacyPresets(), keys);

    for (const auto& [source, target] : imports)
        EXPECT_FALSE (target.exists()) << target.getFullPathName() << " came back";
}

// Of two earlier presets whose names read alike, the one whose name is the text
// itself takes the copy's place however its folder orders the two, and the other
// stays listed from its own folder: after every start each is listed and loads its
// own sound, and once the user deletes the copy, that sound stays deleted.
TEST_F (FileNameBytes, OfTwoEarlierPresetsWhoseNamesReadAlikeTheOneNamedByTheTextTakesItsPlace)
{
    struct Twins
    {
        std::string notUtf8, utf8;
    };

    const std::vector<Twins> twins {
        { "Bass \x80", "Bass \xe2\x82\xac" },
        { "Bass\xb2", "Bass\xc2\xb2" },
        { "User/Bass \x80", "User/Bass \xe2\x82\xac" },
        { "User/Bank \x80/Kick", "User/Bank \xe2\x82\xac/Kick" },
        { "Caf\xe9", "Caf\xc3\xa9" }, // here the UTF-8 name comes first
    };

    const auto preset = [] (int tube)
    { return "<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\"><PARAM id=\"tubeMix\" value=\"" + std::to_string (tube) + "\"/></ZRXParamsV3_RESET>"; };

    for (const auto& pair : twins)
    {
        writeBytes (pathIn (earlier, pair.notUtf8 + ".kyv"), preset (31));
        writeBytes (pathIn (earlier, pair.utf8 + ".kyv"), preset (47));
    }

    const auto soundsListedAs = [this] (PresetManager& store, const std::string& id)
    {
        PresetListReader reader;
        reader.refresh (store);
        std::multiset<float> tubes;

        for (const auto& entry : reader.entries())
            if (entry.id == utf8 (id.c_str()) && store.loadPresetFile (entry.file.path()))
                tubes.insert (host.valueOf ("tubeMix"));

        return tubes;
    };

    for (const auto* start : { "first start", "later start" })
    {
        SCOPED_TRACE (start);
        auto store = makeStore();

        for (const auto& pair : twins)
        {
            EXPECT_EQ (readBytes (pathIn (presets, pair.utf8 + ".kyv")), preset (47)) << pair.utf8;
            EXPECT_EQ (soundsListedAs (*store, pair.utf8), (std::multiset<float> { 31.0f, 47.0f })) << pair.utf8;
        }
    }

    for (const auto& pair : twins)
        ASSERT_TRUE (std::filesystem::remove (pathIn (presets, pair.utf8 + ".kyv"))) << pair.utf8;

    for (const auto* start : { "start after the delete", "later start" })
    {
        SCOPED_TRACE (start);
        auto store = makeStore();

        for (const auto& pair : twins)
            EXPECT_EQ (soundsListedAs (*store, pair.utf8), std::multiset<float> { 31.0f }) << pair.utf8;
    }
}

// Each file is listed once, under the text of its path, with its own file: files
// whose names read alike are two rows, and their shared id names neither.
TEST_F (FileNameBytes, EachFileIsListedOnceWithItsOwnFile)
{
    auto store = makeStore();
    std::map<std::string, juce::String> expected; // file, id

    for (const auto& name : names)
    {
        for (const auto& relative : { "User/" + name.bytes, "User/Bank " + name.bytes + "/Kick", name.bytes })
        {
            const auto file = pathIn (presets, relative + ".kyv");
            writeBytes (file, relative);
            expected[file.native()] = FileNameText::textOfBytes (relative);
        }
    }

    // A UTF-8 twin of a name that is no UTF-8, and an earlier preset that reads as
    // one of the store's own: each is a preset of its own.
    const auto twin = pathIn (presets, "User/Caf\xc3\xa9.kyv");
    const auto earlierTwin = pathIn (earlier, "User/Bass\xc2\xb2.kyv");
    writeBytes (twin, "utf-8 twin");
    writeBytes (earlierTwin, "earlier twin");
    expected[twin.native()] = utf8 ("User/Caf\xc3\xa9");
    expected[earlierTwin.native()] = utf8 ("User/Bass\xc2\xb2");

    PresetListReader reader;
    reader.refresh (*store);

    std::map<std::string, juce::String> listed;

    for (const auto& entry : reader.entries())
        EXPECT_TRUE (listed.emplace (entry.file.path().native(), entry.id).second) << entry.id << " is listed twice";

    for (const auto& [file, id] : expected)
    {
        ASSERT_EQ (listed.count (file), 1u) << id << " is not listed";
        EXPECT_EQ (listed[file], id);

        const auto twins = std::count_if (expected.begin(), expected.end(), [&] (const auto& other)
                                          { return other.second == id; });
        EXPECT_EQ (reader.files().at (id).path().native(), twins > 1 ? std::string() : file) << id;
    }
}

// A name names the file the list shows under it, whichever bytes name that file,
// or no file when two files read as it.
TEST_F (FileNameBytes, ANameNamesItsOwnFileOrNone)
{
    auto store = makeStore();

    for (const auto& name : names)
        writeBytes (pathIn (presets, "User/" + name.bytes + ".kyv"), name.bytes);

    for (const auto& name : names)
        EXPECT_EQ (store->findPresetFile ("User/" + name.text), pathIn (presets, "User/" + name.bytes + ".kyv")) << name.text;

    writeBytes (pathIn (presets, "User/Caf\xc3\xa9.kyv"), "utf-8 twin");
    EXPECT_EQ (store->findPresetFile (utf8 ("User/Caf\xc3\xa9")), std::nullopt);
    EXPECT_EQ (store->findPresetFile ("User/Missing"), std::nullopt);
    EXPECT_EQ (store->findPresetFile (utf8 ("User/Gone \xc3\xa9")), std::nullopt);
}

// Of two folders whose names read alike, a name stands for the file of the one that
// holds the rest of its path, and for neither when both do; a folder whose name
// reads as a preset's file name is no preset.
TEST_F (FileNameBytes, ANameFindsItsFileThroughFoldersThatReadAlike)
{
    auto store = makeStore();
    const auto creme = utf8 ("User/Caf\xc3\xa9/Cr\xc3\xa8me");

    for (const auto* file : { "User/Caf\xe9/Cr\xe8me.kyv", "User/Caf\xc3\xa9/Nouveau.kyv", "User/Bass\xc2\xb2.kyv" })
        writeBytes (pathIn (presets, file), file);

    std::filesystem::create_directories (pathIn (presets, "User/Bass\xb2.kyv"));

    EXPECT_EQ (store->findPresetFile (creme), pathIn (presets, "User/Caf\xe9/Cr\xe8me.kyv"));
    EXPECT_EQ (store->findPresetFile (utf8 ("User/Caf\xc3\xa9/Nouveau")), pathIn (presets, "User/Caf\xc3\xa9/Nouveau.kyv"));
    EXPECT_EQ (store->findPresetFile (utf8 ("User/Bass\xc2\xb2")), pathIn (presets, "User/Bass\xc2\xb2.kyv"));
    EXPECT_FALSE (store->lookUpPreset (creme).isShared);

    writeBytes (pathIn (presets, "User/Caf\xc3\xa9/Cr\xe8me.kyv"), "twin");
    const auto twins = store->lookUpPreset (creme);
    EXPECT_EQ (twins.file, std::nullopt);
    EXPECT_TRUE (twins.isShared);
    EXPECT_FALSE (store->lookUpPreset ("User/Missing").isShared);
}
