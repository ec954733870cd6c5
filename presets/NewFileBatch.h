#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <limits>
#include <vector>

// Brings many new files into place with one sync for all of them, never leaving
// one part-written under its own name, even when the power fails: each file is
// first copied to a temporary beside its target, one sync makes every temporary
// durable, only then does each take its target's name, and a last sync makes the
// names durable. A target that something else has taken keeps what it holds.
// The temporaries are hidden and do not end with the preset extension, so no
// scan lists one that a crash leaves behind; a batch given a mark file keeps it
// there while any of its temporaries may be, so that the next batch's owner can
// tell that a crash left some and remove them.
class NewFileBatch
{
public:
    enum class Outcome
    {
        placed,
        sameAlreadyThere, // the target was taken meanwhile, by the same bytes
        notPlaced
    };

    // The mark is made before the first temporary and removed with the last. One
    // batch with a given mark at a time; without a mark, nothing tells of a crash.
    explicit NewFileBatch (juce::File markWhileStaging = {});
    ~NewFileBatch();

    // Copies source to a temporary beside target, creating target's folder when it
    // is missing; false, leaving no temporary, when that fails or source holds more
    // than maxBytes (counted as they are read: a file may grow meanwhile).
    bool stageCopy (const std::filesystem::path& source, const juce::File& target, std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());

    // The outcome of each staged file, in the order they were staged; the batch is
    // empty again afterwards.
    std::vector<Outcome> commit();

    // Both are plain files (not a pipe or a device that reading could block on)
    // with the same bytes.
    static bool holdSameBytes (const std::filesystem::path& a, const std::filesystem::path& b);

    // When the mark is there, removes the temporaries that a batch ended by a crash
    // left in folder and the folders below it (links are not followed), then the
    // mark; without the mark it reads no folder. Only while no batch with this mark
    // runs: its temporaries would go too.
    static void removeTemporariesLeftBy (const juce::File& mark, const juce::File& folder);

private:
    struct Staged
    {
        juce::File temporary, target;
    };

    std::vector<Staged> staged;
    juce::HeapBlock<char> copyBuffer;
    const juce::File mark;
    bool madeMark = false; // by this batch, and still there for its temporaries

    bool copyToTemporary (const std::filesystem::path& source, const juce::File& temporary, std::uintmax_t maxBytes);
    void putMark();
    void removeTemporaries();

    JUCE_DECLARE_NON_COPYABLE (NewFileBatch)
};
