#include "../ProcessorTestHelpers.h"
#include "engine/state/SavedState.h"

#include <gtest/gtest.h>

namespace
{
using namespace ParameterIds;

// Eleven zeros, one per tracked value, each printed with nine decimals as the writer formats an
// absent baseline.
const juce::String zeroBaseline = "0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,"
                                  "0.000000000,0.000000000,0.000000000,0.000000000,0.000000000";

juce::String documentText (const juce::MemoryBlock& state)
{
    // Skips the 8-byte header (the four magic bytes and a little-endian length) and drops the
    // final NUL byte, so the text is size minus 9 bytes long.
    return juce::String::fromUTF8 (static_cast<const char*> (state.getData()) + 8, (int) state.getSize() - 9);
}

// A parameter tree as XML text, written the way an earlier version or a slot does.
juce::String slotXml (const juce::String& rootAttributes, const juce::String& params)
{
    // Builds the slot tree's root element around the given PARAM elements; the root attributes
    // come in as raw text so tests can add, omit or misspell markers.
    return "<ZRXParamsV3_RESET " + rootAttributes + ">" + params + "</ZRXParamsV3_RESET>";
}

juce::String param (const juce::String& id, const juce::String& value)
{
    // One parameter as the tree stores it: an id attribute and a value attribute, both text.
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

juce::String stateXml (const juce::String& rootAttributes, const juce::String& slotA, const juce::String& children = {})
{
    // Encodes the slot tree to binary with binaryXml, then base64s it into STATE_A. Any extra
    // children (STATE_B, UI) follow it inside the state root.
    return "<ZRXStateV3_RESET " + rootAttributes + "><STATE_A>" + binaryXml (slotA).toBase64Encoding() + "</STATE_A>" + children + "</ZRXStateV3_RESET>";
}

class SavedStateTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so every test starts from a freshly constructed
    // processor.
    BrasswickZRXAudioProcessor processor;

    // The blob the processor holds for slot 0 (A) or slot 1 (B).
    juce::MemoryBlock storedBlob (int slot) { return storedSlotBlob (processor, slot); }

    // Loads the XML text through the same binary path a host would use.
    void load (const juce::String& xml) { loadState (processor, binaryXml (xml)); }
};
} // namespace

TEST_F (SavedStateTest, AFreshInstanceWritesTheExactDocument)
{
    // Saved without any prior change, so the document below holds default values only.
    const auto state = savedState (processor);

    // The header plus the trailing NUL take 9 bytes, so anything with a body must be longer than
    // that.
    ASSERT_GT (state.getSize(), 9u);
    EXPECT_EQ (juce::String ((const char*) state.getData(), 4), "VC2!");
    // The length field counts only the text between the 8-byte header and the terminating NUL.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (state.getData()) + 4), state.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (state.getData())[state.getSize() - 1], 0);

    const auto slotA = storedBlob (0);
    // STATE_B holds "0.", which is an empty block in JUCE's base64 form: the untouched slot B has
    // no stored blob yet. Neither slot has a baseline, so both lists are all zeros.
    const auto expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
                          "<ZRXStateV3_RESET isStateA=\"1\" uiShortcutsEnabled=\"1\" globalBypassOn=\"0\" pluginVersion=\"1.3.2\">"
                          "<STATE_A>" +
        slotA.toBase64Encoding() + "</STATE_A><STATE_B>0.</STATE_B>"
                                   "<UI presetA=\"Factory/Default\" presetB=\"Factory/Default\" dirtyA=\"0\" dirtyB=\"0\" "
                                   "hasBaselineA=\"0\" hasBaselineB=\"0\" baselineA01=\"" +
        zeroBaseline + "\" baselineB01=\"" + zeroBaseline + "\"/></ZRXStateV3_RESET>";
    EXPECT_EQ (documentText (state), expected);

    // The active slot's blob is the live state in slot form.
    const auto tree = treeOf (slotA);
    EXPECT_EQ (tree.getType().toString(), "ZRXParamsV3_RESET");
    EXPECT_EQ ((int) tree["filterOffSentinelsVersion"], 1);
    // Eleven PARAM children with bypassOn absent (checked next): the slot form leaves out the
    // global bypass.
    EXPECT_EQ (tree.getNumChildren(), 11);
    EXPECT_FALSE (paramIn (tree, bypassOn).isValid());
    // 50 is the tilt's default, because nothing has changed it yet.
    EXPECT_FLOAT_EQ ((float) paramIn (tree, toneTilt)["value"], 50.0f);
    EXPECT_TRUE (paramIn (tree, tonePost).isValid());
}

TEST_F (SavedStateTest, BaselineListsHaveNineDecimalsOfTheWidenedFloat)
{
    // Slot B gets the name "User/A" and only two baseline values; the list is padded to eleven.
    processor.setSlotInfo (1, "User/A", false, true, { 0.51f, 1.0f });

    // 0.51f widened to double is 0.50999999..., so nine decimals print 0.509999990 instead of
    // 0.510000000.
    EXPECT_EQ (processor.formatBaselineList (1),
               "0.509999990,1.000000000,0.000000000,0.000000000,0.000000000,0.000000000,"
               "0.000000000,0.000000000,0.000000000,0.000000000,0.000000000");
}

namespace
{
// A file name as a folder listing hands it over: its bytes, which another system
// need not have written as valid UTF-8, read as the framework reads them.
juce::String fileNameFromBytes (const char* bytes)
{
    // CharPointer_UTF8 takes the bytes as given and does not check them.
    return juce::String (juce::CharPointer_UTF8 (bytes));
}
} // namespace

// Both slots full, with names as a slot may be given them: as long as a preset id
// can be (a path of 4096 characters), every character one the writer turns into its
// longest reference; or preset file names with half a UTF-16 surrogate pair in their
// UTF-8, or a code point above U+10FFFF, which a saved state cannot hold: the slot
// stores each such character as U+FFFD. Everything travels whole.
TEST (SavedStateRoundTrip, RestoresEverything)
{
    // Pads the folder prefix with U+10FFFD until the whole id reaches 4096 characters, so the
    // folder counts toward the limit.
    const auto longestName = [] (const juce::String& folder)
    { return folder + juce::String::repeatedString (juce::String::charToString (0x10fffd), 4096 - folder.length()); };
    // U+FFFD, the character the slot stores in place of each unencodable one.
    const auto replaced = juce::String::charToString (0xfffd);

    struct Case
    {
        const char* name;
        juce::String givenA, givenB, storedA, storedB;
    };

    // The third case expects one U+FFFD for each half of the encoded pair, so the two halves are
    // not joined into one character.
    const Case cases[] = {
        { "longest names", longestName ("User/"), longestName ("Factory/"), longestName ("User/"), longestName ("Factory/") },
        { "a high surrogate, a code point above U+10FFFF",
          fileNameFromBytes ("User/Emoji \xed\xa0\xbd"),
          fileNameFromBytes ("Big \xf4\x90\x80\x80"),
          "User/Emoji " + replaced,
          "Big " + replaced },
        { "a low surrogate alone, a surrogate pair",
          fileNameFromBytes ("User/\xed\xb2\xa9 Low"),
          fileNameFromBytes ("User/Pair \xed\xa0\xbd\xed\xb8\x80!"),
          "User/" + replaced + " Low",
          "User/Pair " + replaced + replaced + "!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrasswickZRXAudioProcessor processor;

        setParameter (processor, inputGain, 4.5f);
        setParameter (processor, outHighCutFreq, 8000.0f);
        // Captures slot A's baseline with the gain and high cut already set. Switching then leaves
        // A holding those values while B is edited.
        processor.captureSlotBaseline (0);
        processor.switchToSlotB();
        setParameter (processor, tapeMix, 55.0f);
        setParameter (processor, clipMode, 0.0f);
        // Bypass is set while B is active; after switching back, slot A still reads it, so bypass
        // is global and not stored per slot.
        setParameter (processor, bypassOn, 1.0f);
        processor.uiShortcutsEnabled = false;
        processor.setSlotPresetName (0, c.givenA);
        processor.setSlotPresetName (1, c.givenB);
        EXPECT_EQ (processor.getSlotPresetName (0), c.storedA);
        EXPECT_EQ (processor.getSlotPresetName (1), c.storedB);

        const auto state = savedState (processor);
        BrasswickZRXAudioProcessor restored;
        loadState (restored, state);

        // Every parameter, including those that only slot B changed, comes back with the same raw
        // value.
        EXPECT_EQ (rawValues (restored), rawValues (processor));
        EXPECT_FALSE (restored.isStateA);
        EXPECT_FALSE (restored.uiShortcutsEnabled);
        EXPECT_TRUE (restored.stateInitialised);

        for (auto slot : { 0, 1 })
        {
            EXPECT_EQ (restored.getSlotPresetName (slot), processor.getSlotPresetName (slot));
            EXPECT_EQ (restored.slotDirty[(size_t) slot].load(), processor.slotDirty[(size_t) slot].load());
            EXPECT_EQ (restored.slotHasBaseline[(size_t) slot].load(), processor.slotHasBaseline[(size_t) slot].load());
            EXPECT_EQ (restored.formatBaselineList (slot), processor.formatBaselineList (slot));
        }

        EXPECT_TRUE (restored.slotDirty[1]) << "B moved away from the baseline it captured";
        // Saving the restored processor gives the identical bytes, so a load followed by a save is
        // stable.
        EXPECT_EQ (savedState (restored), state);

        restored.switchToSlotA();
        EXPECT_FLOAT_EQ (raw (restored, inputGain), 4.5f);
        EXPECT_FLOAT_EQ (raw (restored, outHighCutFreq), 8000.0f);
        // Switching to A restores A's stored values but keeps the global bypass set earlier.
        EXPECT_FLOAT_EQ (raw (restored, bypassOn), 1.0f);
    }
}

TEST_F (SavedStateTest, RootAttributesReadAsTheirTablesSay)
{
    struct Case
    {
        const char* attributes;
        bool slotA;
        bool shortcuts;
    };

    // The two flags are read differently. isStateA accepts words such as true, yes and Y, and a
    // padded " 1". uiShortcutsEnabled reads a leading integer: "true" gives false, " -3" and "2"
    // give true, "00" gives false. With no attributes both default to true.
    const Case cases[] = {
        { "", true, true },
        { "isStateA=\"true\" uiShortcutsEnabled=\"true\"", true, false },
        { "isStateA=\"yes\" uiShortcutsEnabled=\"1\"", true, true },
        { "isStateA=\" 1\" uiShortcutsEnabled=\"2\"", true, true },
        { "isStateA=\"0\" uiShortcutsEnabled=\"0\"", false, false },
        { "isStateA=\"false\" uiShortcutsEnabled=\" -3\"", false, true },
        { "isStateA=\"no\" uiShortcutsEnabled=\"00\"", false, false },
        { "isStateA=\"Y\" uiShortcutsEnabled=\"4294967296\"", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // Each flag starts at the opposite of the expected result, so a load that failed to set it
        // would show.
        processor.isStateA = ! c.slotA;
        processor.uiShortcutsEnabled = ! c.shortcuts;

        load ("<ZRXStateV3_RESET " + juce::String (c.attributes) + "/>");

        EXPECT_EQ (processor.isStateA.load(), c.slotA);
        EXPECT_EQ (processor.uiShortcutsEnabled.load(), c.shortcuts);
    }
}

TEST_F (SavedStateTest, UiAttributesReadAsTheirTablesSay)
{
    // presetA is absent, dirtyB is a number other than 1, hasBaselineB is a word, and the lists
    // have an empty piece and a twelfth value.
    load ("<ZRXStateV3_RESET><UI presetB=\"User/Keep \" dirtyB=\"7\" hasBaselineB=\"true\""
          " baselineA01=\"0.5, 0.25,,0.75\" baselineB01=\"1,2,3,4,5,6,7,8,9,10,11,12\"/></ZRXStateV3_RESET>");

    EXPECT_EQ (processor.getSlotPresetName (0), "Factory/Default") << "an absent name reads as the default";
    EXPECT_EQ (processor.getSlotPresetName (1), "User/Keep ") << "names are taken as they stand";
    EXPECT_TRUE (processor.slotDirty[1]);
    // A leading-digit read of "true" finds nothing, so the flag is false.
    EXPECT_FALSE (processor.slotHasBaseline[1]) << "the word true has no leading digit";
    // A is active by default and had no baseline, so loading captures one from the live
    // parameters.
    EXPECT_TRUE (processor.slotHasBaseline[0]) << "the active slot without a baseline captures one";

    EXPECT_TRUE (processor.formatBaselineList (1).startsWith ("1.000000000,2.000000000,"));
    EXPECT_TRUE (processor.formatBaselineList (1).endsWith (",11.000000000")) << "stored unclamped; the twelfth value is ignored";
}

TEST (BaselineLists, ParseTrimsSkipsEmptyPiecesAndReadsLeniently)
{
    // Spaces around a piece are trimmed and the empty piece between the commas is skipped, so
    // three values remain.
    const auto values = SavedState::parseBaselineList ("0.5, 0.25,,0.75");
    const SavedState::BaselineValues expected { 0.5f, 0.25f, 0.75f };
    EXPECT_EQ (values, expected);

    // Pieces such as "x" and "-" keep their place as zero, and "0.5 %" keeps its leading number.
    EXPECT_EQ (SavedState::parseBaselineList ("x,1e3,-,0.5 %"), (SavedState::BaselineValues { 0.0f, 0.0f, 0.0f, 0.5f }));
    EXPECT_EQ (SavedState::parseBaselineList (""), SavedState::BaselineValues {});
}

TEST_F (SavedStateTest, AStateWithoutUiKeepsNamesFlagsAndBaselines)
{
    // Slot B gets a name, the dirty flag, a baseline flag and a one-value list; the state loaded
    // next has no UI element.
    processor.setSlotInfo (1, "Factory/Guitars Warm Tone", true, true, { 0.3f });
    const auto baselineB = processor.formatBaselineList (1);

    // Without a UI element the loader leaves B's name, flags and baseline as they were.
    load (stateXml ("isStateA=\"1\"", slotXml ("filterOffSentinelsVersion=\"1\"", param (tubeMix, "20"))));

    EXPECT_FLOAT_EQ (raw (processor, tubeMix), 20.0f);
    EXPECT_EQ (processor.getSlotPresetName (1), "Factory/Guitars Warm Tone");
    EXPECT_TRUE (processor.slotDirty[1]);
    EXPECT_TRUE (processor.slotHasBaseline[1]);
    EXPECT_EQ (processor.formatBaselineList (1), baselineB);
}

TEST_F (SavedStateTest, TheRootTagIsComparedIgnoringCaseAndOtherRootsAreIgnored)
{
    // The lower-case root is still recognised as the state root, and its isStateA is applied.
    load ("<zrxstatev3_reset isStateA=\"0\"/>");
    EXPECT_FALSE (processor.isStateA);
    EXPECT_TRUE (processor.stateInitialised);

    BrasswickZRXAudioProcessor untouched;
    // The document is a bare slot tree, not a state, so the load changes nothing: the gain stays
    // at its default of 0 and the processor is not marked initialised.
    loadState (untouched, binaryXml (slotXml ("filterOffSentinelsVersion=\"1\"", param (inputGain, "6"))));
    EXPECT_FLOAT_EQ (raw (untouched, inputGain), 0.0f);
    EXPECT_FALSE (untouched.stateInitialised);
}

TEST_F (SavedStateTest, EarlierFilterEncodingsAreMigrated)
{
    struct Case
    {
        const char* lowCut;
        const char* highCut;
        float expectedLowCut;
        float expectedHighCut;
    };

    // Unmarked trees used 10 Hz and 20000 Hz to mean off. They become 0 and 20001, and values
    // within tolerance of those count too. 11 and 19000 are ordinary frequencies and stay.
    const Case cases[] = {
        { "10", "20000", 0.0f, 20001.0f },
        { "10.00005", "19999.99995", 0.0f, 20001.0f },
        { "11", "19000", 11.0f, 19000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lowCut);
        const auto old = slotXml ("isStateA=\"1\"", param (outLowCutFreq, c.lowCut) + param (outHighCutFreq, c.highCut));
        // The same unmarked tree goes into both slots, so the inactive slot B must be migrated
        // too, not only the one made live.
        load (stateXml ("isStateA=\"1\"", old, "<STATE_B>" + binaryXml (old).toBase64Encoding() + "</STATE_B>"));

        EXPECT_FLOAT_EQ (raw (processor, outLowCutFreq), c.expectedLowCut);
        EXPECT_FLOAT_EQ (raw (processor, outHighCutFreq), c.expectedHighCut);

        // The live high cut reads "off" from 20000 anyway; the stored slots, the
        // inactive one above all, keep what the migration wrote.
        for (auto slot : { 1, 0 })
        {
            SCOPED_TRACE (slot == 1 ? "inactive slot B" : "active slot A");
            const auto tree = treeOf (storedBlob (slot));
            EXPECT_EQ ((float) paramIn (tree, outLowCutFreq)["value"], c.expectedLowCut);
            EXPECT_EQ ((float) paramIn (tree, outHighCutFreq)["value"], c.expectedHighCut);
            EXPECT_EQ ((int) tree["filterOffSentinelsVersion"], 1);
            // The migrated slot trees carry the marker but not the stray isStateA attribute copied
            // from the old root.
            EXPECT_FALSE (tree.hasProperty ("isStateA"));
            EXPECT_TRUE (paramIn (tree, tonePost).isValid());
        }
    }

    // The tolerance is 0.0001 Hz, in single precision.
    for (const auto& [value, migrated] : { std::pair { "9.99991", true }, { "10.00009", true }, { "10.00015", false }, { "9.99985", false } })
    {
        auto unmarked = juce::ValueTree::fromXml (slotXml ("isStateA=\"1\"", param (outLowCutFreq, value)));
        SavedState::migrateFilterOffSentinels (unmarked);
        EXPECT_EQ ((float) paramIn (unmarked, outLowCutFreq)["value"], migrated ? 0.0f : juce::String (value).getFloatValue()) << value;
    }

    // 19999.99 is 0.01 below 20000, far outside the tolerance, so it stays.
    auto highCut = juce::ValueTree::fromXml (slotXml ("isStateA=\"1\"", param (outHighCutFreq, "19999.99")));
    SavedState::migrateFilterOffSentinels (highCut);
    EXPECT_EQ ((float) paramIn (highCut, outHighCutFreq)["value"], 19999.99f);

    // A tree that already has the marker keeps its values: 10 Hz is a frequency there.
    auto tree = juce::ValueTree::fromXml (slotXml ("filterOffSentinelsVersion=\"1\"", param (outLowCutFreq, "10")));
    SavedState::migrateFilterOffSentinels (tree);
    EXPECT_EQ ((float) paramIn (tree, outLowCutFreq)["value"], 10.0f);
}

TEST_F (SavedStateTest, TheSavedBypassIsSetAfterTheSlot)
{
    // The slot says bypass 0, but the root's globalBypassOn=1 is applied after the slot, so it
    // wins; the slot's gain still loads.
    load (stateXml ("globalBypassOn=\"1\"", slotXml ("", param (bypassOn, "0") + param (inputGain, "2"))));
    EXPECT_FLOAT_EQ (raw (processor, bypassOn), 1.0f);
    EXPECT_FLOAT_EQ (raw (processor, inputGain), 2.0f);

    // No globalBypassOn: the slot's bypass of 1 is overridden to off.
    load (stateXml ("", slotXml ("", param (bypassOn, "1"))));
    EXPECT_FLOAT_EQ (raw (processor, bypassOn), 0.0f) << "an absent flag means off; the slot's own bypass never applies";
}

TEST_F (SavedStateTest, AnEmptyActiveSlotKeepsTheLiveParametersAndCapturesABaseline)
{
    setParameter (processor, toneTilt, 65.0f);
    // B is active and its blob is empty ("0."), so no parameters are loaded from it.
    load ("<ZRXStateV3_RESET isStateA=\"0\"><STATE_B>0.</STATE_B></ZRXStateV3_RESET>");

    EXPECT_FLOAT_EQ (raw (processor, toneTilt), 65.0f);
    EXPECT_TRUE (processor.slotHasBaseline[1]);
    EXPECT_FALSE (processor.slotDirty[1]);
    // Zero shows no tracking-suppression window was started for this load.
    EXPECT_EQ (processor.trackingSuppressedUntilMs.load(), 0u);
}

TEST_F (SavedStateTest, TheActiveSlotIsTestedAgainstItsRestoredBaseline)
{
    // The defaults' normalised values, in the tracked order.
    const juce::String defaultsBaseline = "0.5,0.5,0.5,0,0,0.5,1,1,0,1,0";

    for (const auto* tilt : { "50", "80" })
    {
        SCOPED_TRACE (tilt);
        load (stateXml ("isStateA=\"1\"",
                        slotXml ("filterOffSentinelsVersion=\"1\"", param (toneTilt, tilt)),
                        "<UI hasBaselineA=\"1\" baselineA01=\"" + defaultsBaseline + "\"/>"));

        // Tilt 50 matches the default in the restored baseline, so A is clean; 80 differs, so A is
        // marked dirty.
        EXPECT_EQ (processor.slotDirty[0].load(), juce::String (tilt) == "80");
    }
}
