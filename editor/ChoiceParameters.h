#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The limiter-mode choice as an index 0..2; 0 when the parameter is missing.
int getChoiceParameterIndex (juce::AudioProcessorValueTreeState& state, const juce::String& id);

// Moves the choice to the next index (after the last comes the first) inside one
// change gesture; returns the new index.
int cycleChoiceParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);

// Sets the choice to index, clamped to 0..2, inside one change gesture.
void setChoiceParameterIndex (juce::AudioProcessorValueTreeState& state, const juce::String& id, int index);
