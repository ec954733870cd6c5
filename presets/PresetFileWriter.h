#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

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

// The same for a target named by bytes that may be no UTF-8, in a folder whose
// path is text; it keeps the bytes of its name.
Outcome replaceFileContent (const std::filesystem::path& target, const void* data, size_t numBytes, Options options);
} // namespace PresetFileWriter
