#pragma once

#include "ImportRecord.h"
#include "NewFileBatch.h"

#include <filesystem>
#include <map>

// One import of earlier presets into the store's folders. Each earlier file is
// offered with its key (its path inside its earlier folder) and the target it
// would take. Its key is recorded once the target holds its very bytes: copied by
// this import, or there already (from an earlier start, another process, or the
// same preset under another name). A target that holds something else keeps it,
// and the earlier file's key stays out of the record, so the preset list goes on
// showing that preset from its own folder.
class LegacyPresetImport
{
public:
    // The mark is there while the import's copies may leave temporaries behind
    // (see NewFileBatch).
    LegacyPresetImport (ImportRecord::Keys& recordToAddTo, const juce::File& markWhileCopying);

    bool isRecorded (const std::string& key) const;

    // For a key that is not recorded yet; the first file offered for a target
    // is the one copied there. A file larger than the preset reader takes stays
    // where it is, unrecorded, and is listed from there.
    void offer (const std::string& key, const std::filesystem::path& earlierFile, const juce::File& target);

    // As offer, once every file offered with offer() has been: for a file whose
    // name had to be cleaned to make its target's, so that a file named exactly so
    // takes that target wherever its folder lists it. The other then stays listed
    // from its own folder under its own name, not hidden behind the target's.
    void offerAfterOthers (const std::string& key, const std::filesystem::path& earlierFile, const juce::File& target);

    // Brings the copies into place and records their keys; true when any key was
    // added to the record.
    bool finish();

    // Removes again the copies that finish() brought into place, for a record that
    // could not be written: a copy whose key the record lacks would come back at
    // the next start once the user deleted it. Each of those presets stays listed
    // from its earlier folder until a later start imports it. A copy that no longer
    // holds the earlier bytes was saved over meanwhile, and is kept.
    void removePlacedCopies();

private:
    struct Copy
    {
        std::filesystem::path source;
        juce::File target;
        std::vector<std::string> keys; // of every file offered with these bytes
    };

    struct Offer
    {
        std::string key;
        std::filesystem::path earlierFile;
        juce::File target;
    };

    ImportRecord::Keys& record;
    NewFileBatch batch;
    std::vector<Copy> copies; // in the order they were staged
    std::map<juce::File, size_t> copyForTarget;
    std::vector<Offer> laterOffers;
    std::vector<Copy> placedCopies; // by the last finish()
    bool addedKeys = false;

    void addToRecord (const std::string& key);

    JUCE_DECLARE_NON_COPYABLE (LegacyPresetImport)
};
