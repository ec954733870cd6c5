/*
 * Tests the processor's two comparison slots, A and B, using only its public slot calls and the
 * shared helpers that set and read raw parameter values. GoogleTest builds a new fixture for each
 * TEST_F, so every test starts with a fresh processor and no slot state carries over from another
 * test. The two plain TESTs build their own processor, and one of them first fills the preset
 * folder of a temporary home. Together they pin down what a switch, copy, reset or set stores,
 * which parameters a slot carries, how preset names are kept, and when dirty flags and baselines
 * change.
 */
#include "ProcessorTestHelpers.h"
#include "../support/MessageLoop.h"
#include "../support/TemporaryHome.h"
#include "presets/PresetPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
using namespace ParameterIds;

class ComparisonSlots : public ::testing::Test
{
protected:
    BrasswickZRXAudioProcessor processor;

    // Returns the blob stored for the slot through the shared helper. An empty block means nothing
    // has been stored there.
    juce::MemoryBlock storedBlob (int slot) { return storedSlotBlob (processor, slot); }

    // Returns a copy of the slot's baseline, because getSlotBaseline only fills an out-parameter.
    std::vector<float> baseline (int slot)
    {
        std::vector<float> values;
        processor.getSlotBaseline (slot, values);
        return values;
    }
};

// Counts the change messages the processor broadcasts. JUCE delivers these asynchronously, so a
// test must run the message loop before it reads count.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST_F (ComparisonSlots, SwitchingStoresAndRestoresEachSlotAndKeepsTheLiveBypass)
{
    setParameter (processor, inputGain, 3.0f);
    setParameter (processor, toneTilt, 70.0f);
    // Bypass is turned on in A's live state so that the later checks can show it follows the live
    // value and not the slot.
    setParameter (processor, bypassOn, 1.0f);

    // Slot B has never been stored: the live values stay and become its state.
    processor.switchToSlotB();
    EXPECT_FALSE (processor.isStateA);
    EXPECT_FLOAT_EQ (raw (processor, inputGain), 3.0f);
    // B had no stored state, so the switch captured B's baseline from the live values, and B
    // starts clean.
    EXPECT_TRUE (processor.slotHasBaseline[1]);
    EXPECT_FALSE (processor.slotDirty[1]);

    setParameter (processor, inputGain, -5.0f);
    setParameter (processor, clipMode, 2.0f);
    setParameter (processor, bypassOn, 0.0f);

    processor.switchToSlotA();
    EXPECT_TRUE (processor.isStateA);
    EXPECT_FLOAT_EQ (raw (processor, inputGain), 3.0f);
    EXPECT_FLOAT_EQ (raw (processor, toneTilt), 70.0f);
    // clipMode was only set while B was active, so A gets back the value it held when it was left,
    // which is 1 here.
    EXPECT_FLOAT_EQ (raw (processor, clipMode), 1.0f);
    EXPECT_FLOAT_EQ (raw (processor, bypassOn), 0.0f) << "the bypass is global, never part of a slot";
    EXPECT_TRUE (processor.slotHasBaseline[0]) << "a slot without a baseline captures one when switched to";

    // Bypass is turned on again before the switch: B must return with its own stored values but
    // keep this live bypass of 1.
    setParameter (processor, bypassOn, 1.0f);
    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (raw (processor, inputGain), -5.0f);
    EXPECT_FLOAT_EQ (raw (processor, clipMode), 2.0f);
    EXPECT_FLOAT_EQ (raw (processor, bypassOn), 1.0f);
}

TEST_F (ComparisonSlots, SwitchRecomputesOnlyTheNewSlotsDirtyFlag)
{
    // A gets a baseline first, so A's dirty flag has something to compare against on the way back.
    processor.captureSlotBaseline (0);
    processor.switchToSlotB();
    setParameter (processor, tubeMix, 40.0f);
    EXPECT_TRUE (processor.slotDirty[1]);

    // Returning to A recomputes only A's flag against A's baseline, while B's flag stays as it
    // was.
    processor.switchToSlotA();
    EXPECT_FALSE (processor.slotDirty[0]) << "A's values match its baseline";
    EXPECT_TRUE (processor.slotDirty[1]) << "the slot left keeps its flag";

    // B's baseline is kept: coming back with B's stored values it is still dirty.
    processor.switchToSlotB();
    EXPECT_TRUE (processor.slotDirty[1]);
    EXPECT_FALSE (processor.slotDirty[0]) << "the switch's own moves away from A's values are not tracked";
    // Zero means the switch left no tracking window open behind it.
    EXPECT_EQ (processor.trackingSuppressedUntilMs.load(), 0u);
}

TEST_F (ComparisonSlots, SwitchingToTheActiveSlotDoesNothing)
{
    ChangeCounter counter;
    processor.addChangeListener (&counter);
    setParameter (processor, inputGain, 2.0f);

    // A is already active, so this switch must not store a blob, capture a baseline or broadcast a
    // change.
    processor.switchToSlotA();

    // Runs the message loop for 50 ms so that any asynchronous change message would have arrived
    // before the count is read.
    runMessageLoopFor (50);
    EXPECT_EQ (counter.count, 0);
    EXPECT_TRUE (storedBlob (0).isEmpty());
    EXPECT_FALSE (processor.slotHasBaseline[0]);
    processor.removeChangeListener (&counter);
}

TEST_F (ComparisonSlots, StoredBlobsLeaveOutTheBypassAndAlwaysCarryTonePost)
{
    // Builds a blob that breaks both rules: it carries an isStateA property and has no tonePost
    // parameter.
    auto tree = processor.parameters.copyState();
    tree.setProperty ("isStateA", 1, nullptr);
    tree.removeChild (paramIn (tree, tonePost), nullptr);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), blob);

    ASSERT_TRUE (processor.setSlotState (1, blob));
    processor.switchToSlotB();
    juce::MemoryBlock live;
    ASSERT_TRUE (processor.getSlotState (1, live));

    // Checks three blobs: B's stored blob as set, A's blob stored by the switch, and the live
    // state read through B, which is now active.
    for (const auto& stored : { storedBlob (1), storedBlob (0), live })
    {
        const auto storedTree = treeOf (stored);
        EXPECT_FALSE (storedTree.hasProperty ("isStateA"));
        EXPECT_FALSE (paramIn (storedTree, bypassOn).isValid());
        EXPECT_TRUE (paramIn (storedTree, tonePost).isValid());
    }
}

TEST_F (ComparisonSlots, CopyTakesStateNameFlagsAndBaseline)
{
    setParameter (processor, tapeMix, 33.0f);
    processor.setSlotInfo (0, "Factory/Vox Presence", true, true, { 0.1f, 0.2f, 0.3f });

    // -3 clamps to slot A and 9 clamps to slot B, so this call copies A into B.
    EXPECT_TRUE (processor.copySlot (-3, 9)) << "indexes clamp to A and B";

    EXPECT_FLOAT_EQ ((float) paramIn (treeOf (storedBlob (1)), tapeMix)["value"], 33.0f);
    EXPECT_EQ (processor.getSlotPresetName (1), "Factory/Vox Presence");
    EXPECT_TRUE (processor.slotDirty[1]);
    EXPECT_TRUE (processor.slotHasBaseline[1]);
    EXPECT_EQ (baseline (1), baseline (0));

    // Copying a slot onto itself still succeeds and leaves its stored blob unchanged.
    const auto before = storedBlob (1);
    EXPECT_TRUE (processor.copySlot (1, 1));
    EXPECT_EQ (storedBlob (1), before);
}

TEST_F (ComparisonSlots, CopyIntoTheActiveSlotMovesTheLiveParameters)
{
    setParameter (processor, outputGain, -6.0f);
    processor.switchToSlotB();
    setParameter (processor, outputGain, 4.0f);
    setParameter (processor, bypassOn, 1.0f);

    // B is active, so copying A into it loads A's outputGain of -6 into the live parameters. The
    // bypass set in B stays on because slots do not carry it.
    ASSERT_TRUE (processor.copySlot (0, 1));

    EXPECT_FLOAT_EQ (raw (processor, outputGain), -6.0f);
    EXPECT_FLOAT_EQ (raw (processor, bypassOn), 1.0f);
}

TEST_F (ComparisonSlots, ResetOfTheInactiveSlotLeavesTheLiveParametersAlone)
{
    setParameter (processor, globalMix, 40.0f);
    processor.setSlotInfo (1, "Factory/Bass Presence", true, true, { 0.5f });

    // B is inactive, so the reset clears its stored state, name and flags but leaves the live
    // parameters alone.
    ASSERT_TRUE (processor.resetSlotToDefaults (1));

    EXPECT_FLOAT_EQ (raw (processor, globalMix), 40.0f);
    EXPECT_EQ (processor.getSlotPresetName (1), "Factory/Default");
    EXPECT_FALSE (processor.slotDirty[1]);
    EXPECT_FALSE (processor.slotHasBaseline[1]);

    // The switch loads the defaults B now holds. B has no baseline, so the switch captures one
    // from those defaults.
    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (raw (processor, globalMix), 100.0f);
    EXPECT_TRUE (processor.slotHasBaseline[1]);
    EXPECT_FLOAT_EQ (baseline (1)[7], 1.0f) << "globalMix's default, captured on the switch";
}

TEST_F (ComparisonSlots, ResetOfTheActiveSlotLoadsDefaultsAndLeavesItClean)
{
    setParameter (processor, toneTilt, 80.0f);
    setParameter (processor, outLowCutFreq, 120.0f);
    setParameter (processor, bypassOn, 1.0f);
    processor.setSlotInfo (0, "Factory/FX Old Radio", true, true, {});

    // Resetting the active slot loads the defaults live, keeps the live bypass and captures a
    // fresh baseline, so the slot ends clean.
    ASSERT_TRUE (processor.resetSlotToDefaults (0));

    EXPECT_FLOAT_EQ (raw (processor, toneTilt), 50.0f);
    EXPECT_FLOAT_EQ (raw (processor, outLowCutFreq), 0.0f);
    EXPECT_FLOAT_EQ (raw (processor, bypassOn), 1.0f);
    EXPECT_TRUE (processor.slotHasBaseline[0]);
    EXPECT_FALSE (processor.slotDirty[0]);
    // Baselines hold normalised values: toneTilt's default of 50 is stored as 0.5 at index 1.
    EXPECT_FLOAT_EQ (baseline (0)[1], 0.5f);
}

TEST_F (ComparisonSlots, SetSlotStateRefusesWhatIsNotAParameterTree)
{
    setParameter (processor, inputGain, 1.0f);
    // Takes a snapshot of every raw value, to compare against after the refused calls.
    const auto before = rawValues (processor);

    // The refused inputs are an empty block, a tree with the state root in place of the parameter
    // root, a parameter tree whose only entry carries a base64:value attribute, and a 10-byte
    // block that is not a parameter tree.
    const juce::MemoryBlock refused[] = {
        {},
        binaryXml ("<ZRXStateV3_RESET isStateA=\"1\"/>"),
        binaryXml ("<ZRXParamsV3_RESET><PARAM id=\"inputGain\" base64:value=\"-1.AAAA\"/></ZRXParamsV3_RESET>"),
        juce::MemoryBlock ("VC2!\x05\0\0\0<a", 10),
    };

    // Each blob is tried on both slots, the active A and the inactive B. Every refusal must leave
    // the live values and the stored blobs untouched.
    for (const auto& blob : refused)
    {
        EXPECT_FALSE (processor.setSlotState (0, blob));
        EXPECT_FALSE (processor.setSlotState (1, blob));
    }

    EXPECT_EQ (rawValues (processor), before);
    EXPECT_TRUE (storedBlob (0).isEmpty());
    EXPECT_TRUE (storedBlob (1).isEmpty());
}

TEST_F (ComparisonSlots, SetSlotInfoFallsBackAndClampsTheBaseline)
{
    // A blank name falls back to the default preset. Baseline entries are clamped to 0..1, NaN
    // becomes 0, and the list is padded with zeros to 11 entries: 1.7 becomes 1, -0.5 becomes 0,
    // NaN becomes 0 and 0.25 is kept.
    processor.setSlotInfo (1, "   ", false, true, { 1.7f, -0.5f, std::nanf (""), 0.25f });

    EXPECT_EQ (processor.getSlotPresetName (1), "Factory/Default");
    const auto values = baseline (1);
    ASSERT_EQ (values.size(), 11u);
    EXPECT_EQ (values[0], 1.0f);
    EXPECT_EQ (values[1], 0.0f);
    EXPECT_EQ (values[2], 0.0f);
    EXPECT_EQ (values[3], 0.25f);

    for (size_t i = 4; i < values.size(); ++i)
        EXPECT_EQ (values[i], 0.0f);
}

TEST_F (ComparisonSlots, SetSlotInfoKeepsOnlyNamesOfExistingPresets)
{
    // Surrounding spaces are trimmed when the trimmed name names an existing preset.
    processor.setSlotInfo (0, "  Factory/Drums Big Rooms ", false, false, {});
    EXPECT_EQ (processor.getSlotPresetName (0), "Factory/Drums Big Rooms");

    // A name with no preset file falls back to Factory/Default.
    processor.setSlotInfo (0, "User/Never Saved", false, false, {});
    EXPECT_EQ (processor.getSlotPresetName (0), "Factory/Default");

    // Once the default preset's file is gone, the fallback becomes plain Default.
    ASSERT_TRUE (processor.presetManager->resolvePresetFile ("Factory/Default").deleteFile());
    processor.setSlotInfo (0, "User/Never Saved", false, false, {});
    EXPECT_EQ (processor.getSlotPresetName (0), "Default");
}

// A file's name may end with white space, beside a file of the trimmed name: the
// slot keeps the name that names its own file, and trims only a name without one.
TEST_F (ComparisonSlots, SetSlotInfoKeepsANameThatEndsWithWhiteSpaceWhileItsOwnFileIsThere)
{
    // Finds the user preset folder as the parent of a user preset's file path.
    const auto user = processor.presetManager->getUserPresetFile ("Keys").getParentDirectory();
    // Writes a minimal preset with a single tubeMix value under the given file name.
    const auto writePreset = [&user] (const char* fileName)
    { return user.getChildFile (fileName).replaceWithText (R"(<ZRXParamsV3_RESET><PARAM id="tubeMix" value="11"/></ZRXParamsV3_RESET>)"); };
    ASSERT_TRUE (writePreset ("Keys .kyv"));

    processor.setSlotInfo (0, "User/Keys ", false, false, {});
    EXPECT_EQ (processor.getSlotPresetName (0), "User/Keys ") << "alone";
    // The preset manager also resolves the untrimmed name to the file whose name ends with the
    // space.
    EXPECT_EQ (processor.presetManager->resolvePresetFile ("User/Keys "), user.getChildFile ("Keys .kyv"));

    ASSERT_TRUE (writePreset ("Keys.kyv"));
    processor.setSlotInfo (0, "User/Keys ", false, false, {});
    EXPECT_EQ (processor.getSlotPresetName (0), "User/Keys ") << "beside its trimmed namesake";
    EXPECT_EQ (processor.presetManager->resolvePresetFile ("User/Keys "), user.getChildFile ("Keys .kyv"));

    ASSERT_TRUE (user.getChildFile ("Keys .kyv").deleteFile());
    processor.setSlotInfo (0, "User/Keys ", false, false, {});
    EXPECT_EQ (processor.getSlotPresetName (0), "User/Keys") << "a name without its own file is trimmed";
}

// A name that two files answer (files or folders whose names read alike, one in
// Latin-1, one in UTF-8) names neither of them, yet stays the slot's name: trimmed,
// or replaced by the default, it would name another preset.
TEST (SlotPresetNames, SetSlotInfoKeepsANameThatTwoFilesAnswer)
{
    // The temporary home gives this test its own preset folder, which is filled before the
    // processor is created.
    const TemporaryHome home;
    const auto user = PresetPaths::filesystemPathOf (home.presetsFolder().getChildFile ("User"));

    // Writes five files. Two have names that differ only in encoding and end with a space before
    // the extension. A third has the UTF-8 name without that space. The last two sit one each in
    // two folders whose names differ only in encoding.
    for (const auto* file : { "Caf\xe9 .kyv", "Caf\xc3\xa9 .kyv", "Caf\xc3\xa9.kyv", "Bank\xe9/Cr\xe8me.kyv", "Bank\xc3\xa9/Cr\xe8me.kyv" })
    {
        std::filesystem::create_directories ((user / file).parent_path());
        std::ofstream (user / file, std::ios::binary) << R"(<ZRXParamsV3_RESET><PARAM id="tubeMix" value="11"/></ZRXParamsV3_RESET>)";
    }

    BrasswickZRXAudioProcessor processor;

    // Each name is given in UTF-8 and matches more than one file, so the slot keeps the name
    // unchanged and links it to no file.
    for (const auto* name : { "User/Caf\xc3\xa9 ", "User/Bank\xc3\xa9/Cr\xc3\xa8me" })
    {
        const auto text = juce::String::fromUTF8 (name);
        processor.setSlotInfo (1, text, false, false, {});
        EXPECT_EQ (processor.getSlotPresetName (1), text);
        // An empty path means the slot's preset points at no file.
        EXPECT_EQ (processor.getSlotPreset (1).file, std::filesystem::path()) << text;
    }
}

TEST_F (ComparisonSlots, GetSlotStateOfTheActiveSlotIsTheLiveState)
{
    setParameter (processor, tubeMix, 12.0f);
    juce::MemoryBlock blob;

    // Slot A is active, so its state is read from the live parameters, including the tubeMix of 12
    // just set.
    ASSERT_TRUE (processor.getSlotState (0, blob));
    EXPECT_FLOAT_EQ ((float) paramIn (treeOf (blob), tubeMix)["value"], 12.0f);
    EXPECT_FALSE (processor.getSlotState (1, blob)) << "B holds nothing yet";
}

// An older writer's slot names only some parameters. Each one it leaves out takes
// its default (Tone Post off among them), whatever the instance held before, on
// every way a slot tree becomes the live state.
TEST (SlotTrees, AParameterATreeLeavesOutTakesItsDefaultWhateverTheInstanceHeld)
{
    using namespace ParameterIds;
    // Builds a parameter tree that names only outputGain, plus a saved state that wraps it,
    // base64-encoded, as slot A's content with A active.
    const auto partial = binaryXml ("<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\"><PARAM id=\"outputGain\" value=\"-7\"/></ZRXParamsV3_RESET>");
    const auto state = binaryXml ("<ZRXStateV3_RESET isStateA=\"1\"><STATE_A>" + partial.toBase64Encoding() + "</STATE_A></ZRXStateV3_RESET>");
    // The expected result is every raw value at its default, except the one value the tree names.
    auto expected = defaultRawValues();
    expected[outputGain] = -7.0f;

    using Route = std::function<void (BrasswickZRXAudioProcessor&)>;
    // There are three ways a slot tree becomes live: a full state load, a set into the active
    // slot, and a switch to a slot that holds the tree.
    const std::pair<const char*, Route> routes[] = {
        { "a saved state restored", [&] (BrasswickZRXAudioProcessor& processor)
          { loadState (processor, state); } },
        { "a state set into the active slot", [&] (BrasswickZRXAudioProcessor& processor)
          { ASSERT_TRUE (processor.setSlotState (0, partial)); } },
        { "a switch to the slot holding it", [&] (BrasswickZRXAudioProcessor& processor)
          {
              ASSERT_TRUE (processor.setSlotState (1, partial));
              processor.switchToSlotB();
          } },
    };

    for (const auto& [route, apply] : routes)
    {
        for (const auto used : { false, true })
        {
            SCOPED_TRACE (juce::String (route) + (used ? ", into a used instance" : ", into a fresh instance"));
            BrasswickZRXAudioProcessor processor;

            // The used instance starts with several values away from their defaults, tonePost on
            // among them, so any value kept from before would show.
            if (used)
                setRawValues (processor, { { tubeMix, 80.0f }, { clipMode, 2.0f }, { toneTilt, 10.0f }, { tapeMix, 90.0f }, { tonePost, 1.0f }, { trafoOn, 0.0f }, { outLowCutFreq, 300.0f } });

            apply (processor);
            EXPECT_EQ (rawValues (processor), expected);
        }
    }
}
