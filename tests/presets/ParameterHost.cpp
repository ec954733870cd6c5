/*
 * Hosts a parameter store for tests and reads and writes its values in plain units. The default
 * constructor uses the plug-in's layout and marks the state with filterOffSentinelsVersion 1,
 * while the other takes a caller's layout unmarked. snapshot walks the processor's ranged
 * parameters into a map by id.
 */
#include "ParameterHost.h"

#include "engine/ParameterLayout.h"

ParameterHost::ParameterHost()
    : parameters (*this, nullptr, parameterTreeType, createParameterLayout())
{
    parameters.state.setProperty (filterOffSentinelsVersionId, 1, nullptr);
}

ParameterHost::ParameterHost (juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : parameters (*this, nullptr, parameterTreeType, std::move (layout))
{
}

float ParameterHost::valueOf (const juce::String& id) const
{
    auto* parameter = parameters.getParameter (id);
    // The id must name a parameter of the layout; the stored normalised value is mapped back into
    // its range.
    return parameter->convertFrom0to1 (parameter->getValue());
}

void ParameterHost::setValue (const juce::String& id, float plainValue)
{
    auto* parameter = parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

std::map<juce::String, float> ParameterHost::snapshot() const
{
    std::map<juce::String, float> values;

    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());

    return values;
}
