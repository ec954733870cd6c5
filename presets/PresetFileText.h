#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// The text of a preset file as the plug-in writes it.
namespace PresetFileText
{
// The tree as the framework's XML writer writes it (UTF-8, its default header and
// layout); nothing when the preset reader would refuse that text, so that a save
// never reports a file that cannot be loaded again.
std::optional<juce::MemoryBlock> write (const juce::ValueTree& tree);
} // namespace PresetFileText
