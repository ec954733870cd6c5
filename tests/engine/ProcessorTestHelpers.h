/*
 * Shared test helpers for parameter plain values and for saved state. They read and write
 * parameter values, round-trip state through JUCE's binary XML, and read the stored A/B slot
 * blobs. rawValues gathers the plain value of every ranged parameter, keyed by ID, so two states
 * can be compared as maps. treeOf and paramIn turn a saved blob into a ValueTree and find a
 * parameter's child by its "id" property.
 */
#pragma once

#include "ProcessorTestSupport.h"
#include "engine/ParameterLayout.h"

#include <cmath>
#include <map>

inline float raw (BrasswickZRXAudioProcessor& processor, const juce::String& id)
{
    // getRawParameterValue points at the plain, denormalised value, not the 0..1 host value.
    return processor.parameters.getRawParameterValue (id)->load();
}

inline std::map<juce::String, float> rawValues (BrasswickZRXAudioProcessor& processor)
{
    std::map<juce::String, float> values;

    // Parameters that are not ranged have no paramID and are skipped.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->paramID] = raw (processor, ranged->paramID);

    return values;
}

// Every parameter's default plain value, as the parameter table gives it.
inline std::map<juce::String, float> defaultRawValues()
{
    using namespace ParameterIds;
    return { { bypassOn, 0.0f }, { inputGain, 0.0f }, { outputGain, 0.0f }, { trafoOn, 1.0f }, { outLowCutFreq, 0.0f }, { outHighCutFreq, 20001.0f }, { globalMix, 100.0f }, { clipMode, 1.0f }, { tonePost, 0.0f }, { toneTilt, 50.0f }, { tubeMix, 0.0f }, { tapeMix, 0.0f } };
}

// Sets each parameter the map names to its plain value.
inline void setRawValues (BrasswickZRXAudioProcessor& processor, const std::map<juce::String, float>& values)
{
    for (const auto& [id, value] : values)
        setParameter (processor, id, value);
}

inline bool allFinite (BrasswickZRXAudioProcessor& processor)
{
    for (const auto& [id, value] : rawValues (processor))
        if (! std::isfinite (value))
            return false;

    return true;
}

inline juce::MemoryBlock binaryXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;

    // If the text does not parse, the block stays empty.
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);

    return block;
}

inline juce::MemoryBlock savedState (BrasswickZRXAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

inline void loadState (BrasswickZRXAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

inline juce::ValueTree treeOf (const juce::MemoryBlock& blob)
{
    // Any blob that is not binary XML, an empty one included, gives an invalid tree.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize()))
        return juce::ValueTree::fromXml (*xml);

    return {};
}

inline juce::ValueTree paramIn (const juce::ValueTree& tree, const juce::String& id)
{
    return tree.getChildWithProperty ("id", id);
}

// A slot's stored blob, read under the slot lock as the processor reads it.
inline juce::MemoryBlock storedSlotBlob (BrasswickZRXAudioProcessor& processor, int slot)
{
    // The copy is made while slotStateLock is held, so a writer holding the same lock cannot
    // change the blob mid-copy. Slot 0 reads A, and any other value reads B.
    const juce::SpinLock::ScopedLockType lock (processor.slotStateLock);
    return slot == 0 ? processor.slotStateA : processor.slotStateB;
}
