#include "ParameterLayout.h"

#include "FilterFrequencyRanges.h"

namespace
{
juce::ParameterID idOf (const char* id)
{
    return { id, 0 };
}

std::unique_ptr<juce::AudioParameterFloat> makeCutoffParameter (const char* id,
                                                                const char* name,
                                                                juce::NormalisableRange<float> range,
                                                                float defaultValue,
                                                                juce::AudioParameterFloatAttributes attributes)
{
    return std::make_unique<juce::AudioParameterFloat> (idOf (id), name, std::move (range), defaultValue, std::move (attributes));
}

std::unique_ptr<juce::AudioProcessorParameterGroup> makeGeneralGroup()
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("general", "General", "/");
    group->addChild (makeBypassParameter (false));
    group->addChild (makeNumericParameter (ParameterIds::inputGain, "Input", -24.0f, 24.0f, 0.0f));
    group->addChild (makeNumericParameter (ParameterIds::outputGain, "Output", -24.0f, 24.0f, 0.0f));
    return group;
}

std::unique_ptr<juce::AudioProcessorParameterGroup> makeAdvancedGroup()
{
    const auto lowCutAttributes = juce::AudioParameterFloatAttributes()
                                      .withStringFromValueFunction (lowCutToText)
                                      .withValueFromStringFunction (lowCutFromText);
    const auto highCutAttributes = juce::AudioParameterFloatAttributes()
                                       .withStringFromValueFunction (highCutToText)
                                       .withValueFromStringFunction (highCutFromText);

    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("advanced", "Advanced", "/");
    group->addChild (makeTrafoParameter());
    group->addChild (makeCutoffParameter (ParameterIds::outLowCutFreq,
                                          "Output HPF",
                                          makeLowCutRange(),
                                          FilterFrequencyRanges::lowCutOffValue,
                                          lowCutAttributes));
    group->addChild (makeCutoffParameter (ParameterIds::outHighCutFreq,
                                          "Output LPF",
                                          makeHighCutRange(),
                                          FilterFrequencyRanges::highCutOffValue,
                                          highCutAttributes));
    group->addChild (makeNumericParameter (ParameterIds::globalMix, "Global Mix", 0.0f, 100.0f, 100.0f));
    group->addChild (makeLimiterModeParameter ({ "OFF", "SAFE", "AGGRO" }, 1));
    group->addChild (makeTonePostParameter());
    return group;
}

std::unique_ptr<juce::AudioProcessorParameterGroup> makeCharacterGroup()
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("character", "Character", "/");
    group->addChild (makeNumericParameter (ParameterIds::toneTilt, "Tone", 0.0f, 100.0f, 50.0f));
    group->addChild (makeNumericParameter (ParameterIds::tubeMix, "TUBE", 0.0f, 100.0f, 0.0f));
    group->addChild (makeNumericParameter (ParameterIds::tapeMix, "TAPE", 0.0f, 100.0f, 0.0f));
    return group;
}
} // namespace

std::unique_ptr<juce::AudioParameterBool> makeBypassParameter (bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (idOf (ParameterIds::bypassOn), "Bypass", defaultValue);
}

std::unique_ptr<juce::AudioParameterBool> makeTrafoParameter()
{
    return std::make_unique<juce::AudioParameterBool> (idOf (ParameterIds::trafoOn), "TRAFO", true);
}

std::unique_ptr<juce::AudioParameterChoice> makeLimiterModeParameter (const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (idOf (ParameterIds::clipMode), "Limiter Mode", choices, defaultIndex);
}

std::unique_ptr<juce::AudioParameterBool> makeTonePostParameter()
{
    return std::make_unique<juce::AudioParameterBool> (idOf (ParameterIds::tonePost), "Tone Post Tube/Tape", false);
}

std::unique_ptr<juce::AudioParameterFloat> makeNumericParameter (const juce::String& id,
                                                                 const juce::String& name,
                                                                 float minimum,
                                                                 float maximum,
                                                                 float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name, minimum, maximum, defaultValue);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeGeneralGroup());
    layout.add (makeAdvancedGroup());
    layout.add (makeCharacterGroup());
    return layout;
}
