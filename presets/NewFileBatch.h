#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <vector>

// Brings many new files into place with one sync for all of them, never leaving
// one part-written under its own name, even when the power fails: each file is
// first copied to a temporary beside its target, one sync makes every temporary
// durable, only then does each take its target's name, and a last sync makes the
// names durable. A target that something else has taken keeps what it holds.
// The temporaries are hidden and do not end with the preset extension, so no
// scan lists one that a crash leaves behind.
class NewFileBatch
{
public:
    enum class Outcome
    {
        placed,
        sameAlreadyThere, // the target was taken meanwhile, by the same bytes
        notPlaced
    };

    NewFileBatch() = default;
    ~NewFileBatch();

    // Copies source to a temporary beside target, creating target's folder when it
    // is missing; false, leaving no temporary, when that fails.
    bool stageCopy (const std::filesystem::path& source, const juce::File& target);

    // The outcome of each staged file, in the order they were staged; the batch is
    // empty again afterwards.
    std::vector<Outcome> commit();

    // Both are plain files (not a pipe or a device that reading could block on)
    // with the same bytes.
    static bool holdSameBytes (const std::filesystem::path& a, const std::filesystem::path& b);

private:
    struct Staged
    {
        juce::File temporary, target;
    };

    std::vector<Staged> staged;
    juce::HeapBlock<char> copyBuffer;

    bool copyToTemporary (const std::filesystem::path& source, const juce::File& temporary);
    void removeTemporaries();

    JUCE_DECLARE_NON_COPYABLE (NewFileBatch)
};
