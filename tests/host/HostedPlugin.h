#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The built ZRX.vst3, loaded the way a host loads it.
struct HostedPlugin
{
    HostedPlugin();

    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String loadError;

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name, int occurrence = 0) const;
    juce::HostedAudioProcessorParameter* parameterWithId (const juce::String& stringId) const;
};

// The plug-in's component state inside the host's state, as the framework's base64
// text; empty when the host's state holds none.
juce::String componentState (HostedPlugin& plugin);

// The 31-bit id the plug-in side derives from a parameter's string id.
juce::uint32 vst3ParameterId (const juce::String& stringId);
