#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Wraps one of the framework's parameters so that nothing can make its value
// non-finite: a host that sets a NaN or an infinite normalised value, or a text
// that reads as one, leaves the parameter as it is; a finite value is held to 0..1. The framework's parameters
// store whatever they are given, and the VST3 wrapper passes a host's NaN on
// unchanged. Everything else (range, steps, texts, attributes) is the wrapped
// parameter's own.
class FiniteValueParameter final : public juce::RangedAudioParameter
{
public:
    explicit FiniteValueParameter (std::unique_ptr<juce::RangedAudioParameter> parameterToWrap);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    juce::StringArray getAllValueStrings() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

private:
    std::unique_ptr<juce::RangedAudioParameter> wrapped;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteValueParameter)
};
