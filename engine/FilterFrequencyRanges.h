#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The two output-filter parameters are frequencies with an "off" position at one
// end of their travel: 2 % of the normalised travel switches the filter out, and
// the live travel is split into a linear half (10 Hz to a centre frequency) and an
// exponential half (centre to 20 kHz).
namespace FilterFrequencyRanges
{
inline constexpr float offZone = 0.02f;
inline constexpr float lowCutCentreHz = 200.0f;
inline constexpr float highCutCentreHz = 2000.0f;
inline constexpr float lowestHz = 10.0f;
inline constexpr float highestHz = 20000.0f;
inline constexpr float lowCutOffValue = 0.0f;
inline constexpr float highCutOffValue = 20001.0f;
} // namespace FilterFrequencyRanges

juce::NormalisableRange<float> makeLowCutRange();
juce::NormalisableRange<float> makeHighCutRange();

float lowCutFromNormalised (float start, float end, float normalised, float centreHz, float offZone);
float highCutFromNormalised (float start, float end, float normalised, float centreHz, float offZone);
float lowCutToNormalised (float start, float end, float raw, float centreHz, float offZone);
float highCutToNormalised (float start, float end, float raw, float centreHz, float offZone);
float snapLowCut (float start, float end, float raw);
float snapHighCut (float start, float end, float raw);

juce::String lowCutToText (float raw, int maximumLength);
juce::String highCutToText (float raw, int maximumLength);
float lowCutFromText (const juce::String& text);
float highCutFromText (const juce::String& text);

// Lenient number reader shared by the parameter texts and the saved state: accepts
// one unit suffix ("%", "dB", "ms", "sec", "s", "x") and plain decimals only; any
// other text reads as 0.
float parseNumber (const juce::String& text);
