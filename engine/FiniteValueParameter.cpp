/*
 * Wraps another ranged parameter, owns it and presents the same ID, name, attributes, range, steps
 * and texts by forwarding each query to it. Two paths differ: a value set on it must be finite and
 * is held in 0..1, and text that converts to a non-finite value leaves the current value in place.
 */
#include "FiniteValueParameter.h"

#include <cmath>

namespace
{
juce::AudioProcessorParameterWithIDAttributes attributesOf (const juce::RangedAudioParameter& parameter)
{
    return juce::AudioProcessorParameterWithIDAttributes()
        .withLabel (parameter.getLabel())
        .withCategory (parameter.getCategory())
        .withMeta (parameter.isMetaParameter())
        .withAutomatable (parameter.isAutomatable())
        .withInverted (parameter.isOrientationInverted());
}
} // namespace

// The base is built from the wrapped parameter before the pointer is moved into the member, so the
// argument must not be null.
FiniteValueParameter::FiniteValueParameter (std::unique_ptr<juce::RangedAudioParameter> parameterToWrap)
    : juce::RangedAudioParameter ({ parameterToWrap->getParameterID(), parameterToWrap->getVersionHint() },
                                  parameterToWrap->name,
                                  attributesOf (*parameterToWrap))
    , wrapped (std::move (parameterToWrap))
{
}

float FiniteValueParameter::getValue() const
{
    return wrapped->getValue();
}

// A normalised value lies in 0..1; the framework's Boolean parameter would keep
// one from outside that as it is.
void FiniteValueParameter::setValue (float newValue)
{
    // A NaN or infinite value is ignored and the previous value kept; 1.5 is stored as 1.
    if (std::isfinite (newValue))
        wrapped->setValue (juce::jlimit (0.0f, 1.0f, newValue));
}

float FiniteValueParameter::getDefaultValue() const
{
    return wrapped->getDefaultValue();
}

int FiniteValueParameter::getNumSteps() const
{
    return wrapped->getNumSteps();
}

bool FiniteValueParameter::isDiscrete() const
{
    return wrapped->isDiscrete();
}

bool FiniteValueParameter::isBoolean() const
{
    return wrapped->isBoolean();
}

juce::String FiniteValueParameter::getText (float normalisedValue, int maximumLength) const
{
    return wrapped->getText (normalisedValue, maximumLength);
}

float FiniteValueParameter::getValueForText (const juce::String& text) const
{
    const auto value = wrapped->getValueForText (text);
    return std::isfinite (value) ? value : getValue();
}

juce::StringArray FiniteValueParameter::getAllValueStrings() const
{
    return wrapped->getAllValueStrings();
}

const juce::NormalisableRange<float>& FiniteValueParameter::getNormalisableRange() const
{
    return wrapped->getNormalisableRange();
}
