#include "HostedPlugin.h"
#include "PiecewiseStream.h"
#include "engine/state/SavedState.h"
#include "support/HostileXml.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <cmath>
#include <ctime>
#include <map>
#include <vector>

namespace
{
const char* const parameterIds[] = { "bypassOn", "inputGain", "outputGain", "trafoOn", "outLowCutFreq", "outHighCutFreq", "globalMix", "clipMode", "tonePost", "toneTilt", "tubeMix", "tapeMix" };

std::map<juce::String, float> normalisedValues (const HostedPlugin& plugin)
{
    std::map<juce::String, float> values;

    for (const auto* id : parameterIds)
        values[id] = plugin.parameterWithId (id)->getValue();

    return values;
}

// Runs one block, so that the plug-in side has taken every queued parameter change.
void processOneBlock (HostedPlugin& plugin)
{
    plugin.instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.instance->processBlock (buffer, midi);
}

// The host's own state wraps the plug-in's component state; this one carries the
// given bytes in its place.
juce::MemoryBlock hostStateWithComponentBytes (const juce::MemoryBlock& componentBytes)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentBytes.toBase64Encoding());

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

// The framework's wrapper ends the component state with private data of its own:
// a zero, its tree (holding the host bypass), the tree's size and an identifier.
juce::MemoryBlock withPrivateData (const juce::MemoryBlock& pluginState, const juce::MemoryBlock& tree, juce::uint64 declaredTreeSize)
{
    juce::MemoryOutputStream out;
    out << pluginState;
    out.writeInt64 (0);
    out << tree;
    out.writeInt64 ((juce::int64) declaredTreeSize);
    out << "JUCEPrivateData";
    return out.getMemoryBlock();
}

juce::MemoryBlock componentBytes (HostedPlugin& plugin)
{
    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding (componentState (plugin));
    return bytes;
}

// A component state as the wrapper writes it, split into the plug-in's own part
// and the wrapper's private tree.
struct ComponentParts
{
    juce::MemoryBlock pluginPart, privateTree;
};

ComponentParts splitComponentState (const juce::MemoryBlock& component)
{
    constexpr size_t identifierBytes = 15, sizeBytes = 8;
    const auto* bytes = static_cast<const char*> (component.getData());
    const auto treeEnd = component.getSize() - identifierBytes - sizeBytes;
    const auto treeSize = (size_t) juce::ByteOrder::littleEndianInt64 (bytes + treeEnd);
    const auto pluginBytes = treeEnd - treeSize - sizeBytes;
    return { { bytes, pluginBytes }, { bytes + pluginBytes + sizeBytes, treeSize } };
}

bool allParametersFinite (const HostedPlugin& plugin)
{
    for (auto* parameter : plugin.instance->getParameters())
        if (! std::isfinite (parameter->getValue()))
            return false;

    return true;
}

// Processor time of the call, so that a busy machine does not change the verdict.
template <typename Call>
double cpuMillisecondsOf (Call&& call)
{
    const auto start = std::clock();
    call();
    return 1000.0 * (double) (std::clock() - start) / CLOCKS_PER_SEC;
}

Steinberg::Vst::IComponent* vst3Component (HostedPlugin& plugin)
{
    return static_cast<Steinberg::Vst::IComponent*> (plugin.instance->getPlatformSpecificData());
}

// Processor time of the plug-in's own part of a load: its component reading the
// bytes that the host hands it, after the host has decoded its project.
double cpuMillisecondsOfComponentLoad (HostedPlugin& plugin, const juce::MemoryBlock& component)
{
    Steinberg::MemoryStream stream (const_cast<void*> (component.getData()), (Steinberg::TSize) component.getSize());
    return cpuMillisecondsOf ([&]
                              { vst3Component (plugin)->setState (&stream); });
}

// The wrapper's private tree holding the given number of properties, each with a
// name of its own and a one-byte value (false), then the host bypass, on.
juce::MemoryBlock privateTreeWithProperties (int count)
{
    juce::MemoryOutputStream oneByteFalse, oneByteTrue;
    juce::var (false).writeToStream (oneByteFalse);
    juce::var (true).writeToStream (oneByteTrue);

    juce::MemoryOutputStream tree;
    tree.writeString ("JUCEPrivateData");
    tree.writeCompressedInt (count + 1);

    for (int i = 0; i < count; ++i)
    {
        tree.writeString ("p" + juce::String (i));
        tree << oneByteFalse.getMemoryBlock();
    }

    tree.writeString ("Bypass");
    tree << oneByteTrue.getMemoryBlock();
    tree.writeCompressedInt (0);
    return tree.getMemoryBlock();
}

// Counts and sizes as the wrapper's tree writes them: a byte holding the number of
// bytes that follow, with the sign in its top bit, then the value, little-endian.
using CountBytes = std::vector<juce::uint8>;
const CountBytes countOfOne { 0x01, 0x01 };
const CountBytes countOfMinusOne { 0x81, 0x01 };
const CountBytes countOfIntMin { 0x04, 0x00, 0x00, 0x00, 0x80 }; // 2^31, read as INT_MIN
const CountBytes countOfMinusIntMin { 0x84, 0x00, 0x00, 0x00, 0x80 }; // -INT_MIN

// The byte that marks a var holding true, after its size.
char trueMarker()
{
    juce::MemoryOutputStream encoded;
    juce::var (true).writeToStream (encoded);
    return static_cast<const char*> (encoded.getData())[encoded.getDataSize() - 1];
}

// The wrapper's private tree holding one property, on, written byte by byte so that
// its counts can be ones the framework never writes.
juce::MemoryBlock privateTreeWithOneProperty (const CountBytes& propertyCount, const char* name, const CountBytes& valueSize)
{
    juce::MemoryOutputStream tree;
    tree.writeString ("JUCEPrivateData");
    tree.write (propertyCount.data(), propertyCount.size());
    tree.writeString (name);
    tree.write (valueSize.data(), valueSize.size());
    tree.writeByte (trueMarker());
    tree.writeCompressedInt (0); // no children
    return tree.getMemoryBlock();
}

// Every parameter's normalised value, and the host bypass's.
std::map<juce::String, float> valuesWithTheHostBypass (const HostedPlugin& plugin)
{
    auto values = normalisedValues (plugin);
    values["host bypass"] = plugin.instance->getBypassParameter()->getValue();
    return values;
}

// The values that the plug-in's component holds, as a host's save carries them into
// a new instance: the host's own copies of the values follow the component only
// through its edit controller, which a load straight into the component bypasses.
std::map<juce::String, float> valuesCarriedIntoANewInstance (HostedPlugin& plugin)
{
    juce::MemoryBlock state;
    plugin.instance->getStateInformation (state);

    HostedPlugin carried;
    carried.instance->setStateInformation (state.getData(), (int) state.getSize());
    processOneBlock (carried);
    return valuesWithTheHostBypass (carried);
}
} // namespace

TEST (HostState, ParametersSurviveASaveAndARestoreIntoANewInstance)
{
    HostedPlugin first;
    ASSERT_NE (first.instance, nullptr);

    const std::pair<const char*, float> moves[] = {
        { "inputGain", 0.7f }, { "toneTilt", 0.2f }, { "clipMode", 1.0f }, { "outLowCutFreq", 0.3f }, { "tubeMix", 0.45f }, { "bypassOn", 1.0f }
    };

    for (const auto& [id, value] : moves)
        first.parameterWithId (id)->setValueNotifyingHost (value);

    processOneBlock (first);

    juce::MemoryBlock state;
    first.instance->getStateInformation (state);

    HostedPlugin second;
    ASSERT_NE (second.instance, nullptr);
    second.instance->setStateInformation (state.getData(), (int) state.getSize());

    // The host keeps the values it sent; the plug-in snaps them to legal values.
    const auto restored = normalisedValues (second);

    for (const auto& [id, value] : normalisedValues (first))
        EXPECT_NEAR (restored.at (id), value, 2.0e-3f) << id;
}

TEST (HostState, AGarbageStateChangesNothing)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);

    plugin.parameterWithId ("outputGain")->setValueNotifyingHost (0.8f);
    plugin.parameterWithId ("tapeMix")->setValueNotifyingHost (0.25f);
    processOneBlock (plugin);

    const auto valuesBefore = normalisedValues (plugin);
    const auto stateBefore = componentState (plugin);
    ASSERT_TRUE (stateBefore.isNotEmpty());

    juce::Random random (5);
    juce::MemoryBlock noise (2048);

    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random.nextInt (256);

    juce::MemoryBlock truncated;
    truncated.fromBase64Encoding (stateBefore);
    truncated.setSize (truncated.getSize() / 3);

    for (const auto& garbage : { noise, truncated, juce::MemoryBlock ("VC2!\xff\xff\xff\x7f<ZRXStateV3_RESET", 26) })
    {
        const auto hostState = hostStateWithComponentBytes (garbage);
        plugin.instance->setStateInformation (hostState.getData(), (int) hostState.getSize());

        const auto values = normalisedValues (plugin);

        for (const auto& [id, value] : valuesBefore)
            EXPECT_NEAR (values.at (id), value, 1.0e-6f) << id;

        EXPECT_EQ (componentState (plugin), stateBefore);
    }
}

// The hostile shapes at the size limits, as a project hands them over: as the
// plug-in's state document each is refused, and as slot A's tree, which names no
// parameter, each is refused and keeps the current values, or is taken and gives
// every parameter its default (the bypass, which no slot holds, stays on).
TEST (HostState, HostileShapesAtTheSizeLimitsKeepTheCurrentStateOrGiveTheDefaults)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);

    // The normalised defaults of the parameter table.
    const std::map<juce::String, float> defaultsWithBypass { { "bypassOn", 1.0f }, { "inputGain", 0.5f }, { "outputGain", 0.5f }, { "trafoOn", 1.0f }, { "outLowCutFreq", 0.0f }, { "outHighCutFreq", 1.0f }, { "globalMix", 1.0f }, { "clipMode", 0.5f }, { "tonePost", 0.0f }, { "toneTilt", 0.5f }, { "tubeMix", 0.0f }, { "tapeMix", 0.0f } };

    const auto expectValues = [&] (const std::map<juce::String, float>& expected)
    {
        processOneBlock (plugin);
        const auto values = normalisedValues (plugin);

        for (const auto& [id, value] : expected)
            EXPECT_NEAR (values.at (id), value, 1.0e-6f) << id;
    };

    const std::pair<HostileXml::Shape, bool> slotTaken[] = {
        { HostileXml::Shape::manyAttributes, false },
        { HostileXml::Shape::longAttributeValue, true },
        { HostileXml::Shape::manyReferences, true },
        { HostileXml::Shape::manyElements, false },
        { HostileXml::Shape::deepNesting, false },
    };

    for (const auto& [shape, taken] : slotTaken)
    {
        SCOPED_TRACE (HostileXml::nameOf (shape));
        constexpr auto framing = HostileXml::binaryXmlFramingBytes;

        plugin.parameterWithId ("outputGain")->setValueNotifyingHost (0.8f);
        plugin.parameterWithId ("bypassOn")->setValueNotifyingHost (1.0f); // as the slot's state has it
        processOneBlock (plugin);
        const auto valuesBefore = normalisedValues (plugin);

        const auto stateBefore = componentState (plugin);
        const auto document = HostileXml::binaryXml (HostileXml::element (shape, SavedState::rootTag, "isStateA=\"0\" globalBypassOn=\"0\"", "", SavedState::maxStateBytes - framing));
        const auto documentState = hostStateWithComponentBytes (document);
        plugin.instance->setStateInformation (documentState.getData(), (int) documentState.getSize());
        expectValues (valuesBefore);
        EXPECT_EQ (componentState (plugin), stateBefore);

        const auto slot = HostileXml::binaryXml (HostileXml::element (shape, "ZRXParamsV3_RESET", "filterOffSentinelsVersion=\"1\"", "", SavedState::maxSlotBytes - framing));
        const auto slotState = hostStateWithComponentBytes (HostileXml::stateWithSlotA (slot));
        plugin.instance->setStateInformation (slotState.getData(), (int) slotState.getSize());
        expectValues (taken ? defaultsWithBypass : valuesBefore);
    }
}

// A project can hold any bytes where the wrapper expects its private data. A size
// beyond the state, or a tree declaring more than its bytes hold, is read no
// further than the state, and a tree of many properties costs no more than its
// bytes: the plug-in's load returns at once with finite parameters, its own part
// still loads, and the host bypass at the end of a long tree is found. Before,
// loading 40,000 properties took 310 ms of processor time and 160,000 took 11 s.
TEST (HostState, CraftedPrivateDataNeitherCrashesNorFreezesTheHost)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);

    plugin.parameterWithId ("outputGain")->setValueNotifyingHost (0.7f);
    processOneBlock (plugin);
    const auto [withOutputRaised, validTree] = splitComponentState (componentBytes (plugin));

    juce::MemoryOutputStream manyProperties; // a type "J", then a count of 100,000,000
    manyProperties.write ("J", 2);
    manyProperties.writeCompressedInt (100000000);
    ASSERT_EQ (manyProperties.getDataSize(), 7u);

    const auto withProperties = [&] (int count)
    {
        const auto tree = privateTreeWithProperties (count);
        return withPrivateData (withOutputRaised, tree, tree.getSize());
    };

    struct Case
    {
        const char* name;
        juce::MemoryBlock component;
        bool pluginPartLoads, hostBypassed;
    };

    const auto withOneProperty = [&] (const CountBytes& propertyCount, const char* name, const CountBytes& valueSize)
    {
        const auto tree = privateTreeWithOneProperty (propertyCount, name, valueSize);
        return withPrivateData (withOutputRaised, tree, tree.getSize());
    };

    const Case cases[] = {
        { "64 bytes declaring 4,294,967,312 bytes of private data", withPrivateData (juce::MemoryBlock (33, true), {}, 4294967312ull), false, false },
        { "a 7-byte tree declaring 100,000,000 properties", withPrivateData (withOutputRaised, manyProperties.getMemoryBlock(), 7), true, false },
        { "a size 3 bytes past the state", withPrivateData (withOutputRaised, validTree, withOutputRaised.getSize() + 8 + validTree.getSize() + 3), true, false },
        { "a tree of 40,000 properties before the bypass", withProperties (40000), true, true },
        { "a tree of 160,000 properties before the bypass", withProperties (160000), true, true },
        // Before, a count past an int wrapped around in Release, the bypass after it
        // was taken, and the sanitizers stopped at the overflow.
        { "the bypass, on, written byte by byte", withOneProperty (countOfOne, "Bypass", countOfOne), true, true },
        { "a property count of 2^31 before the bypass", withOneProperty (countOfIntMin, "Bypass", countOfOne), true, false },
        { "a property count of -INT_MIN before the bypass", withOneProperty (countOfMinusIntMin, "Bypass", countOfOne), true, false },
        { "the bypass with a value size of -INT_MIN", withOneProperty (countOfOne, "Bypass", countOfMinusIntMin), true, false },
        // A count with its sign bit set counts no property: read without its sign,
        // -1 would be 1, and the bypass after it taken.
        { "a property count of -1 before the bypass", withOneProperty (countOfMinusOne, "Bypass", countOfOne), true, false },
        // Only the property named Bypass, the whole name, is the bypass.
        { "a one-byte property of another name, on", withOneProperty (countOfOne, "Mute", countOfOne), true, false },
        { "a property named BypassX, on", withOneProperty (countOfOne, "BypassX", countOfOne), true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        plugin.parameterWithId ("outputGain")->setValueNotifyingHost (0.5f);
        plugin.instance->getBypassParameter()->setValueNotifyingHost (0.0f);
        processOneBlock (plugin);

        EXPECT_LT (cpuMillisecondsOfComponentLoad (plugin, c.component), 50.0);

        // As a project hands it over, through the host's own decoding.
        const auto state = hostStateWithComponentBytes (c.component);
        plugin.instance->setStateInformation (state.getData(), (int) state.getSize());
        processOneBlock (plugin);

        EXPECT_TRUE (allParametersFinite (plugin));
        EXPECT_NEAR (plugin.parameterWithId ("outputGain")->getValue(), c.pluginPartLoads ? 0.7f : 0.5f, 1.0e-6f);
        EXPECT_EQ (plugin.instance->getBypassParameter()->getValue(), c.hostBypassed ? 1.0f : 0.0f);
    }
}

TEST (HostState, TheWrappersOwnPrivateDataStillRestoresTheHostBypass)
{
    for (const auto bypassed : { true, false })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "not bypassed");
        HostedPlugin first;
        ASSERT_NE (first.instance, nullptr);
        first.instance->getBypassParameter()->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        processOneBlock (first);

        juce::MemoryBlock state;
        first.instance->getStateInformation (state);

        HostedPlugin second;
        ASSERT_NE (second.instance, nullptr);
        second.instance->getBypassParameter()->setValueNotifyingHost (bypassed ? 0.0f : 1.0f);
        processOneBlock (second);

        second.instance->setStateInformation (state.getData(), (int) state.getSize());
        processOneBlock (second);
        EXPECT_EQ (second.instance->getBypassParameter()->getValue(), bypassed ? 1.0f : 0.0f);
    }
}

// Hosts hand a saved state over in pieces: reads shorter than asked, a size
// reported wrong either way or not at all, a short last read answered with
// kResultFalse. Each loads whole: every parameter and the host bypass come back.
// Before, reads of 1 or 1,000 bytes, a size 100 bytes short and a short last read
// answered with kResultFalse left 5 of the 13 values at their defaults, and setState
// answered kResultTrue. A stream that cannot be read whole is refused at its first
// read and changes nothing: read on, a stream claiming a byte more than asked took
// 524,161 reads, each a byte past its data, until the state reached 2 GiB.
TEST (HostState, AStateHandedOverInPiecesLoadsWholeOrIsRefused)
{
    HostedPlugin saved;
    ASSERT_NE (saved.instance, nullptr);

    const std::pair<const char*, float> moves[] = {
        { "bypassOn", 1.0f }, { "inputGain", 0.7f }, { "outputGain", 0.8f }, { "trafoOn", 0.0f }, { "outLowCutFreq", 0.3f }, { "outHighCutFreq", 0.6f }, { "globalMix", 0.6f }, { "clipMode", 1.0f }, { "tonePost", 1.0f }, { "toneTilt", 0.2f }, { "tubeMix", 0.45f }, { "tapeMix", 0.35f }
    };

    for (const auto& [id, value] : moves)
        saved.parameterWithId (id)->setValueNotifyingHost (value);

    saved.instance->getBypassParameter()->setValueNotifyingHost (1.0f);
    processOneBlock (saved);

    const auto state = componentBytes (saved);
    const auto savedValues = valuesWithTheHostBypass (saved);

    struct Case
    {
        const char* name;
        PiecewiseStream::Behaviour stream;
        bool loads;
    };

    const Case cases[] = {
        { "whole reads", {}, true },
        { "reads of 1 byte", { .maxBytesPerRead = 1 }, true },
        { "reads of 1,000 bytes", { .maxBytesPerRead = 1000 }, true },
        { "a size reported 100 bytes short", { .sizeError = -100 }, true },
        { "a size reported 100 bytes long", { .sizeError = 100 }, true },
        { "no size, whole reads", { .sizeError = std::nullopt }, true },
        { "no size, a short last read answering kResultFalse", { .sizeError = std::nullopt, .shortReadResult = Steinberg::kResultFalse }, true },
        { "reads claiming a byte more than asked", { .claimsMoreThanAsked = true }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostedPlugin plugin;
        ASSERT_NE (plugin.instance, nullptr);
        const auto valuesBefore = valuesCarriedIntoANewInstance (plugin);

        PiecewiseStream stream (state, c.stream);
        EXPECT_EQ (vst3Component (plugin)->setState (&stream), c.loads ? Steinberg::kResultTrue : Steinberg::kResultFalse);

        // Each of the wrapper's readers starts with a seek.
        if (! c.loads)
            EXPECT_EQ (stream.getMostReadsFromOneSeek(), 1);

        const auto values = valuesCarriedIntoANewInstance (plugin);

        for (const auto& [id, value] : c.loads ? savedValues : valuesBefore)
            EXPECT_NEAR (values.at (id), value, 2.0e-3f) << id;
    }
}
