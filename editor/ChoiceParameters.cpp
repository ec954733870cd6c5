/*
 * Reads, writes and cycles a three-valued choice parameter as an index 0..2; cycling reads through
 * the getter and writes through the setter.
 */
#include "ChoiceParameters.h"

int getChoiceParameterIndex (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);

    if (parameter == nullptr)
        return 0;

    const auto index = [parameter]
    {
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
            return choice->getIndex();

        // Any other parameter type maps its normalised value back to its own range and rounds it
        // to an index.
        return juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));
    }();

    return juce::jlimit (0, 2, index);
}

int cycleChoiceParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Wraps past the last index: 2 becomes (2 + 1) % 3 = 0.
    const auto next = (getChoiceParameterIndex (state, id) + 1) % 3;
    setChoiceParameterIndex (state, id, next);
    return next;
}

void setChoiceParameterIndex (juce::AudioProcessorValueTreeState& state, const juce::String& id, int index)
{
    auto* parameter = state.getParameter (id);

    if (parameter == nullptr)
        return;

    const auto normalised = parameter->convertTo0to1 ((float) juce::jlimit (0, 2, index));

    // One gesture, so the host records the step as one edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}
