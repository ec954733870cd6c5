#include "BrasswickZRXAudioProcessorEditor.h"

#include "editor/dialogs/DialogLaunchers.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"

// Saving, overwriting and deleting user presets from the preset menu.

namespace
{
const juce::String deleteTitle ("Delete Preset");
const juce::String invalidNameTitle ("Invalid Name");
const juce::String invalidNameMessage ("That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces.");

struct SaveFailureText
{
    juce::String title, message;
};

SaveFailureText describeSaveFailure (int code)
{
    switch (code)
    {
        case PresetSaveStatus::invalidName:
            return { invalidNameTitle, invalidNameMessage };
        case PresetSaveStatus::folderError:
            return { "Preset Folder Error", "The preset folder could not be created." };
        case PresetSaveStatus::noWriteAccess:
            return { "No Write Access", "This preset location is not writable. Check folder permissions." };
        case PresetSaveStatus::temporaryFileError:
            return { "Temporary File Error", "A temporary preset file could not be created." };
        case PresetSaveStatus::writeError:
            return { "Write Error", "The preset data could not be written to disk." };
        case PresetSaveStatus::commitError:
            return { "Commit Error", "The preset file could not replace the target file." };
        case PresetSaveStatus::serialiseError:
            return { "Save Failed", "The preset could not be saved." };
        default:
            return { "Save Failed", {} };
    }
}
} // namespace

juce::String BrasswickZRXAudioProcessorEditor::describeDeleteFailure (const juce::String& presetId, const std::filesystem::path& presetFile, bool mayDelete) const
{
    // A name that two listed files read as names neither, unless the slot loaded
    // one of them.
    if (presetFile.empty() && presetListFiles.count (presetId) > 0)
        return "Two preset files have this name.";

    // A preset is gone only when the file system says so: one in a folder that
    // cannot be read is no regular file either, yet it is still there.
    if (PresetPaths::isMissing (presetFile))
        return "The preset file no longer exists.";

    return mayDelete ? "The preset file could not be deleted." : "Only user presets in the preset folder can be deleted.";
}

// Its answer needs no handling.
void BrasswickZRXAudioProcessorEditor::showPresetMessage (const juce::String& title, const juce::String& message)
{
    KyvDialog::showConfirmDialog (this, title, message, "OK", {}, [] (int) {});
}

void BrasswickZRXAudioProcessorEditor::savePresetAsAction()
{
    dismissStateMenu();

    if (! presetListLoaded)
        refreshPresetList();

    juce::String initialText ("My Preset");
    const auto current = slotPresetNames[audioProcessor.isStateA.load() ? 0 : 1].trim();

    if (current.isNotEmpty() && ! isFactoryPresetName (current))
    {
        juce::String category, name;
        initialText = splitPresetName (current, category, name) ? name : current;
    }

    KyvDialog::showPresetNameDialog (this,
                                     "Save Preset",
                                     "Enter a name for the new preset",
                                     initialText,
                                     [safeThis = SafeEditor (this)] (int result, const juce::String& typedName)
                                     { overwritePresetAction (safeThis, result, typedName); });
}

void BrasswickZRXAudioProcessorEditor::overwritePresetAction (SafeEditor editor, int result, const juce::String& typedName)
{
    if (editor == nullptr)
        return;

    if (result != 1 || editor->presetManager == nullptr)
    {
        editor->repaint();
        return;
    }

    const auto cleanName = PresetManager::sanitisePresetName (typedName);

    if (cleanName.isEmpty())
    {
        editor->showPresetMessage (invalidNameTitle, invalidNameMessage);
        editor->repaint();
        return;
    }

    // The question is about exactly the file that the save then replaces. It is
    // named by its short name only when it is the loaded preset's own file; any
    // other preset is named by its place in the list, so that it cannot pass for
    // the loaded one.
    const auto target = editor->findSaveTarget (cleanName);

    if (! target.isShared && PresetPaths::existsAsFile (target.file))
    {
        const auto loaded = editor->slotPresetFile (editor->audioProcessor.getActiveSlot());
        const auto named = target.file == loaded ? cleanName : presetIdForFile (target.file, PresetPaths::filesystemPathOf (getPresetRootFolder (editor->presetManager)));

        KyvDialog::showConfirmDialog (editor,
                                      "Overwrite Preset",
                                      named.quoted() + " already exists. Overwrite it?",
                                      "Overwrite",
                                      "Cancel",
                                      [editor, target] (int answer)
                                      {
                                          if (editor == nullptr)
                                              return;

                                          if (answer == 1)
                                              editor->savePresetAction (target);

                                          editor->repaint();
                                      });
        return;
    }

    editor->savePresetAction (target);
    editor->repaint();
}

PresetManager::UserPresetTarget BrasswickZRXAudioProcessorEditor::findSaveTarget (const juce::String& cleanName)
{
    if (presetManager == nullptr)
        return {};

    return presetManager->findUserPresetTarget (cleanName, slotPresetFile (audioProcessor.getActiveSlot()));
}

void BrasswickZRXAudioProcessorEditor::savePresetAction (const juce::String& cleanName)
{
    savePresetAction (findSaveTarget (cleanName));
}

void BrasswickZRXAudioProcessorEditor::savePresetAction (const PresetManager::UserPresetTarget& target)
{
    if (presetManager == nullptr)
        return;

    // Neither file would be the one the user means, as Delete has it.
    if (target.isShared)
    {
        showPresetMessage ("Save Preset", "Two preset files have this name. Nothing was saved.");
        return;
    }

    juce::String savedId;
    std::filesystem::path savedFile;
    const auto result = presetManager->saveUserPreset (target, savedId, savedFile);

    // The file it wrote: another file may read as the same id.
    if (result.wasOk())
    {
        refreshPresetList();
        loadPresetByName (savedId, savedFile);
        return;
    }

    // The store's own diagnostic is for the log, not for the user.
    const auto failure = describeSaveFailure (result.code);
    showPresetMessage (failure.title, failure.message);
}

void BrasswickZRXAudioProcessorEditor::deletePresetAction()
{
    dismissStateMenu();

    if (! presetListLoaded)
        refreshPresetList();

    const auto active = audioProcessor.isStateA.load() ? 0 : 1;
    const auto current = slotPresetNames[active];

    if (current.isEmpty())
    {
        showPresetMessage (deleteTitle, "No preset selected. Select a preset to delete.");
        return;
    }

    if (isFactoryPresetName (current))
    {
        showPresetMessage (deleteTitle, "Factory presets cannot be deleted.");
        return;
    }

    KyvDialog::showConfirmDialog (this,
                                  deleteTitle,
                                  "Are you sure you want to permanently delete\n" + current.quoted() + "?",
                                  "Delete",
                                  "Cancel",
                                  [safeThis = SafeEditor (this), current, file = slotPresetFile (active)] (int result)
                                  { onDeletePresetConfirmed (safeThis, current, file, result); });
}

void BrasswickZRXAudioProcessorEditor::onDeletePresetConfirmed (SafeEditor editor, const juce::String& presetId, const std::filesystem::path& presetFile, int result)
{
    if (editor == nullptr)
        return;

    if (result != 1 || editor->presetManager == nullptr)
    {
        editor->repaint();
        return;
    }

    // The file of the preset the question named, which the slot loaded, or that its
    // name names; never another file its name could stand for. Only user presets in
    // the presets folder itself may go, never factory presets or an earlier folder's.
    const auto mayDelete = isDeletablePresetFile (presetFile, editor->presetManager->presetsFolder);
    std::error_code error;
    const auto deleted = mayDelete && PresetPaths::isRegularFile (presetFile) && std::filesystem::remove (presetFile, error);

    editor->refreshPresetList();

    if (! deleted)
    {
        // Nothing was deleted, so the current sound stays.
        editor->showPresetMessage (deleteTitle, editor->describeDeleteFailure (presetId, presetFile, mayDelete) + " Nothing was deleted.");
        editor->repaint();
        return;
    }

    editor->loadPresetByName ("Factory/Default");
    editor->repaint();
}
