#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <vector>

// One slot's state as "Copy state" leaves it for "Paste state": a slot blob with
// the slot's preset name, flags and baseline. There is one per process, so a state
// copied in one plug-in instance can be pasted into another in the same host.
//
// Lock order: lock is taken before a processor's preset-name lock, and no slot
// operation that takes a processor's slot or parameter lock runs while it is held.
struct StateClipboard
{
    juce::CriticalSection lock;
    juce::MemoryBlock stateData;
    juce::String presetName;
    std::filesystem::path presetFile; // as the slot knew it; empty when it knew the name alone
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;
};

// The process's clipboard, made on first use and freed when the library unloads.
StateClipboard& getStateClipboard();
