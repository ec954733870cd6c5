#include "../ProcessorTestHelpers.h"
#include "engine/state/SavedState.h"
#include "support/HostileXml.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace ParameterIds;

juce::MemoryBlock bytes (const void* data, size_t size)
{
    return { data, size };
}

juce::MemoryBlock binaryXmlText (const juce::String& text)
{
    return HostileXml::binaryXml (text.toStdString());
}

juce::String nested (int depth)
{
    return juce::String::repeatedString ("<n>", depth) + juce::String::repeatedString ("</n>", depth);
}

juce::String slotText (const juce::String& rootAttributes, const juce::String& params)
{
    return "<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\" " + rootAttributes + ">" + params + "</ZRXParamsV3_RESET>";
}

juce::String stateWithSlotText (const juce::String& slotABase64)
{
    return "<ZRXStateV3_RESET isStateA=\"1\" globalBypassOn=\"1\"><STATE_A>" + slotABase64 + "</STATE_A><UI presetA=\"User/Known\" dirtyA=\"0\" hasBaselineA=\"1\" baselineA01=\"0.6,0.7,0.5,0.2,0,0.5,1,1,0,1,0\"/></ZRXStateV3_RESET>";
}

juce::String stateWithSlot (const juce::String& slotXmlText)
{
    return stateWithSlotText (binaryXmlText (slotXmlText).toBase64Encoding());
}

// What a host does with a project: save the state, load it into a new instance and
// save that. Both saves must be the same, and so must the instances.
void expectSaveAndReloadKeepTheState (BrasswickZRXAudioProcessor& processor)
{
    const auto saved = savedState (processor);
    BrasswickZRXAudioProcessor reloaded;
    loadState (reloaded, saved);

    EXPECT_EQ (savedState (reloaded), saved);
    EXPECT_EQ (rawValues (reloaded), rawValues (processor));

    for (auto slot : { 0, 1 })
    {
        EXPECT_EQ (reloaded.getSlotPresetName (slot), processor.getSlotPresetName (slot));
        EXPECT_EQ (storedSlotBlob (reloaded, slot), storedSlotBlob (processor, slot));
    }
}

struct HostileCase
{
    const char* name;
    juce::MemoryBlock state;
    bool documentReadable; // false: the whole load must change nothing
    bool slotApplied = false; // a tree of ours without a usable value: every parameter at its default
};

class HostileState : public ::testing::Test
{
protected:
    HostileState()
    {
        setParameter (processor, inputGain, 4.8f);
        setParameter (processor, toneTilt, 70.0f);
        setParameter (processor, tubeMix, 20.0f);
        setParameter (processor, bypassOn, 1.0f);
        processor.setSlotInfo (0, "User/Known", false, true, { 0.6f, 0.7f, 0.5f, 0.2f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f });
        processor.switchToSlotB();
        processor.switchToSlotA();
    }

    std::vector<HostileCase> cases() const
    {
        juce::Random random (99);
        juce::MemoryBlock noise (4096);

        for (size_t i = 0; i < noise.getSize(); ++i)
            noise[i] = (char) random.nextInt (256);

        const auto good = savedState (const_cast<BrasswickZRXAudioProcessor&> (processor));
        const auto truncated = bytes (good.getData(), good.getSize() / 2);
        juce::MemoryBlock hugeCount = binaryXmlText ("<ZRXStateV3_RESET globalBypassOn=\"1\"/>");
        static_cast<char*> (hugeCount.getData())[4] = (char) 0xff;
        static_cast<char*> (hugeCount.getData())[7] = (char) 0x7f;

        auto invalidUtf8 = binaryXmlText ("<ZRXStateV3_RESET isStateA=\"0\"/>");
        static_cast<char*> (invalidUtf8.getData())[8 + 28] = (char) 0xc3;

        juce::MemoryBlock oversized (SavedState::maxStateBytes + 1);
        oversized.copyFrom (good.getData(), 0, good.getSize());

        return {
            { "empty", {}, false },
            { "header only", bytes ("VC2!\0\0\0\0", 8), false },
            { "truncated", truncated, false },
            { "random bytes", noise, false },
            { "declared length beyond the data", hugeCount, false },
            { "unterminated root", binaryXmlText ("<ZRXStateV3_RESET isStateA=\"0\""), false },
            { "larger than a state can be", oversized, false },
            { "another root", binaryXmlText (slotText ("", "")), false },
            { "invalid UTF-8", invalidUtf8, false },
            { "document type with entities", binaryXmlText ("<!DOCTYPE z [<!ENTITY a \"<n/>\">]><ZRXStateV3_RESET isStateA=\"0\"/>"), false },
            { "deeply nested document", binaryXmlText ("<ZRXStateV3_RESET isStateA=\"0\">" + nested (100000) + "</ZRXStateV3_RESET>"), false },
            { "continuation bytes missing", HostileXml::binaryXml ("<ZRXStateV3_RESET isStateA=\"0\"><b></b\xf1zzz\xf1zzz\xf1zzz>"), false },
            { "surrogate", HostileXml::binaryXml ("<ZRXStateV3_RESET isStateA=\"0\" x=\"\xed\xa0\x80\"/>"), false },
            { "processing instruction inside the root", binaryXmlText ("<ZRXStateV3_RESET isStateA=\"0\"><?b?>c</ZRXStateV3_RESET>"), false },
            { "comment inside a tag", binaryXmlText ("<ZRXStateV3_RESET isStateA=\"0\"<!--\"-->/>"), false },
            { "base64 count -1.", binaryXmlText (stateWithSlotText ("-1.AAAA")), true },
            { "base64 count 4294967295", binaryXmlText (stateWithSlotText ("4294967295.AAAA")), true },
            { "base64 count beyond its characters", binaryXmlText (stateWithSlotText ("900.AAAA")), true },
            { "base64 without a point", binaryXmlText (stateWithSlotText ("AAAA")), true },
            { "base64: attribute in the slot", binaryXmlText (stateWithSlot (slotText ("base64:x=\"-1.AAAA\"", "<PARAM id=\"inputGain\" value=\"-9\"/>"))), true },
            { "foreign tree type", binaryXmlText (stateWithSlot ("<SOMETHING_ELSE><PARAM id=\"inputGain\" value=\"-9\"/></SOMETHING_ELSE>")), true },
            { "nested slot", binaryXmlText (stateWithSlot (slotText ("", nested (5000)))), true },
            { "text inside the slot", binaryXmlText (stateWithSlot (slotText ("", "<PARAM id=\"inputGain\" value=\"-9\">text</PARAM>"))), true },
            { "processing instruction inside the slot", binaryXmlText (stateWithSlot (slotText ("", "<?b?>c<PARAM id=\"inputGain\" value=\"-9\"/>"))), true },
            { "slot value with a huge exponent", binaryXmlText (stateWithSlot (slotText ("", "<PARAM id=\"inputGain\" value=\"1e9999999999\"/>"))), true, true },
            { "empty slot text", binaryXmlText (stateWithSlotText ("0.")), true },
            { "huge exponent on another element", binaryXmlText (stateWithSlot (slotText ("", "<X id=\"inputGain\" value=\"1e9999999999\"/><X id=\"toneTilt\" value=\"nan\"/>"))), true, true },
        };
    }

    BrasswickZRXAudioProcessor processor;
};
} // namespace

TEST_F (HostileState, NothingCrashesThrowsOrPoisonsTheParameters)
{
    auto defaultsWithBypass = defaultRawValues();
    defaultsWithBypass[bypassOn] = 1.0f;

    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.name);
        const auto before = rawValues (processor);
        const auto stateBefore = savedState (processor);

        EXPECT_NO_THROW (processor.setStateInformation (c.state.getData(), (int) c.state.getSize()));

        EXPECT_TRUE (allFinite (processor));

        if (c.slotApplied)
        {
            EXPECT_EQ (rawValues (processor), defaultsWithBypass);
            setRawValues (processor, before);
        }
        else
        {
            EXPECT_EQ (rawValues (processor), before) << "a slot that cannot be applied leaves the live parameters";
        }

        if (c.documentReadable)
        {
            EXPECT_EQ (processor.getSlotPresetName (0), "User/Known");
        }
        else
        {
            EXPECT_EQ (savedState (processor), stateBefore) << "a state that cannot be read changes nothing";
        }
    }
}

TEST_F (HostileState, ASlotTextThatCannotBeDecodedKeepsTheSlotsBlob)
{
    juce::MemoryBlock blobBefore;
    processor.getSlotState (1, blobBefore);

    for (const auto* text : { "-1.AAAA", "4294967295.AAAA", "99999999999999999999.A", "8.AA" })
    {
        SCOPED_TRACE (text);
        const auto state = binaryXmlText ("<ZRXStateV3_RESET isStateA=\"1\"><STATE_B>" + juce::String (text) + "</STATE_B></ZRXStateV3_RESET>");
        processor.setStateInformation (state.getData(), (int) state.getSize());

        juce::MemoryBlock blob;
        EXPECT_TRUE (processor.getSlotState (1, blob));
        EXPECT_EQ (blob, blobBefore);
    }
}

// A value that is no finite number counts as missing: it takes the default, as a
// parameter the slot does not name does, whatever the instance held.
TEST_F (HostileState, NonFiniteValuesAndMissingOnesTakeTheirDefaults)
{
    const auto slot = slotText ("", "<PARAM id=\"inputGain\" value=\"nan\"/><PARAM id=\"outputGain\" value=\"inf\"/>"
                                    "<PARAM id=\"toneTilt\" value=\"-inf\"/><PARAM id=\"globalMix\" value=\"1e999\"/>"
                                    "<PARAM id=\"tapeMix\" value=\"30\"/>");
    const auto state = binaryXmlText (stateWithSlot (slot));
    processor.setStateInformation (state.getData(), (int) state.getSize());

    auto expected = defaultRawValues();
    expected[bypassOn] = 1.0f;
    expected[tapeMix] = 30.0f;
    EXPECT_EQ (rawValues (processor), expected);

    // What is stored from the live state afterwards holds a number for every parameter.
    juce::MemoryBlock blob;
    ASSERT_TRUE (processor.getSlotState (0, blob));
    const auto tree = treeOf (blob);
    EXPECT_EQ (tree.getNumChildren(), 11);

    for (const auto& child : tree)
        EXPECT_TRUE (std::isfinite ((float) child["value"])) << child["id"].toString();
}

TEST_F (HostileState, SlotOperationsRefuseHostileBlobs)
{
    const auto before = rawValues (processor);
    const juce::MemoryBlock blobs[] = {
        binaryXmlText (slotText ("base64:x=\"4294967295.AAAA\"", "")),
        binaryXmlText (slotText ("", nested (100000))),
        binaryXmlText ("<!DOCTYPE z SYSTEM \"/etc/passwd\">" + slotText ("", "")),
        bytes ("VC2!\xff\xff\xff\x7f<", 9),
    };

    for (const auto& blob : blobs)
    {
        EXPECT_FALSE (processor.isValidStateBlob (blob));
        EXPECT_FALSE (processor.setSlotState (0, blob));
        EXPECT_FALSE (processor.applyStateBlob (blob));
    }

    EXPECT_EQ (rawValues (processor), before);
}

// Each shape fills a whole state, or a whole slot, to its size limit: as a state
// document that would switch to slot B and the bypass off, and as a slot tree that
// would set the input gain. Every document breaks a bound and is refused. A slot of
// 64 KiB holds more than 256 attributes or elements, or nests deeper than that, and
// is refused too; its one long value stays within 64 KiB, and its references within
// 16,384, so those two are applied, their one value over the defaults, and come
// back after a save and a reload.
TEST_F (HostileState, ShapesAtTheSizeLimitsAreRefusedOrApplyOnlyTheirValue)
{
    constexpr auto framing = HostileXml::binaryXmlFramingBytes;
    const auto before = rawValues (processor);
    auto withSlotValue = defaultRawValues();
    withSlotValue[bypassOn] = 1.0f;
    withSlotValue[inputGain] = -9.0f;

    const std::pair<HostileXml::Shape, bool> slotApplied[] = {
        { HostileXml::Shape::manyAttributes, false },
        { HostileXml::Shape::longAttributeValue, true },
        { HostileXml::Shape::manyReferences, true },
        { HostileXml::Shape::manyElements, false },
        { HostileXml::Shape::deepNesting, false },
    };

    for (const auto& [shape, applied] : slotApplied)
    {
        SCOPED_TRACE (HostileXml::nameOf (shape));

        const auto stateBefore = savedState (processor);
        const auto state = HostileXml::binaryXml (HostileXml::element (shape, SavedState::rootTag, "isStateA=\"0\" globalBypassOn=\"0\"", "", 256 * 1024 - framing));
        ASSERT_EQ (state.getSize(), 256 * 1024);

        loadState (processor, state);
        EXPECT_EQ (savedState (processor), stateBefore);

        const auto slot = HostileXml::binaryXml (HostileXml::element (shape, "ZRXParamsV3_RESET", "filterOffSentinelsVersion=\"1\"", "<PARAM id=\"inputGain\" value=\"-9\"/>", 64 * 1024 - framing));
        ASSERT_EQ (slot.getSize(), 64 * 1024);

        for (const auto viaState : { true, false })
        {
            SCOPED_TRACE (viaState ? "in a state" : "set as the slot's state");

            if (viaState)
            {
                loadState (processor, HostileXml::stateWithSlotA (slot));
                EXPECT_EQ (processor.getSlotPresetName (0), "User/Known") << "the state around the slot was read";
            }
            else
            {
                EXPECT_EQ (processor.setSlotState (0, slot), applied);
            }

            EXPECT_TRUE (allFinite (processor));
            EXPECT_EQ (rawValues (processor), applied ? withSlotValue : before);
            expectSaveAndReloadKeepTheState (processor);
            setRawValues (processor, before);
        }
    }
}

// The shapes below were accepted and then written back beyond the bounds, so that
// the next load lost the whole state. A name is cut to the longest preset id (a path
// of 4096 characters) and a slot keeps only what it uses; every row is accepted and
// comes back whole after a save and a reload.
TEST (AcceptedStates, ComeBackAsTheyWereSavedAfterAReload)
{
    const auto repeated = [] (juce::juce_wchar c, int count)
    { return juce::String::repeatedString (juce::String::charToString (c), count); };
    const auto quotes = [&] (int count)
    { return "'" + repeated ('"', count) + "'"; };
    const auto quoted = [] (const juce::String& text)
    { return "\"" + text + "\""; };

    struct Case
    {
        const char* name;
        juce::String presetA; // attribute values as written, quotes included
        juce::String presetB;
        juce::String slotBAttribute;
        juce::String expectedPresetA;
        juce::String expectedPresetB;
        juce::String slotBTapeAttribute {};
        juce::String slotBOtherParams {};
    };

    const Case cases[] = {
        { "ordinary names and an ordinary extra slot attribute", quoted ("User/Warm"), quoted ("Factory/Default"), "note=\"x\"", "User/Warm", "Factory/Default" },
        { "presetA of 10,923 raw quotes", quotes (10923), quoted ("User/B"), {}, repeated ('"', 4096), "User/B" },
        { "presetA of 16,385 carets", quoted (repeated ('^', 16385)), quoted ("User/B"), {}, repeated ('^', 4096), "User/B" },
        { "8,193 e-acute in each name", quoted (repeated (0xe9, 8193)), quoted (repeated (0xe9, 8193)), {}, repeated (0xe9, 4096), repeated (0xe9, 4096) },
        { "presetA of 30,000 e-acute", quoted (repeated (0xe9, 30000)), quoted ("User/B"), {}, repeated (0xe9, 4096), "User/B" },
        { "slot B with an unused attribute of 11,000 raw quotes", quoted ("User/A"), quoted ("User/B"), "note=" + quotes (11000), "User/A", "User/B" },
        { "slot B with an unused attribute of 30,000 e-acute", quoted ("User/A"), quoted ("User/B"), "note=" + quoted (repeated (0xe9, 30000)), "User/A", "User/B" },
        { "slot B's tape entry with an unused attribute of 30,000 e-acute", quoted ("User/A"), quoted ("User/B"), {}, "User/A", "User/B", "note=" + quoted (repeated (0xe9, 30000)) },
        { "slot B with an entry for a parameter the plug-in lacks, its id 30,000 e-acute", quoted ("User/A"), quoted ("User/B"), {}, "User/A", "User/B", {}, "<PARAM id=" + quoted (repeated (0xe9, 30000)) + " value=\"1\"/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto slotA = binaryXmlText ("<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\"><PARAM id=\"outputGain\" value=\"9.6\"/></ZRXParamsV3_RESET>");
        const auto slotB = binaryXmlText ("<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\" " + c.slotBAttribute + ">" + c.slotBOtherParams + "<PARAM id=\"tapeMix\" value=\"40\" " + c.slotBTapeAttribute + "/></ZRXParamsV3_RESET>");
        const auto state = binaryXmlText ("<ZRXStateV3_RESET isStateA=\"1\"><STATE_A>" + slotA.toBase64Encoding() + "</STATE_A><STATE_B>" + slotB.toBase64Encoding() + "</STATE_B><UI presetA=" + c.presetA + " presetB=" + c.presetB + "/></ZRXStateV3_RESET>");

        BrasswickZRXAudioProcessor processor;
        loadState (processor, state);

        EXPECT_FLOAT_EQ (raw (processor, outputGain), 9.6f);
        EXPECT_EQ (processor.getSlotPresetName (0), c.expectedPresetA);
        EXPECT_EQ (processor.getSlotPresetName (1), c.expectedPresetB);
        EXPECT_EQ ((float) paramIn (treeOf (storedSlotBlob (processor, 1)), tapeMix)["value"], 40.0f);
        expectSaveAndReloadKeepTheState (processor);
    }
}

// A slot value past an end of its parameter's range (global mix and tape are 0 to
// 100) takes that end, in the parameter and in what the next save writes: the
// store's tree would keep it past the end, and that save read back otherwise.
TEST (AcceptedStates, ValuesPastTheirRangeComeBackAtItsEnds)
{
    const auto slotA = binaryXmlText (slotText ({}, "<PARAM id=\"globalMix\" value=\"104\"/><PARAM id=\"tapeMix\" value=\"-5\"/>"));

    // From the ends themselves too, where the parameters do not move at all.
    for (const auto before : { 50.0f, 100.0f })
    {
        SCOPED_TRACE ("the mix at " + juce::String (before) + " before");
        BrasswickZRXAudioProcessor processor;
        setRawValues (processor, { { globalMix, before }, { tapeMix, 100.0f - before } });
        loadState (processor, binaryXmlText (stateWithSlotText (slotA.toBase64Encoding())));

        EXPECT_FLOAT_EQ (raw (processor, globalMix), 100.0f);
        EXPECT_FLOAT_EQ (raw (processor, tapeMix), 0.0f);
        EXPECT_FLOAT_EQ ((float) paramIn (processor.parameters.copyState(), globalMix)["value"], 100.0f);
        EXPECT_FLOAT_EQ ((float) paramIn (processor.parameters.copyState(), tapeMix)["value"], 0.0f);
        expectSaveAndReloadKeepTheState (processor);
    }
}

// Each bound admits a load at the bound itself and refuses one byte, or one
// reference, more: a state of 256 KiB, a slot of 64 KiB, one value of 64 KiB and
// 16,384 character references in a document. Each document, when it loads,
// switches to slot B; the slot sets the input gain.
TEST (StateBounds, EachAdmitsItsLimitAndRefusesOneMore)
{
    constexpr auto framing = HostileXml::binaryXmlFramingBytes;
    const std::string switchToB = "<ZRXStateV3_RESET isStateA=\"0\"";

    const auto stateOfBytes = [&] (size_t bytes)
    { return HostileXml::binaryXml (switchToB + std::string (bytes - framing - switchToB.size() - 2, ' ') + "/>"); };

    const auto stateWithValueOfBytes = [&] (size_t bytes)
    { return HostileXml::binaryXml (switchToB + " v=\"" + std::string (bytes, 'x') + "\"/>"); };

    const auto stateWithReferences = [&] (size_t count)
    {
        std::string text = switchToB;

        for (size_t i = 0; i < count; i += 4096)
        {
            text += " r" + std::to_string (i) + "=\"";

            for (auto j = i; j < std::min (count, i + 4096); ++j)
                text += "&lt;";

            text += "\"";
        }

        return HostileXml::binaryXml (text + "/>");
    };

    const auto loadsDocument = [] (const juce::MemoryBlock& state)
    {
        BrasswickZRXAudioProcessor processor;
        loadState (processor, state);
        return ! processor.isStateA;
    };

    const auto appliesSlotOfBytes = [] (size_t bytes)
    {
        const std::string head = "<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\"";
        const std::string rest = "><PARAM id=\"inputGain\" value=\"-9\"/></ZRXParamsV3_RESET>";
        const auto slot = HostileXml::binaryXml (head + std::string (bytes - framing - head.size() - rest.size(), ' ') + rest);

        BrasswickZRXAudioProcessor processor;
        loadState (processor, HostileXml::stateWithSlotA (slot));
        return juce::exactlyEqual (raw (processor, inputGain), -9.0f);
    };

    struct Bound
    {
        const char* name;
        size_t limit;
        std::function<bool (size_t)> loads;
    };

    const Bound bounds[] = {
        { "state bytes", 256 * 1024, [&] (size_t n)
          { return loadsDocument (stateOfBytes (n)); } },
        { "slot bytes", 64 * 1024, appliesSlotOfBytes },
        { "bytes of one value", 64 * 1024, [&] (size_t n)
          { return loadsDocument (stateWithValueOfBytes (n)); } },
        { "character references", 16384, [&] (size_t n)
          { return loadsDocument (stateWithReferences (n)); } },
    };

    for (const auto& bound : bounds)
    {
        SCOPED_TRACE (bound.name);
        EXPECT_TRUE (bound.loads (bound.limit));
        EXPECT_FALSE (bound.loads (bound.limit + 1));
    }
}

// The largest state the plug-in writes: both names as long as a preset id can be,
// every character one the writer turns into its longest reference, and the
// inactive slot holding a blob at the slot limit that it keeps as it is (a tree of
// another type). It stays within the state's bounds and comes back whole.
TEST (StateBounds, TheLargestStateThePlugInWritesLoads)
{
    const auto longestName = juce::String::repeatedString (juce::String::charToString (0x10fffd), 5000);
    const std::string foreignRoot = "<OTHER";
    const auto foreignSlot = HostileXml::binaryXml (foreignRoot + std::string (64 * 1024 - HostileXml::binaryXmlFramingBytes - foreignRoot.size() - 2, ' ') + "/>");
    const auto state = binaryXmlText ("<ZRXStateV3_RESET isStateA=\"1\"><STATE_B>" + foreignSlot.toBase64Encoding() + "</STATE_B><UI presetA=\"" + longestName + "\" presetB=\"" + longestName + "\"/></ZRXStateV3_RESET>");

    BrasswickZRXAudioProcessor processor;
    loadState (processor, state);
    ASSERT_EQ (processor.getSlotPresetName (1).length(), 4096);
    ASSERT_EQ (storedSlotBlob (processor, 1), foreignSlot);

    EXPECT_LE (savedState (processor).getSize(), 256 * 1024);
    expectSaveAndReloadKeepTheState (processor);
}

TEST (Base64Blocks, DecodeOnlyCountsTheCharactersCanCarry)
{
    const juce::MemoryBlock original ("abcdef", 6);
    const auto text = original.toBase64Encoding();

    struct Case
    {
        juce::String text;
        bool decodes;
    };

    const Case cases[] = {
        { text, true },
        { " " + text + "\n", true },
        { "0.", true },
        { ".", false },
        { "-1.", false },
        { "+6." + text.fromFirstOccurrenceOf (".", false, false), false },
        { "4294967295." + text.fromFirstOccurrenceOf (".", false, false), false },
        { "7." + text.fromFirstOccurrenceOf (".", false, false), false },
        { "6", false },
        { juce::String (SavedState::maxSlotBytes + 1) + "." + juce::String::repeatedString ("A", (int) SavedState::maxSlotBytes * 4 / 3 + 8), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.substring (0, 40));
        juce::MemoryBlock out ("keep", 4);
        EXPECT_EQ (SavedState::decodeBase64Block (c.text, out, SavedState::maxSlotBytes), c.decodes);

        if (! c.decodes)
        {
            EXPECT_EQ (out, juce::MemoryBlock ("keep", 4));
        }
    }

    juce::MemoryBlock out;
    ASSERT_TRUE (SavedState::decodeBase64Block (text, out, SavedState::maxSlotBytes));
    EXPECT_EQ (out, original);
}
