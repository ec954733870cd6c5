#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's content through a temporary file in the same folder, so that
// the target is either left as it was or holds every byte that was asked for.
namespace PresetFileWriter
{
enum class Outcome
{
    written,
    openFailed, // the temporary file could not be created
    writeFailed, // not every byte reached the temporary file
    replaceFailed // the temporary file could not take the target's place
};

struct Options
{
    size_t bufferSize = 32768;
    bool hiddenTemporaryFile = false;
};

Outcome replaceFileContent (const juce::File& target, const void* data, size_t numBytes, Options options);
} // namespace PresetFileWriter
