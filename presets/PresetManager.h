#pragma once

#include "ImportRecord.h"
#include "PresetSaveResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <filesystem>
#include <optional>
#include <string>

class LegacyPresetImport;

// The preset store of one plug-in instance: the preset folders, the import of
// presets kept in earlier folders, the factory presets, and the turning of ids
// and typed names into files that are loaded into, or saved from, the parameters.
// Message thread only.
class PresetManager
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& parametersToUse, const juce::String& productNameToUse);

    // A store rooted at the given application-data folders instead of the user's.
    // With an empty user folder the store knows no preset folder and leaves the
    // disk alone.
    PresetManager (juce::AudioProcessorValueTreeState& parametersToUse,
                   const juce::String& productNameToUse,
                   const juce::File& userApplicationDataFolder,
                   const juce::File& commonApplicationDataFolder);

    ~PresetManager();

    // Folders and import. Each earlier preset is imported once and remembered by
    // its path inside its earlier folder, so that one the user deleted stays deleted.
    // One whose place holds another preset is not remembered, and stays listed from
    // its own folder. The earlier folders themselves are only read.
    using ImportedPresets = ImportRecord::Keys;
    juce::Array<juce::File> findLegacyPresetFolders() const;
    void importLegacyUserPresets (const juce::File& legacyFolder, LegacyPresetImport& import) const;
    void importLegacyTopLevelPresets (const juce::File& legacyFolder, LegacyPresetImport& import) const;
    ImportedPresets readImportedLegacyPresets() const;
    // The key of an earlier file: the bytes of its path below its earlier folder.
    static std::string importKeyFor (const std::filesystem::path& legacyFile, const std::filesystem::path& legacyFolder);

    // Ids and names.
    juce::File resolvePresetFile (const juce::String& id) const;
    // The existing file that the id names exactly as it stands (white space at its
    // ends included) in the way the preset list names files: its path below the
    // presets folder or, failing that, below an earlier folder, with each name read
    // as FileNameText reads names. When two listed files read as the id, it stands
    // for neither of them, yet it is still a preset's name.
    struct PresetLookup
    {
        std::optional<std::filesystem::path> file; // the one file the id names
        bool isShared = false; // two files read as the id
    };

    PresetLookup lookUpPreset (const juce::String& id) const;
    // The file alone: nothing when there is none, or when two files share the id.
    std::optional<std::filesystem::path> findPresetFile (const juce::String& id) const;
    // The name trimmed, unless the white space at its ends belongs to the name of an
    // existing preset file: trimmed, it would name another preset.
    juce::String trimPresetName (const juce::String& name) const;
    juce::File fileForPresetId (juce::String id) const;
    static juce::String sanitisePresetName (const juce::String& name);
    juce::File getUserPresetFile (const juce::String& name) const;

    // Where a save of a typed name goes: the user folder's file of its clean name.
    // A file there whose name reads so though its bytes differ (an archive's
    // Latin-1 name) is that file, so that a save replaces it rather than write a
    // second file that reads alike beside it; of two such files, the one loaded.
    struct UserPresetTarget
    {
        juce::String id; // "User/" and the clean name; empty for an unusable name
        std::filesystem::path file; // empty when nothing may be written
        bool isShared = false; // two presets read as id, and the loaded one is no user-folder file of that name
    };

    UserPresetTarget findUserPresetTarget (const juce::String& name, const std::filesystem::path& loadedFile) const;

    // Reading and writing.
    // True when the file's values were applied; a file it refuses changes nothing.
    bool loadPresetFile (const std::filesystem::path& file);
    bool loadPresetFile (const juce::File& file);
    PresetSaveResult saveUserPreset (const juce::String& name, juce::String& savedId, juce::File& savedFile);
    // Saves to the target found for it; on success gives its id and its file.
    PresetSaveResult saveUserPreset (const UserPresetTarget& target, juce::String& savedId, std::filesystem::path& savedFile);
    PresetSaveResult preparePresetTarget (const juce::File& target) const;
    PresetSaveResult preparePresetTarget (const std::filesystem::path& target) const;
    PresetSaveResult writeStateToPresetFile (const juce::File& target);
    PresetSaveResult writeStateToPresetFile (const std::filesystem::path& target);
    bool applyPresetValues (const juce::ValueTree& tree);
    static void collectParamTrees (const juce::ValueTree& tree, juce::Array<juce::ValueTree>& out);
    static bool containsParamWithId (const juce::ValueTree& tree, const juce::String& id);
    static void addParamIfMissing (juce::ValueTree& tree, const juce::String& id, float value);

    // Factory presets.
    void installFactoryPresets();
    static juce::String resourceNameForFile (const juce::String& fileName);
    static bool installFactoryPresetFile (const juce::String& resourceFileName, const juce::File& target, bool overwrite);

    // The root of the preset tree; empty when the application-data folder is unknown.
    const juce::File presetsFolder;
    const juce::String productName;

private:
    juce::AudioProcessorValueTreeState& parameters;
    const juce::File userDataFolder, commonDataFolder;

    bool isInsidePresetFolders (const std::filesystem::path& file) const;
    void importLegacyPresets();
    juce::File importRecordFile() const;
    juce::File lookUpPresetFile (const juce::String& relativeId) const;
    juce::File findInLegacyFolders (const juce::String& relativePath, bool searchUserFolderFirst) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
