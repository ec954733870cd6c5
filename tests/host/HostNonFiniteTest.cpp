/*
 * Checks that non-finite input from a host never reaches the plug-in's values. The inputs are
 * texts reading as NaN, infinity or overflowing numbers, and NaN or ±infinity set straight on
 * every parameter. Each test gets its own instance, moved off its defaults by the fixture, and
 * reads back either the normalised values or slot A's values that slotAValues decodes from the
 * component state. After each change a block is processed and the message loop pumped, so both the
 * audio side and the controller side have taken it before anything is compared.
 */
#include "HostedPlugin.h"
#include "tests/support/MessageLoop.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace
{
// The plug-in's twelve parameters; the wrapper's host bypass is not among them.
const char* const parameterIds[] = { "bypassOn", "inputGain", "outputGain", "trafoOn", "outLowCutFreq", "outHighCutFreq", "globalMix", "clipMode", "tonePost", "toneTilt", "tubeMix", "tapeMix" };

// Needs prepareToPlay to have run, as the fixture does; the 0.5-amplitude sine gives the block
// real signal, in which any non-finite output would show.
juce::AudioBuffer<float> processOneBlock (HostedPlugin& plugin)
{
    juce::AudioBuffer<float> buffer (2, 512);

    for (auto channel = 0; channel < 2; ++channel)
        for (auto i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, 0.5f * std::sin ((float) i * 0.05f));

    juce::MidiBuffer midi;
    plugin.instance->processBlock (buffer, midi);
    return buffer;
}

// The values slot A holds in a component state: the plug-in's own state document
// comes first in it, and slot A's tree is inside that.
std::map<juce::String, double> slotAValues (const juce::String& componentStateText)
{
    juce::MemoryBlock component, slot;
    component.fromBase64Encoding (componentStateText);
    std::map<juce::String, double> values;

    // If any step fails (outer decode, a missing STATE_A child, bad base64 or the inner decode),
    // control falls through and the map stays empty, so a size check on the result also checks the
    // decoding.
    if (auto state = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize()))
        if (auto* slotA = state->getChildByName ("STATE_A"); slotA != nullptr && slot.fromBase64Encoding (slotA->getAllSubText()))
            if (auto tree = juce::AudioProcessor::getXmlFromBinary (slot.getData(), (int) slot.getSize()))
                for (auto* param : tree->getChildWithTagNameIterator ("PARAM"))
                    values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");

    return values;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

class HostNonFinite : public ::testing::Test
{
protected:
    // Moves three parameters off their defaults, then processes a block and pumps the message loop
    // for 100 ms, so later checks compare against values both sides already hold.
    HostNonFinite()
    {
        plugin.instance->prepareToPlay (48000.0, 512);
        plugin.parameterWithId ("outputGain")->setValueNotifyingHost (0.8f);
        plugin.parameterWithId ("tapeMix")->setValueNotifyingHost (0.25f);
        plugin.parameterWithId ("outHighCutFreq")->setValueNotifyingHost (0.6f);
        processOneBlock (plugin);
        runMessageLoopFor (100);
    }

    HostedPlugin plugin;
};
} // namespace

TEST_F (HostNonFinite, TextsThatReadAsNoFiniteValueGiveTheCurrentValue)
{
    for (const auto* id : parameterIds)
    {
        auto* parameter = plugin.parameterWithId (id);
        ASSERT_NE (parameter, nullptr) << id;

        // The switches, the choice and the cut-offs read such texts as words or as 0.
        const auto isNumeric = juce::StringArray { "inputGain", "outputGain", "globalMix", "toneTilt", "tubeMix", "tapeMix" }.contains (id);

        for (const auto* text : { "nan", "-NaN", "inf", "1e3999998999", "-1e9999999999" })
        {
            const auto value = parameter->getValueForText (text);
            EXPECT_TRUE (std::isfinite (value)) << id << " from " << text;

            if (isNumeric)
            {
                // For the six numeric parameters such a text must give the current value, not a
                // clamped end of the range.
                EXPECT_FLOAT_EQ (value, parameter->getValue()) << id << " from " << text;
            }
        }
    }

    // Ordinary texts still read as the framework reads them.
    EXPECT_FLOAT_EQ (plugin.parameterWithId ("inputGain")->getValueForText ("12 dB"), 0.75f);
    // 25 on the 0..100 mix scale gives 0.25.
    EXPECT_FLOAT_EQ (plugin.parameterWithId ("globalMix")->getValueForText ("2.5e1"), 0.25f);
    EXPECT_FLOAT_EQ (plugin.parameterWithId ("trafoOn")->getValueForText ("off"), 0.0f);
}

TEST_F (HostNonFinite, ANaNFromTheHostChangesNothing)
{
    const auto stateBefore = componentState (plugin);
    // Eleven values means the state decoded, so the comparison at the end is meaningful.
    ASSERT_EQ (slotAValues (stateBefore).size(), 11u);

    for (const auto* id : parameterIds)
        plugin.parameterWithId (id)->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    // The plug-in takes the values with the next block and in its controller.
    EXPECT_TRUE (allFinite (processOneBlock (plugin)));
    runMessageLoopFor (100);

    EXPECT_EQ (componentState (plugin), stateBefore) << "the saved state, slot A's values included, is as it was";
}

// The wrapper's controller limits a host's value to 0..1 before the plug-in sees
// it, so an infinity arrives there as an end of the range.
TEST_F (HostNonFinite, AnInfinityFromTheHostLeavesOnlyFiniteValues)
{
    for (const auto value : { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
    {
        for (const auto* id : parameterIds)
            plugin.parameterWithId (id)->setValueNotifyingHost (value);

        EXPECT_TRUE (allFinite (processOneBlock (plugin)));
        runMessageLoopFor (100);

        const auto values = slotAValues (componentState (plugin));
        // Even with infinity clamped to 0 or 1, all eleven slot values must still be present and
        // finite.
        EXPECT_EQ (values.size(), 11u);

        for (const auto& [id, stored] : values)
            EXPECT_TRUE (std::isfinite (stored)) << id;
    }
}
