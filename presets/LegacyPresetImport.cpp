/*
 * Carries earlier presets into the store. offer() checks each target against staged copies and
 * what is on disk, and stages a copy in the NewFileBatch only for a free target. finish() commits
 * the batch and records the keys of each copy placed or already there, keeping the placed ones for
 * removePlacedCopies().
 */
#include "LegacyPresetImport.h"

#include "PresetFileReader.h"
#include "PresetPaths.h"

LegacyPresetImport::LegacyPresetImport (ImportRecord::Keys& recordToAddTo, const juce::File& markWhileCopying)
    : record (recordToAddTo)
    , batch (markWhileCopying)
{
}

bool LegacyPresetImport::isRecorded (const std::string& key) const
{
    return record.count (key) > 0;
}

void LegacyPresetImport::offer (const std::string& key, const std::filesystem::path& earlierFile, const juce::File& target)
{
    if (target == juce::File())
        return;

    // A file offered for a target already staged joins that copy's keys only when its bytes match
    // the staged source; otherwise its key stays unrecorded.
    if (const auto staged = copyForTarget.find (target); staged != copyForTarget.end())
    {
        if (auto& copy = copies[staged->second]; NewFileBatch::holdSameBytes (earlierFile, copy.source))
            copy.keys.push_back (key);

        return;
    }

    // Also a link or a folder: whatever is there is kept.
    if (target.exists() || target.isSymbolicLink())
    {
        if (NewFileBatch::holdSameBytes (earlierFile, PresetPaths::filesystemPathOf (target)))
            addToRecord (key);

        return;
    }

    // A file larger than the reader takes would never load, and copying it could
    // take as long as its size says: the copy gives up past that size.
    if (batch.stageCopy (earlierFile, target, (std::uintmax_t) PresetFileReader::maxFileBytes))
    {
        // An index, not a pointer, since copies grows and may reallocate; it equals the position
        // push_back gives the new Copy.
        copyForTarget.emplace (target, copies.size());
        copies.push_back ({ earlierFile, target, { key } });
    }
}

void LegacyPresetImport::offerAfterOthers (const std::string& key, const std::filesystem::path& earlierFile, const juce::File& target)
{
    laterOffers.push_back ({ key, earlierFile, target });
}

bool LegacyPresetImport::finish()
{
    // Handled only now, so these reach only targets that no ordinary offer took.
    for (const auto& later : laterOffers)
        offer (later.key, later.earlierFile, later.target);

    laterOffers.clear();
    const auto outcomes = batch.commit();

    placedCopies.clear();

    for (size_t i = 0; i < outcomes.size(); ++i)
    {
        // sameAlreadyThere records the keys too, but only placed copies are kept for removal.
        if (outcomes[i] != NewFileBatch::Outcome::notPlaced)
            for (const auto& key : copies[i].keys)
                addToRecord (key);

        if (outcomes[i] == NewFileBatch::Outcome::placed)
            placedCopies.push_back (std::move (copies[i]));
    }

    copies.clear();
    copyForTarget.clear();
    return addedKeys;
}

void LegacyPresetImport::removePlacedCopies()
{
    for (const auto& copy : placedCopies)
        if (NewFileBatch::holdSameBytes (copy.source, PresetPaths::filesystemPathOf (copy.target)))
            copy.target.deleteFile();

    placedCopies.clear();
}

void LegacyPresetImport::addToRecord (const std::string& key)
{
    // insert comes first so it always runs; addedKeys, once true, stays true across later finish()
    // calls.
    addedKeys = record.insert (key).second || addedKeys;
}
