#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace ParameterIds
{
inline constexpr const char* bypassOn = "bypassOn";
inline constexpr const char* inputGain = "inputGain";
inline constexpr const char* outputGain = "outputGain";
inline constexpr const char* trafoOn = "trafoOn";
inline constexpr const char* outLowCutFreq = "outLowCutFreq";
inline constexpr const char* outHighCutFreq = "outHighCutFreq";
inline constexpr const char* globalMix = "globalMix";
inline constexpr const char* clipMode = "clipMode";
inline constexpr const char* tonePost = "tonePost";
inline constexpr const char* toneTilt = "toneTilt";
inline constexpr const char* tubeMix = "tubeMix";
inline constexpr const char* tapeMix = "tapeMix";

inline constexpr std::array all { bypassOn, inputGain, outputGain, trafoOn, outLowCutFreq, outHighCutFreq, globalMix, clipMode, tonePost, toneTilt, tubeMix, tapeMix };
} // namespace ParameterIds

// The value-tree type of the parameter store: the root of every slot, preset and
// saved parameter state.
inline constexpr const char* parameterTreeType = "ZRXParamsV3_RESET";

// Marks a parameter tree whose cut-off parameters use 0 and 20001 as "off".
inline constexpr const char* filterOffSentinelsVersionId = "filterOffSentinelsVersion";

// Every parameter is wrapped in a FiniteValueParameter: no host call and no text can
// make its value non-finite.
std::unique_ptr<juce::RangedAudioParameter> makeBypassParameter (bool defaultValue);
std::unique_ptr<juce::RangedAudioParameter> makeTrafoParameter();
std::unique_ptr<juce::RangedAudioParameter> makeLimiterModeParameter (const juce::StringArray& choices, int defaultIndex);
std::unique_ptr<juce::RangedAudioParameter> makeTonePostParameter();
std::unique_ptr<juce::RangedAudioParameter> makeNumericParameter (const juce::String& id,
                                                                  const juce::String& name,
                                                                  float minimum,
                                                                  float maximum,
                                                                  float defaultValue);

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
