/*
 * Loads the bundle at ZRX_VST3_BUNDLE through JUCE's VST3 host format and looks up its parameters
 * by displayed name or by the numeric id the plug-in derives from a string id. Both lookups
 * dereference instance, so the constructor must have produced one first; componentState reads the
 * host-side state and pulls out the plug-in's component part.
 */
#include "HostedPlugin.h"

HostedPlugin::HostedPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, ZRX_VST3_BUNDLE);

    if (found.isEmpty())
    {
        loadError = "no plug-in found in the bundle";
        return;
    }

    description = *found.getFirst();
    // Takes the first type found, at 48 kHz with 512-sample blocks; on failure this returns null
    // and fills loadError.
    instance = format.createInstanceFromDescription (description, 48000.0, 512, loadError);
}

juce::AudioProcessorParameter* HostedPlugin::parameterNamed (const juce::String& name, int occurrence) const
{
    for (auto* parameter : instance->getParameters())
        if (parameter->getName (1024) == name && occurrence-- == 0)
            return parameter;

    return nullptr;
}

juce::HostedAudioProcessorParameter* HostedPlugin::parameterWithId (const juce::String& stringId) const
{
    const auto wanted = juce::String (vst3ParameterId (stringId));

    for (auto* parameter : instance->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == wanted)
                return hosted;

    return nullptr;
}

juce::uint32 vst3ParameterId (const juce::String& stringId)
{
    juce::uint32 hash = 0;

    // Per code point the hash becomes hash * 31 + c, wrapping at 32 bits, and the top bit is
    // cleared at the end; "ab" gives 97 * 31 + 98 = 3105.
    for (auto c : stringId)
        hash = hash * 31 + (juce::uint32) c;

    return hash & 0x7fffffffu;
}

juce::String componentState (HostedPlugin& plugin)
{
    juce::MemoryBlock state;
    plugin.instance->getStateInformation (state);

    // Null when the state is not JUCE's binary XML form, which gives the empty result.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            return component->getAllSubText();

    return {};
}
