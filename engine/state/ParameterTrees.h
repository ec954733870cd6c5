#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Helpers for parameter trees: the parameter store's state, the content of each
// comparison slot and the root of every preset file. A parameter is a "PARAM"
// child with the properties "id" and "value".
namespace ParameterTrees
{
inline constexpr const char* paramType = "PARAM";
inline constexpr const char* idProperty = "id";
inline constexpr const char* valueProperty = "value";

// Brings a tree to the form a slot stores: only what the slot uses (keepSlotContent),
// each parameter with its value (giveEveryParameterAValue: a tree without "tonePost"
// turns it off), and no bypass (it is global, never part of a slot).
void stripSlotExclusions (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);

// Keeps what a slot uses of a tree: its type, the filter-encoding marker, and for
// each parameter the first direct child naming it, as a PARAM with only its id and
// value. Everything else is dropped, so that a stored slot is never larger than one
// the plug-in writes itself.
void keepSlotContent (juce::ValueTree& tree);

// Removes every direct PARAM child whose id equals the given one.
void removeParamWithId (juce::ValueTree& tree, const juce::String& id);

// Replaces the loaded tree's entries for the id by a copy of the current tree's
// first one; false (the loaded tree then has none) when the current has none.
bool carryOverParam (const juce::ValueTree& current, juce::ValueTree& loaded, const juce::String& id);

// Sets every PARAM that names a parameter of the store to that parameter's default.
void resetTreeToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);

// Reads every "value" property below the root as a number, so that the parameter
// store, which takes the value of any child with a matching "id", never reads a
// text itself (the framework's reader overflows on long exponents). An element
// whose value is not a finite number is removed with what it holds: a parameter
// must never take a non-finite value.
void readValuesAsNumbers (juce::ValueTree& tree);

// Leaves each parameter of the store one direct child in the tree, with a value:
// the one the store takes (the last naming it, of any type), given the parameter's
// default when it has no value, or a new PARAM with the default when none names it.
// The store sets such a parameter to its default but keeps its entry without a
// value, and keeps the entries before the one it took as they were; a state or
// preset written from its tree (keepSlotContent) would then name the parameter
// without a value or with another, and a load of it would give another sound.
void giveEveryParameterAValue (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);

// Holds every direct PARAM that names a parameter of the store to that parameter's
// range: the store keeps a value past an end in its tree while the parameter takes
// the end, and a state written from that tree would read back otherwise.
void holdValuesInRange (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);

// Writes the tree as binary XML; false, with out emptied, when it cannot.
bool treeToBinary (const juce::ValueTree& tree, juce::MemoryBlock& out);
} // namespace ParameterTrees
