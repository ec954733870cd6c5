/*
 * Builds the plugin's parameter layout in three groups (general, advanced and character) and wraps
 * every parameter it makes in FiniteValueParameter through withFiniteValues. Numeric parameters
 * read typed text through numberFromText, switches through NumberText::readSwitch, and the two
 * cut-offs through their own text functions. The public make functions build single parameters;
 * createParameterLayout assembles them, and the order of the group calls and of the addChild calls
 * inside them fixes the order in which the parameters appear.
 */
#include "ParameterLayout.h"

#include "FilterFrequencyRanges.h"
#include "FiniteValueParameter.h"
#include "NumberText.h"

#include <cmath>
#include <limits>

namespace
{
juce::ParameterID idOf (const juce::String& id)
{
    // Every parameter gets version hint 0.
    return { id, 0 };
}

std::unique_ptr<juce::RangedAudioParameter> withFiniteValues (std::unique_ptr<juce::RangedAudioParameter> parameter)
{
    return std::make_unique<FiniteValueParameter> (std::move (parameter));
}

// The framework's text reading, without its overflow on long exponents; a text that
// reads as no finite value gives NaN, which the wrapper turns into "no change".
float numberFromText (const juce::String& text)
{
    // The double is narrowed to float first, so a finite double beyond float's range, such as
    // 1e40, becomes infinity here and then NaN below, just as "inf" and "1e999" do.
    const auto value = (float) NumberText::readLeadingNumber (text);
    return std::isfinite (value) ? value : std::numeric_limits<float>::quiet_NaN();
}

std::unique_ptr<juce::RangedAudioParameter> makeSwitchParameter (const char* id, const char* name, bool defaultValue)
{
    // Switch text goes through readSwitch instead of the framework's Boolean reading, so a long
    // digit string is read without overflow.
    return withFiniteValues (std::make_unique<juce::AudioParameterBool> (idOf (id),
                                                                         name,
                                                                         defaultValue,
                                                                         juce::AudioParameterBoolAttributes().withValueFromStringFunction (NumberText::readSwitch)));
}

std::unique_ptr<juce::RangedAudioParameter> makeCutoffParameter (const char* id,
                                                                 const char* name,
                                                                 juce::NormalisableRange<float> range,
                                                                 float defaultValue,
                                                                 juce::AudioParameterFloatAttributes attributes)
{
    // Unlike makeNumericParameter, the caller supplies the range and attributes, which carry the
    // cut-off text functions.
    return withFiniteValues (std::make_unique<juce::AudioParameterFloat> (idOf (id), name, std::move (range), defaultValue, std::move (attributes)));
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
    // Each cut-off gets a matching pair of display and parse functions, so a text shown for a
    // value reads back through the same parameter's rules.
    const auto lowCutAttributes = juce::AudioParameterFloatAttributes()
                                      .withStringFromValueFunction (lowCutToText)
                                      .withValueFromStringFunction (lowCutFromText);
    const auto highCutAttributes = juce::AudioParameterFloatAttributes()
                                       .withStringFromValueFunction (highCutToText)
                                       .withValueFromStringFunction (highCutFromText);

    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("advanced", "Advanced", "/");
    group->addChild (makeTrafoParameter());
    // Both cut-offs default to their off values, so the output filters start switched off.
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
    // Index 1 of this list is "SAFE", the default. A stored value selects a choice by its
    // position, so reordering the list changes what saved states mean.
    group->addChild (makeLimiterModeParameter ({ "OFF", "SAFE", "AGGRO" }, 1));
    group->addChild (makeTonePostParameter());
    return group;
}

std::unique_ptr<juce::AudioProcessorParameterGroup> makeCharacterGroup()
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("character", "Character", "/");
    // Tone defaults to 50, the middle of its 0..100 range.
    group->addChild (makeNumericParameter (ParameterIds::toneTilt, "Tone", 0.0f, 100.0f, 50.0f));
    group->addChild (makeNumericParameter (ParameterIds::tubeMix, "TUBE", 0.0f, 100.0f, 0.0f));
    group->addChild (makeNumericParameter (ParameterIds::tapeMix, "TAPE", 0.0f, 100.0f, 0.0f));
    return group;
}
} // namespace

std::unique_ptr<juce::RangedAudioParameter> makeBypassParameter (bool defaultValue)
{
    return makeSwitchParameter (ParameterIds::bypassOn, "Bypass", defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> makeTrafoParameter()
{
    return makeSwitchParameter (ParameterIds::trafoOn, "TRAFO", true);
}

std::unique_ptr<juce::RangedAudioParameter> makeLimiterModeParameter (const juce::StringArray& choices, int defaultIndex)
{
    return withFiniteValues (std::make_unique<juce::AudioParameterChoice> (idOf (ParameterIds::clipMode), "Limiter Mode", choices, defaultIndex));
}

std::unique_ptr<juce::RangedAudioParameter> makeTonePostParameter()
{
    return makeSwitchParameter (ParameterIds::tonePost, "Tone Post Tube/Tape", false);
}

// The framework's linear range of the five-argument form: a step of 0.01.
std::unique_ptr<juce::RangedAudioParameter> makeNumericParameter (const juce::String& id,
                                                                  const juce::String& name,
                                                                  float minimum,
                                                                  float maximum,
                                                                  float defaultValue)
{
    // The 0.01 interval snaps values to hundredths of the unit, so 3.14159 becomes 3.14.
    return withFiniteValues (std::make_unique<juce::AudioParameterFloat> (idOf (id),
                                                                          name,
                                                                          juce::NormalisableRange<float> (minimum, maximum, 0.01f),
                                                                          defaultValue,
                                                                          juce::AudioParameterFloatAttributes().withValueFromStringFunction (numberFromText)));
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The groups are added in a fixed order, so the general parameters come first in the layout.
    layout.add (makeGeneralGroup());
    layout.add (makeAdvancedGroup());
    layout.add (makeCharacterGroup());
    return layout;
}
