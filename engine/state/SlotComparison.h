#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// Compares tracked parameter values the way the user reads them: each value is
// snapped to the step that matters for its parameter and written as the text the
// comparison uses; two values are the same when their texts are.
namespace SlotComparison
{
enum class TextRule
{
    twoDecimals,
    percentTwoDecimals,
    integer,
    lowCutOrOff,
    highCutOrOff
};

struct Rule
{
    double step = 0.0; // 0: the value is not snapped
    TextRule text = TextRule::twoDecimals;
};

Rule ruleFor (const juce::String& id) noexcept;

// The comparison text of a denormalised value, kept on the stack so that the
// audio thread can compare values under automation without allocating.
struct CompareText
{
    std::array<char, 48> chars {};
    size_t length = 0;

    bool operator== (const CompareText& other) const noexcept;
};

CompareText makeCompareText (TextRule rule, double value) noexcept;

// Rounds to the nearest multiple of step, halves away from zero; returns the value
// unchanged when either is not finite or the step is not positive.
double roundToStep (double value, double step) noexcept;

// The normalised value of the plain value a slot holds for a parameter's value: a
// switch or choice at its step (the framework's Boolean keeps a value between its
// steps, such as a host's 0.3, which is off), any other parameter's value as it is.
float heldNormalisedValue (const juce::RangedAudioParameter& parameter, float normalised) noexcept;

// Switches and choices compare at their steps, as their slots hold them.
float snapNormalisedForCompare (const juce::RangedAudioParameter& parameter, const Rule& rule, float normalised) noexcept;
float snapNormalisedForCompare (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float normalised);

// True when two normalised values of one parameter give the same comparison text.
bool sameComparedValue (const juce::RangedAudioParameter& parameter, const Rule& rule, float a, float b) noexcept;

juce::String formatValueForCompare (const juce::String& id, double value);

// The text comparison of two normalised values without snapping; ids without a
// parameter compare within 1e-6.
bool displaysSameValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float a, float b);
} // namespace SlotComparison
