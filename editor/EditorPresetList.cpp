#include "BrasswickZRXAudioProcessorEditor.h"

#include "engine/ParameterLayout.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"

void BrasswickZRXAudioProcessorEditor::refreshPresetList()
{
    if (presetManager == nullptr)
        return;

    // Read again only where the folders changed; the menu's rows follow the list.
    auto& reader = PresetListReader::shared();
    reader.refresh (*presetManager);

    if (reader.version() != presetListVersion)
    {
        presetList = reader.entries();
        presetListFiles = reader.files();
        presetListVersion = reader.version();
        presetMenuRows.clear();
    }

    presetListLoaded = true;
}

PresetGroups BrasswickZRXAudioProcessorEditor::groupPresetList() const
{
    PresetGroups groups;

    for (const auto& entry : presetList)
    {
        juce::String category, name;

        if (splitPresetName (entry.id, category, name))
            groups.categories[category].push_back ({ entry.id, name, entry.isFactory, entry.file });
        else
            groups.uncategorised.push_back (entry);
    }

    for (auto& [category, entries] : groups.categories)
        sortCategoryEntries (entries.begin(), entries.end(), category.equalsIgnoreCase ("Factory"));

    sortPresetEntriesById (groups.uncategorised.begin(), groups.uncategorised.end());

    if (groups.categories.empty() && groups.uncategorised.empty())
        groups.uncategorised.push_back ({ "Default", "Default", true });

    return groups;
}

void BrasswickZRXAudioProcessorEditor::updatePresetDisplay()
{
    const auto active = audioProcessor.isStateA.load() ? 0 : 1;
    auto name = slotPresetNames[active].trim();

    if (name.isEmpty())
    {
        if (! presetListLoaded)
            refreshPresetList();

        name = findDefaultPresetId (presetList);
        slotPresetNames[active] = name;
    }

    juce::String category, shown;

    if (! splitPresetName (name, category, shown))
        shown = name;

    if (slotDirtyMirror[active].load())
        shown << " *";

    presetDisplayButton.setButtonText (" " + shown + " ");
}

void BrasswickZRXAudioProcessorEditor::initialiseSlotMirror (int slot)
{
    if (slot < 0 || slot > 1)
        return;

    if (slotHasBaselineMirror[slot])
    {
        updatePresetDisplay();
        return;
    }

    if (slotPresetNames[slot].trim().isEmpty())
    {
        if (! presetListLoaded)
            refreshPresetList();

        auto name = findDefaultPresetId (presetList);
        slotPresetNames[slot] = name.trim().isEmpty() ? juce::String ("Factory/Default") : name;
        audioProcessor.setSlotPresetName (slot, slotPresetNames[slot]);
    }

    // Only the active slot's values are live. A slot that is not active gets its
    // baseline from its own values when it becomes active (the switch captures it).
    if (slot == audioProcessor.getActiveSlot() && ! audioProcessor.slotHasBaseline[(size_t) slot].load())
        audioProcessor.captureSlotBaseline (slot);

    for (int i = 0; i < (int) trackedParamIds.size(); ++i)
    {
        const auto index = juce::jmin (i, BrasswickZRXAudioProcessor::numTrackedParams - 1);
        slotBaselines[slot][index] = audioProcessor.slotBaseline[(size_t) slot][(size_t) index].load();
    }

    slotDirtyMirror[slot] = audioProcessor.slotDirty[(size_t) slot].load();
    slotHasBaselineMirror[slot] = audioProcessor.slotHasBaseline[(size_t) slot].load();
    updatePresetDisplay();
}

std::filesystem::path BrasswickZRXAudioProcessorEditor::presetFileForId (const juce::String& id) const
{
    // A listed id is the file it was listed from, even once that file has gone: a
    // bare "Foo" at the top of the presets folder is never "User/Foo", which the
    // store's lenient lookup would find first.
    if (const auto listed = presetListFiles.find (id); listed != presetListFiles.end())
        return listed->second.path();

    if (presetManager == nullptr)
        return {};

    return presetManager->findPresetFile (id).value_or (std::filesystem::path());
}

std::filesystem::path BrasswickZRXAudioProcessorEditor::slotPresetFile (int slot)
{
    // The file goes with the name it was loaded under.
    const auto& name = slotPresetNames[juce::jlimit (0, 1, slot)];

    if (auto preset = audioProcessor.getSlotPreset (slot); preset.name == name && ! preset.file.empty())
        return preset.file;

    if (! presetListLoaded)
        refreshPresetList();

    return presetFileForId (name);
}

void BrasswickZRXAudioProcessorEditor::loadPresetByName (const juce::String& name, const std::filesystem::path& chosenFile)
{
    if (presetManager == nullptr)
        return;

    if (! presetListLoaded)
        refreshPresetList();

    // A listed id is taken as it stands: trimmed, "User/Keys " would be "User/Keys".
    auto id = presetListFiles.count (name) > 0 || ! chosenFile.empty() ? name : name.trim();

    if (id.isEmpty())
        id = findDefaultPresetId (presetList);

    const auto active = audioProcessor.getActiveSlot();
    auto file = chosenFile.empty() ? presetFileForId (id) : chosenFile;
    const juce::ScopeGuard rememberPosition { [this, active, &id, &file]
                                              { presetListPositions[active] = { slotPresetNames[active], id, file }; } };

    // An id no list shows is looked up as ids always were, unless white space at an
    // end tells it from the namesake that lookup would find.
    if (file.empty() && presetListFiles.count (id) == 0 && id == id.trim())
        file = PresetPaths::filesystemPathOf (presetManager->resolvePresetFile (id));

    // Only the default preset stands in for another default; a preset the user
    // chose that has gone is reported, not replaced by a sound they did not choose.
    if (isDefaultPresetId (id))
    {
        for (const juce::String fallback : { "Factory/Default", "Default" })
        {
            if (PresetPaths::isRegularFile (file) || id.equalsIgnoreCase (fallback))
                continue;

            if (const auto fallbackFile = presetManager->resolvePresetFile (fallback); fallbackFile.existsAsFile())
            {
                id = fallback;
                file = PresetPaths::filesystemPathOf (fallbackFile);
            }
        }
    }

    if (presetMenuCallout != nullptr)
        closePresetMenu();

    if (! PresetPaths::isRegularFile (file))
    {
        reportPresetNotLoaded (id, "could not be found");
        return;
    }

    auto* bypass = audioProcessor.parameters.getParameter (ParameterIds::bypassOn);
    const auto wasBypassed = bypass != nullptr && bypass->getValue() > 0.5f;

    suppressParameterTracking (80);

    // A file the store refuses changes nothing, so the slot keeps its name, its
    // baseline and its dirty mark: naming it after the file would claim a sound it
    // does not hold, and a later save would replace that file with it.
    if (! presetManager->loadPresetFile (file))
    {
        reportPresetNotLoaded (id, "could not be read");
        return;
    }

    // The slot may store the id in another form; the display shows what it stores.
    audioProcessor.setSlotPreset (active, id, file);
    slotPresetNames[active] = audioProcessor.getSlotPresetName (active);

    // A preset never changes the bypass.
    if (bypass != nullptr && (bypass->getValue() > 0.5f) != wasBypassed)
        bypass->setValueNotifyingHost (wasBypassed ? 1.0f : 0.0f);

    flashPresetDisplay();
    recaptureSlotBaseline (active);
    updateClipModeButton();
    updateStateButtonTexts();
    updatePresetDisplay();
}

void BrasswickZRXAudioProcessorEditor::reportPresetNotLoaded (const juce::String& id, const juce::String& reason)
{
    showPresetMessage ("Load Preset", id.quoted() + " " + reason + ". Nothing was loaded.");
}
