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

        return juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));
    }();

    return juce::jlimit (0, 2, index);
}

int cycleChoiceParameter (juce::AudioProcessorValueTreeState&, const juce::String&)
{
    // Not built yet: the clip-mode command steps the choice.
    return 0;
}

void setChoiceParameterIndex (juce::AudioProcessorValueTreeState&, const juce::String&, int)
{
    // Not built yet: companion of cycleChoiceParameter.
}
