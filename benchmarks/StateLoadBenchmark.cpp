// How long a host's message thread waits for setStateInformation (and the editor's
// for setSlotState) on the hostile shapes at the size limits, on baseline lists as
// long as a value may be, on the largest state the plug-in writes, and on the worst
// state its readers still accept. Goal: each at most 50 ms. After tools/setup.sh
// has configured the build folder, run from the repository root:
//
//   cmake --build build --target run_benchmarks

#include "engine/BrasswickZRXAudioProcessor.h"
#include "engine/state/SavedState.h"
#include "engine/state/UntrustedXmlText.h"
#include "support/HostileXml.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr auto framing = HostileXml::binaryXmlFramingBytes;
constexpr const char* slotRoot = "ZRXParamsV3_RESET";

void timeStateLoad (benchmark::State& state, BrasswickZRXAudioProcessor& processor, const juce::MemoryBlock& bytes)
{
    for (auto _ : state)
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
}

void timeSlotState (benchmark::State& state, BrasswickZRXAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (processor.setSlotState (0, blob));
}

// Half plain text, then references: the parser copies the value so far at each
// reference, so this order costs it most for a value of that size.
std::string costliestValue (size_t bytes)
{
    std::string value (bytes / 2, 'x');

    while (value.size() + 4 <= bytes)
        value += "&lt;";

    return value;
}

// References in the state document and in both slots, each document as costly as
// the size limits and the readers' bounds let it be (100 bytes spare around each
// value for its markup).
juce::MemoryBlock worstAcceptedState()
{
    const auto slot = HostileXml::binaryXml ("<" + std::string (slotRoot) + " filterOffSentinelsVersion=\"1\" v=\"" + costliestValue (SavedState::maxSlotBytes - 100) + "\"/>");
    const auto slotText = slot.toBase64Encoding().toStdString();
    const auto children = "<STATE_A>" + slotText + "</STATE_A><STATE_B>" + slotText + "</STATE_B>";
    auto room = SavedState::maxStateBytes - framing - children.size() - 100;
    std::string attributes;

    for (auto i = 0; room > 100; ++i)
    {
        const auto value = costliestValue (std::min (room - 100, UntrustedXmlText::Limits {}.maxAttributeValueBytes));
        attributes += " v" + std::to_string (i) + "=\"" + value + "\"";
        room -= value.size() + 100;
    }

    return HostileXml::binaryXml ("<ZRXStateV3_RESET isStateA=\"1\"" + attributes + ">" + children + "</ZRXStateV3_RESET>");
}

// Both baseline lists as long as a value may be, mostly empty pieces.
juce::MemoryBlock longestBaselineLists()
{
    std::string list;

    while (list.size() + 3 <= UntrustedXmlText::Limits {}.maxAttributeValueBytes)
        list += "a,,";

    return HostileXml::binaryXml ("<ZRXStateV3_RESET isStateA=\"1\"><UI baselineA01=\"" + list + "\" baselineB01=\"" + list + "\"/></ZRXStateV3_RESET>");
}

// Both slots full and both names 4096 characters, each written as a reference.
juce::MemoryBlock largestWrittenState()
{
    BrasswickZRXAudioProcessor writer;
    const auto longestName = juce::String::repeatedString (juce::String::charToString (0x10fffd), 4096);
    writer.parameters.getParameter ("inputGain")->setValueNotifyingHost (0.7f);
    writer.switchToSlotB();
    writer.parameters.getParameter ("tapeMix")->setValueNotifyingHost (0.4f);
    writer.setSlotPresetName (0, longestName);
    writer.setSlotPresetName (1, longestName);

    juce::MemoryBlock state;
    writer.getStateInformation (state);
    return state;
}

void registerLoads (BrasswickZRXAudioProcessor& processor)
{
    const auto add = [&processor] (const std::string& name, auto time, const juce::MemoryBlock& bytes)
    {
        benchmark::RegisterBenchmark (name.c_str(), [&processor, time, bytes] (benchmark::State& state)
                                      { time (state, processor, bytes); })
            ->Unit (benchmark::kMillisecond);
    };

    for (const auto shape : HostileXml::allShapes)
    {
        const std::string name = HostileXml::nameOf (shape);
        const auto document = HostileXml::binaryXml (HostileXml::element (shape, SavedState::rootTag, "isStateA=\"0\"", "", SavedState::maxStateBytes - framing));
        const auto slot = HostileXml::binaryXml (HostileXml::element (shape, slotRoot, "filterOffSentinelsVersion=\"1\"", "", SavedState::maxSlotBytes - framing));

        add ("StateDocument/" + name, timeStateLoad, document);
        add ("SlotTreeInState/" + name, timeStateLoad, HostileXml::stateWithSlotA (slot));
        add ("SetSlotState/" + name, timeSlotState, slot);
    }

    add ("LongestBaselineLists", timeStateLoad, longestBaselineLists());
    add ("LargestWrittenState", timeStateLoad, largestWrittenState());
    add ("WorstAcceptedState", timeStateLoad, worstAcceptedState());
}
} // namespace

int main (int argc, char** argv)
{
    // The preset store writes its folders under HOME.
    const TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI framework;
    BrasswickZRXAudioProcessor processor;

    registerLoads (processor);
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
