/*
 * Checks the processor's parameter tree against a fixed table: twelve parameters in three groups
 * and a set order, with names, ranges, defaults and flags. Further tests cover the hundredth steps
 * of the linear parameters, the choice and cut-off texts, the XML a fresh state writes, and how
 * texts and host values out of range or not finite are handled. Each test gets a fresh processor
 * from the fixture.
 */
#include "ProcessorTestHelpers.h"
#include "engine/ParameterLayout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
// One row of the table: ID, display name, group ID, range, and the default both in the parameter's
// own units and normalised.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* group;
    float minimum;
    float maximum;
    float defaultRaw;
    float defaultNormalised;
};

// Rows follow the order getParameters returns; the cut-offs default to their off values 0 and
// 20001 Hz, the ends of their normalised ranges, and the limiter's default of 1 sits at 0.5 of its
// 0 to 2 range.
const ExpectedParameter expectedParameters[] = {
    { "bypassOn", "Bypass", "general", 0, 1, 0, 0 },
    { "inputGain", "Input", "general", -24, 24, 0, 0.5f },
    { "outputGain", "Output", "general", -24, 24, 0, 0.5f },
    { "trafoOn", "TRAFO", "advanced", 0, 1, 1, 1 },
    { "outLowCutFreq", "Output HPF", "advanced", 0, 20000, 0, 0 },
    { "outHighCutFreq", "Output LPF", "advanced", 10, 20001, 20001, 1 },
    { "globalMix", "Global Mix", "advanced", 0, 100, 100, 1 },
    { "clipMode", "Limiter Mode", "advanced", 0, 2, 1, 0.5f },
    { "tonePost", "Tone Post Tube/Tape", "advanced", 0, 1, 0, 0 },
    { "toneTilt", "Tone", "character", 0, 100, 50, 0.5f },
    { "tubeMix", "TUBE", "character", 0, 100, 0, 0 },
    { "tapeMix", "TAPE", "character", 0, 100, 0, 0 },
};

class ParameterLayout : public ::testing::Test
{
protected:
    BrasswickZRXAudioProcessor processor;

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }
};
} // namespace

TEST_F (ParameterLayout, HasTheTwelveParametersInGroupOrder)
{
    const auto& tree = processor.getParameterTree();
    // Only the root's direct subgroups are listed, and all three must appear in this order.
    const auto groups = tree.getSubgroups (false);
    ASSERT_EQ (groups.size(), 3);

    const std::pair<const char*, const char*> expectedGroups[] = { { "general", "General" },
                                                                   { "advanced", "Advanced" },
                                                                   { "character", "Character" } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (groups[i]->getID(), expectedGroups[i].first);
        EXPECT_EQ (groups[i]->getName(), expectedGroups[i].second);
        EXPECT_EQ (groups[i]->getSeparator(), "/");
    }

    const auto& all = processor.getParameters();
    ASSERT_EQ (all.size(), (int) std::size (expectedParameters));

    for (size_t i = 0; i < std::size (expectedParameters); ++i)
    {
        const auto& expected = expectedParameters[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[(int) i]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getParameterID(), expected.id);
        EXPECT_EQ (p->getName (100), expected.name);
        EXPECT_EQ (tree.getGroupsForParameter (p).getFirst()->getID(), expected.group) << expected.id;
        EXPECT_EQ (p->getNormalisableRange().start, expected.minimum) << expected.id;
        EXPECT_EQ (p->getNormalisableRange().end, expected.maximum) << expected.id;
        // The default is checked in raw units as well as normalised, which tests both the stored
        // default and the range's mapping.
        EXPECT_EQ (p->convertFrom0to1 (p->getDefaultValue()), expected.defaultRaw) << expected.id;
        EXPECT_FLOAT_EQ (p->getDefaultValue(), expected.defaultNormalised) << expected.id;
        EXPECT_EQ (p->getVersionHint(), 0) << expected.id;
        EXPECT_EQ (p->getLabel(), "") << expected.id;
        EXPECT_TRUE (p->isAutomatable()) << expected.id;
        EXPECT_FALSE (p->isMetaParameter()) << expected.id;
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter) << expected.id;
    }
}

// With an interval of 0.01 and no skew, a set value of 3.456 dB snaps to 3.46 and prints that way.
TEST_F (ParameterLayout, LinearParametersStepByHundredths)
{
    for (auto* id : { "inputGain", "outputGain", "globalMix", "toneTilt", "tubeMix", "tapeMix" })
    {
        const auto& range = parameter (id).getNormalisableRange();
        EXPECT_FLOAT_EQ (range.interval, 0.01f) << id;
        EXPECT_FLOAT_EQ (range.skew, 1.0f) << id;
    }

    auto& input = parameter ("inputGain");
    input.setValueNotifyingHost (input.convertTo0to1 (3.456f));
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("inputGain")->load(), 3.46f);
    EXPECT_EQ (input.getCurrentValueAsText(), "3.46");
}

TEST_F (ParameterLayout, ChoiceAndCutoffTexts)
{
    // The three choices spread over 0, 0.5 and 1 of the normalised range.
    auto& limiter = parameter ("clipMode");
    EXPECT_EQ (limiter.getText (0.0f, 100), "OFF");
    EXPECT_EQ (limiter.getText (0.5f, 100), "SAFE");
    EXPECT_EQ (limiter.getText (1.0f, 100), "AGGRO");

    auto& lowCut = parameter ("outLowCutFreq");
    EXPECT_EQ (lowCut.getText (0.0f, 100), "OFF");
    EXPECT_EQ (lowCut.getText (lowCut.convertTo0to1 (250.0f), 100), "250");
    EXPECT_FLOAT_EQ (lowCut.convertFrom0to1 (lowCut.getValueForText ("off")), 0.0f);
    EXPECT_FLOAT_EQ (lowCut.convertFrom0to1 (lowCut.getValueForText ("250")), 250.0f);

    auto& highCut = parameter ("outHighCutFreq");
    EXPECT_EQ (highCut.getText (1.0f, 100), "OFF");
    EXPECT_FLOAT_EQ (highCut.convertFrom0to1 (highCut.getValueForText ("4000")), 4000.0f);
    // A typed 25000 is past the live range, so the high cut takes it as off, 20001.
    EXPECT_FLOAT_EQ (highCut.convertFrom0to1 (highCut.getValueForText ("25000")), 20001.0f);
}

TEST_F (ParameterLayout, FreshTreeWrittenAsXml)
{
    const auto xml = processor.parameters.copyState().createXml();
    ASSERT_NE (xml, nullptr);

    // Under a fixed root tag and version attribute sits one PARAM child per parameter, holding the
    // default in raw units.
    EXPECT_EQ (xml->getTagName(), "ZRXParamsV3_RESET");
    EXPECT_EQ (xml->getStringAttribute ("filterOffSentinelsVersion"), "1");
    EXPECT_EQ (xml->getNumChildElements(), 12);

    for (const auto& expected : expectedParameters)
    {
        auto* child = xml->getChildByAttribute ("id", expected.id);
        ASSERT_NE (child, nullptr) << expected.id;
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getDoubleAttribute ("value"), expected.defaultRaw) << expected.id;
    }
}

// Three parameters first move away from their defaults, so keeping a value can be told apart from
// falling back to the default.
TEST_F (ParameterLayout, NoTextAndNoHostValueMakesAParameterNonFinite)
{
    setParameter (processor, ParameterIds::inputGain, 6.0f);
    setParameter (processor, ParameterIds::outHighCutFreq, 5000.0f);
    setParameter (processor, ParameterIds::clipMode, 2.0f);

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    const juce::StringArray numericIds { "inputGain", "outputGain", "globalMix", "toneTilt", "tubeMix", "tapeMix" };

    for (auto* p : processor.getParameters())
    {
        const auto before = p->getValue();
        const auto isNumeric = numericIds.contains (dynamic_cast<juce::RangedAudioParameter*> (p)->paramID);

        // The switches, the choice and the cut-offs read such texts as words or as 0.
        for (const auto* text : { "nan", "-NaN", "inf", "-inf", "1e3999998999", "-1e9999999999" })
        {
            const auto value = p->getValueForText (text);
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << p->getName (100) << " from " << text;

            if (isNumeric)
            {
                // The six numeric parameters ignore such texts and keep their value, so inputGain
                // stays at 6 dB.
                EXPECT_EQ (value, before) << p->getName (100) << " from " << text;
            }
        }

        // Non-finite host values leave every parameter unchanged.
        for (const auto value : { nan, infinity, -infinity })
        {
            p->setValueNotifyingHost (value);
            EXPECT_EQ (p->getValue(), before) << p->getName (100);
        }
    }

    // What slot A stores from the live state holds only numbers.
    juce::MemoryBlock blob;
    ASSERT_TRUE (processor.getSlotState (0, blob));

    for (const auto& child : treeOf (blob))
        EXPECT_TRUE (std::isfinite ((double) child["value"])) << child["id"].toString();
}

TEST_F (ParameterLayout, TextsReadAsTheFrameworkReadsThemAndHostValuesStayInRange)
{
    auto& input = parameter ("inputGain");
    // Numeric parameters read a unit and an exponent, so "-1.5e1" gives -15 dB; unreadable text
    // gives 0 dB, and 1e30 clamps to 24 dB.
    EXPECT_FLOAT_EQ (input.convertFrom0to1 (input.getValueForText ("12 dB")), 12.0f);
    EXPECT_FLOAT_EQ (input.convertFrom0to1 (input.getValueForText ("-1.5e1")), -15.0f);
    EXPECT_FLOAT_EQ (input.convertFrom0to1 (input.getValueForText ("abc")), 0.0f);
    EXPECT_FLOAT_EQ (input.convertFrom0to1 (input.getValueForText ("1e30")), 24.0f) << "a finite number out of range is clamped";

    auto& trafo = parameter ("trafoOn");
    EXPECT_EQ (trafo.getValueForText ("off"), 0.0f);
    EXPECT_EQ (trafo.getValueForText ("Yes"), 1.0f);
    // Switch texts follow readSwitch, so any nonzero integer, even the int minimum, means on.
    EXPECT_EQ (trafo.getValueForText ("-2147483648"), 1.0f);
    EXPECT_EQ (trafo.getValueForText ("0"), 0.0f);

    auto& bypass = parameter ("bypassOn");
    // Host values outside 0 to 1 are clamped: 5 becomes 1 and -2 becomes 0.
    bypass.setValueNotifyingHost (5.0f);
    EXPECT_EQ (bypass.getValue(), 1.0f);
    bypass.setValueNotifyingHost (-2.0f);
    EXPECT_EQ (bypass.getValue(), 0.0f);
}
