/*
 * Tests the factory presets shipped in BinaryData: the resource table's order, sizes and name
 * lookup, their install into a temporary home by a separate probe process, and their loading into
 * the processor. Installation tests start a new process per store, since Default is restored when
 * a process first builds its store but left alone by later stores in the same process. Processor
 * tests first build a PresetManager in an inner scope to install the tree, then edit or delete
 * Default before constructing the processor.
 */
#include "ParameterHost.h"
#include "PresetTestSupport.h"
#include "engine/BrasswickZRXAudioProcessor.h"
#include "presets/PresetManager.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
// Order matters: the resource table is checked against this list index by index, and the size
// table in CommittedPresetsHaveTheirExactSizes runs parallel to it.
const juce::StringArray factoryPresetNames {
    "Bass Huge Low End.kyv", "Bass Mr Crunchy.kyv", "Bass Presence.kyv", "Default.kyv", "Drums Big Rooms.kyv", "Drums Bigger Kick.kyv", "Drums Crunchy Rooms.kyv", "Drums Rounder Snare.kyv", "Drums Silky Overheads.kyv", "FX Old Radio.kyv", "Guitars Bright Push.kyv", "Guitars Warm Tone.kyv", "Loops Bigger Tone.kyv", "Loops Crunchy Presence.kyv", "Loops Warm It Up.kyv", "My Preset.kyv", "Vox Analog Crunch.kyv", "Vox Presence.kyv", "Vox Tube Saturation.kyv"
};

juce::MemoryBlock namedResource (const char* name)
{
    int size = -1;
    const auto* data = BinaryData::getNamedResource (name, size);
    // An unknown name returns null and sets size to 0, which gives an empty block.
    return data == nullptr ? juce::MemoryBlock() : juce::MemoryBlock (data, (size_t) size);
}

class FactoryInstallation : public ::testing::Test
{
protected:
    void TearDown() override { home.deleteRecursively(); }

    void runFirstStoreOfAProcess()
    {
        // Each call starts the probe executable afresh with home as its home and the construct
        // argument, so each run is the first store of its own process.
        const auto run = runPresetProbe (presetProbeExecutable(), home, {}, { "construct" });
        ASSERT_TRUE (run.finished);
        ASSERT_EQ (run.exitCode, 0u) << run.output;
    }

    void expectFactoryFile (const juce::String& name) const
    {
        // Compares the installed file's bytes with the source file's, naming the preset on
        // failure.
        EXPECT_EQ (bytesOf (factory.getChildFile (name)), bytesOf (factoryPresetSource (name))) << name;
    }

    juce::File home = createUniqueTemporaryFolder ("zrx-home");
    juce::File presets = home.getChildFile (".config/KyvDSP/ZRX/Presets");
    juce::File factory = presets.getChildFile ("Factory");
};
} // namespace

TEST (ResourceIndex, CommittedPresetsHaveTheirExactSizes)
{
    // Indexed in parallel with factoryPresetNames; Default.kyv, fourth in that list, is 578 bytes,
    // as the lookup test also expects.
    const int sizes[] = { 630, 663, 663, 578, 630, 630, 669, 653, 644, 656, 643, 645, 627, 627, 632, 624, 631, 657, 642 };

    for (int i = 0; i < factoryPresetNames.size(); ++i)
        EXPECT_EQ (factoryPresetSource (factoryPresetNames[i]).getSize(), sizes[i]) << factoryPresetNames[i];
}

TEST (ResourceIndex, ListsThePresetsFirstInTableOrder)
{
    ASSERT_GE (BinaryData::namedResourceListSize, factoryPresetNames.size());

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String fileName (BinaryData::originalFilenames[i]);

        // The presets fill the first entries in the same order, and no later resource may end in
        // .kyv.
        if (i < factoryPresetNames.size())
            EXPECT_EQ (fileName, factoryPresetNames[i]);
        else
            EXPECT_FALSE (fileName.endsWithIgnoreCase (".kyv")) << fileName;
    }
}

TEST (ResourceIndex, FindsPresetsByResourceName)
{
    for (const auto& fileName : factoryPresetNames)
    {
        const auto resourceName = PresetManager::resourceNameForFile (fileName);
        EXPECT_EQ (namedResource (resourceName.toRawUTF8()), bytesOf (factoryPresetSource (fileName))) << resourceName;
    }

    EXPECT_EQ (namedResource ("Default_kyv").getSize(), 578u);
    // Separators, spaces and dots become underscores, as these two cases show.
    EXPECT_EQ (PresetManager::resourceNameForFile ("Factory/Default.kyv"), "Factory_Default_kyv");
    EXPECT_EQ (PresetManager::resourceNameForFile ("a\\b c.d"), "a_b_c_d");

    // Lookup goes by resource name only: the file name, the folder-qualified form and a different
    // case all miss, each leaving size 0 though it started at -1.
    for (const auto* missing : { "", "Default.kyv", "Factory_Default_kyv", "default_kyv" })
    {
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (missing, size), nullptr) << missing;
        EXPECT_EQ (size, 0) << missing;
    }

    int size = -1;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (ResourceIndex, HashesNamesAsSignedBytesWithoutComparingThem)
{
    // "Default_kyv" ends in 'y' (121) and 'v' (118). With signed bytes, '}' (125)
    // and 0xFA (-6) add up to the same hash, 31 * 121 + 118 == 31 * 125 - 6, so the
    // index answers with the default preset, since it never compares the name.
    int size = 0;
    const auto* expected = BinaryData::getNamedResource ("Default_kyv", size);
    int collidingSize = 0;
    EXPECT_EQ (BinaryData::getNamedResource ("Default_k}\xFA", collidingSize), expected);
    // The colliding name also reports the default preset's size.
    EXPECT_EQ (collidingSize, 578);
}

TEST_F (FactoryInstallation, FirstStoreOfAProcessInstallsTheTree)
{
    runFirstStoreOfAProcess();

    EXPECT_TRUE (presets.getChildFile ("User").isDirectory());
    // The tree holds exactly the factory files, each under Factory/; the expected list is prefixed
    // and sorted case-sensitively to match.
    EXPECT_EQ (relativeFilesBelow (presets), []
               {
        juce::StringArray expected;

        for (const auto& name : factoryPresetNames)
            expected.add ("Factory/" + name);

        expected.sort (false);
        return expected; }());

    for (const auto& name : factoryPresetNames)
        expectFactoryFile (name);
}

TEST_F (FactoryInstallation, NextProcessRestoresDefaultAndMissingPresetsOnly)
{
    runFirstStoreOfAProcess();

    // Two presets are edited and one deleted before a second process runs: Default is written back
    // and the missing one reinstalled, while the edited Bass Presence is kept.
    writeText (factory.getChildFile ("Default.kyv"), "edited default");
    writeText (factory.getChildFile ("Bass Presence.kyv"), "edited bass");
    factory.getChildFile ("Drums Big Rooms.kyv").deleteFile();

    runFirstStoreOfAProcess();

    expectFactoryFile ("Default.kyv");
    expectFactoryFile ("Drums Big Rooms.kyv");
    EXPECT_EQ (factory.getChildFile ("Bass Presence.kyv").loadFileAsString(), "edited bass");
}

TEST_F (FactoryInstallation, FolderInPlaceOfAPresetStopsOnlyThatPreset)
{
    // create() makes the parent folders, so Default.kyv is a folder holding inside.txt before any
    // install.
    factory.getChildFile ("Default.kyv").getChildFile ("inside.txt").create();

    runFirstStoreOfAProcess();

    // The folder and its content survive, and every other preset is still installed.
    EXPECT_TRUE (factory.getChildFile ("Default.kyv/inside.txt").existsAsFile());
    EXPECT_EQ (relativeFilesBelow (factory).size(), factoryPresetNames.size());

    for (const auto& name : factoryPresetNames)
        if (name != "Default.kyv")
            expectFactoryFile (name);
}

TEST (FactoryPresetsInOneProcess, LaterStoresLeaveAnEditedDefault)
{
    TemporaryHome home;
    ParameterHost host;
    // Two stores in one process: only the first installs, so the second leaves the edited Default
    // as it is.
    const PresetManager first (host.parameters, "ZRX");
    const auto defaultPreset = home.presetsFolder().getChildFile ("Factory/Default.kyv");

    writeText (defaultPreset, "edited default");
    const PresetManager second (host.parameters, "ZRX");

    EXPECT_EQ (defaultPreset.loadFileAsString(), "edited default");
}

TEST (ProcessorPresets, StartsFromTheDefaultPreset)
{
    TemporaryHome home;
    {
        ParameterHost host;
        const PresetManager installer (host.parameters, "ZRX");
    }

    writeText (home.presetsFolder().getChildFile ("Factory/Default.kyv"),
               "<ZRXParamsV3_RESET><PARAM id=\"tubeMix\" value=\"42\"/><PARAM id=\"trafoOn\" value=\"0\"/></ZRXParamsV3_RESET>");

    BrasswickZRXAudioProcessor processor;

    ASSERT_NE (processor.presetManager, nullptr);
    EXPECT_EQ (processor.presetManager->presetsFolder, home.presetsFolder());
    // getRawParameterValue gives the plain value, so 42 is the preset's own figure, not a 0-to-1
    // one.
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("tubeMix")->load(), 42.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("trafoOn")->load(), 0.0f);
    EXPECT_EQ (processor.slotPresetName[0], "Factory/Default");
    EXPECT_EQ (processor.slotPresetName[1], "Factory/Default");
}

TEST (ProcessorPresets, WithoutADefaultPresetKeepsTheLayoutDefaults)
{
    TemporaryHome home;
    {
        ParameterHost host;
        const PresetManager installer (host.parameters, "ZRX");
    }

    home.presetsFolder().getChildFile ("Factory/Default.kyv").deleteFile();
    BrasswickZRXAudioProcessor processor;

    for (auto* parameter : processor.getParameters())
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (64);

    // The slot keeps the Default name even though no file was read.
    EXPECT_EQ (processor.slotPresetName[0], "Factory/Default");
}

// What the plug-in ships must stay within what its readers take: every factory
// preset sets each value it names, and the state holding it loads into another
// instance.
TEST (ProcessorPresets, EveryFactoryPresetLoadsAndTravelsInTheState)
{
    // One processor loads every preset in turn, so each load must set every value it lists
    // whatever the preset before it left.
    BrasswickZRXAudioProcessor processor;

    for (const auto& name : factoryPresetNames)
    {
        SCOPED_TRACE (name);
        const auto file = factoryPresetSource (name);
        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);

        ASSERT_TRUE (processor.presetManager->loadPresetFile (file)) << file.getFileName();

        for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        {
            // An entry no parameter has (one preset keeps an earlier version's) is ignored.
            auto* parameter = processor.parameters.getParameter (param->getStringAttribute ("id"));

            if (parameter != nullptr)
            {
                // The file holds plain values while getValue is 0 to 1, so the file's value is
                // converted before comparing.
                EXPECT_FLOAT_EQ (parameter->getValue(), parameter->convertTo0to1 ((float) param->getDoubleAttribute ("value"))) << parameter->paramID;
            }
        }

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        BrasswickZRXAudioProcessor restored;
        // A fresh instance takes the saved state; parameters are matched by index, which assumes
        // both instances build them in the same order.
        restored.setStateInformation (state.getData(), (int) state.getSize());

        for (auto* parameter : processor.getParameters())
            EXPECT_FLOAT_EQ (restored.getParameters()[parameter->getParameterIndex()]->getValue(), parameter->getValue()) << parameter->getName (64);
    }
}
