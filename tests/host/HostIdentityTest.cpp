/*
 * Loads one instance of the plug-in bundle for the whole suite and checks what a host sees of it.
 * It covers the factory description, the parameter list with IDs, names, defaults and texts,
 * text-to-value conversion, parameter groups, accepted bus layouts, and whether the two bypasses
 * are independent. The fixture's static plugin is created in SetUpTestSuite and released in
 * TearDownTestSuite, so every test works on the same instance. Any parameter a test moves stays
 * moved for the tests that follow.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
// One row of the expected host view: stringId becomes the host's ID through vst3ParameterId, and
// defaultText is what getText gives at defaultNormalised.
struct HostParameter
{
    const char* stringId;
    const char* name;
    float defaultNormalised;
    const char* defaultText;
};

// What a host lists, in order: the plug-in's twelve parameters, then the
// wrapper's own bypass.
const HostParameter hostParameters[] = {
    { "bypassOn", "Bypass", 0.0f, "Off" },
    { "inputGain", "Input", 0.5f, "0.00" },
    { "outputGain", "Output", 0.5f, "0.00" },
    { "trafoOn", "TRAFO", 1.0f, "On" },
    { "outLowCutFreq", "Output HPF", 0.0f, "OFF" },
    { "outHighCutFreq", "Output LPF", 1.0f, "OFF" },
    { "globalMix", "Global Mix", 1.0f, "100.00" },
    { "clipMode", "Limiter Mode", 0.5f, "SAFE" },
    { "tonePost", "Tone Post Tube/Tape", 0.0f, "Off" },
    { "toneTilt", "Tone", 0.5f, "50.00" },
    { "tubeMix", "TUBE", 0.0f, "0.00" },
    { "tapeMix", "TAPE", 0.0f, "0.00" },
};

class HostedZRX : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { plugin = std::make_unique<HostedPlugin>(); }
    static void TearDownTestSuite() { plugin.reset(); }

    // Runs before each test, so a failed load stops every test with the bundle path and loader
    // error instead of dereferencing a null instance.
    void SetUp() override { ASSERT_NE (plugin->instance, nullptr) << "could not load " << ZRX_VST3_BUNDLE << ": " << plugin->loadError; }

    juce::AudioPluginInstance& instance() { return *plugin->instance; }

    static std::unique_ptr<HostedPlugin> plugin;
};

std::unique_ptr<HostedPlugin> HostedZRX::plugin;

// Builds a layout of exactly one input bus and one output bus, the only shape
// checkBusesLayoutSupported is asked about below.
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

TEST_F (HostedZRX, FactoryDescribesTheEffect)
{
    const auto& description = plugin->description;

    EXPECT_EQ (description.name, "ZRX");
    EXPECT_EQ (description.manufacturerName, "KyvDSP");
    EXPECT_EQ (description.version, "1.3.2");
    EXPECT_EQ (description.category, "Fx|Distortion");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);

    EXPECT_EQ (instance().getName(), "ZRX");
    EXPECT_FALSE (instance().acceptsMidi());
    EXPECT_FALSE (instance().producesMidi());
    EXPECT_EQ (instance().getLatencySamples(), 0);
    EXPECT_EQ (instance().getTailLengthSeconds(), 0.0);
    EXPECT_EQ (instance().getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance().getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance().getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance().getMainBusNumOutputChannels(), 2);
}

TEST_F (HostedZRX, ListsThirteenParametersWithIdsDefaultsAndTexts)
{
    const auto& parameters = instance().getParameters();
    // Twelve parameters from the table plus the wrapper's bypass, which sits last at index 12.
    ASSERT_EQ (parameters.size(), 13);

    for (size_t i = 0; i < std::size (hostParameters); ++i)
    {
        const auto& expected = hostParameters[i];
        // The loop covers indices 0 to 11 only; if the host exposes a parameter of another kind,
        // the cast yields null and the assert stops the test.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[(int) i]);
        ASSERT_NE (hosted, nullptr);

        EXPECT_EQ (hosted->getParameterID(), juce::String (vst3ParameterId (expected.stringId))) << expected.stringId;
        EXPECT_EQ (hosted->getName (1024), expected.name);
        EXPECT_FLOAT_EQ (hosted->getDefaultValue(), expected.defaultNormalised) << expected.stringId;
        // Formats the parameter's own default, so the default and its display are checked
        // together; for example, inputGain's 0.5 must read as 0.00.
        EXPECT_EQ (hosted->getText (hosted->getDefaultValue(), 1024), expected.defaultText) << expected.stringId;
        EXPECT_TRUE (hosted->isAutomatable()) << expected.stringId;
    }

    auto* hostBypass = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[12]);
    ASSERT_NE (hostBypass, nullptr);
    EXPECT_EQ (hostBypass->getName (1024), "Bypass");
    EXPECT_EQ (hostBypass->getParameterID(), juce::String (0x62797073));
    // The last entry must also be the very object the instance reports as its bypass, not merely
    // one named Bypass.
    EXPECT_EQ (instance().getBypassParameter(), hostBypass);
}

TEST_F (HostedZRX, ConvertsTextsBothWays)
{
    struct Case
    {
        const char* stringId;
        const char* typed;
        const char* shown;
    };

    // Each typed text goes through getValueForText and back through getText. The out-of-range rows
    // show clamping: a high cut of 25000 reads as the OFF end, 5 rises to 10, and a low cut of 5
    // falls to OFF.
    const Case cases[] = {
        { "outLowCutFreq", "250", "250" },
        { "outLowCutFreq", "off", "OFF" },
        { "outLowCutFreq", "5", "OFF" },
        { "outHighCutFreq", "4000", "4000" },
        { "outHighCutFreq", "25000", "OFF" },
        { "outHighCutFreq", "5", "10" },
        { "clipMode", "AGGRO", "AGGRO" },
        { "clipMode", "OFF", "OFF" },
        { "inputGain", "-6", "-6.00" },
        { "toneTilt", "75", "75.00" },
    };

    for (const auto& c : cases)
    {
        auto* parameter = plugin->parameterWithId (c.stringId);
        ASSERT_NE (parameter, nullptr) << c.stringId;

        const auto value = parameter->getValueForText (c.typed);
        EXPECT_EQ (parameter->getText (value, 1024), c.shown) << c.stringId << " typed " << c.typed;
    }
}

TEST_F (HostedZRX, GroupsAppearAsUnits)
{
    // Only top-level groups are taken, in order; each group's ID is derived from its string ID the
    // same way as a parameter's.
    const auto groups = instance().getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 3);

    const std::pair<const char*, const char*> expected[] = { { "general", "General" },
                                                             { "advanced", "Advanced" },
                                                             { "character", "Character" } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (groups[i]->getName(), expected[i].second);
        EXPECT_EQ (groups[i]->getID(), juce::String (vst3ParameterId (expected[i].first)));
    }

    // Counts only the parameters placed directly in the Advanced group, not those in nested
    // subgroups.
    EXPECT_EQ (groups[1]->getParameters (false).size(), 6);
}

TEST_F (HostedZRX, AcceptsMatchingMonoOrStereoLayoutsOnly)
{
    using Set = juce::AudioChannelSet;

    EXPECT_TRUE (instance().checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::stereo())));
    EXPECT_TRUE (instance().checkBusesLayoutSupported (layoutOf (Set::mono(), Set::mono())));
    EXPECT_FALSE (instance().checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::mono())));
    EXPECT_FALSE (instance().checkBusesLayoutSupported (layoutOf (Set::mono(), Set::stereo())));
    EXPECT_FALSE (instance().checkBusesLayoutSupported (layoutOf (Set::createLCR(), Set::createLCR())));
}

TEST_F (HostedZRX, HostBypassAndBypassParameterAreIndependent)
{
    auto* hostBypass = instance().getBypassParameter();
    auto* bypassOn = plugin->parameterWithId ("bypassOn");
    ASSERT_NE (hostBypass, nullptr);
    ASSERT_NE (bypassOn, nullptr);

    hostBypass->setValueNotifyingHost (1.0f);
    EXPECT_EQ (bypassOn->getValue(), 0.0f);

    // The host bypass is cleared before bypassOn is set, so the next check sees only bypassOn's
    // effect.
    hostBypass->setValueNotifyingHost (0.0f);
    bypassOn->setValueNotifyingHost (1.0f);
    EXPECT_EQ (hostBypass->getValue(), 0.0f);

    // Puts bypassOn back to 0 because the instance is shared with the suite's other tests.
    bypassOn->setValueNotifyingHost (0.0f);
}
