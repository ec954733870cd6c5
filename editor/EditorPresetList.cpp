#include "BrasswickZRXAudioProcessorEditor.h"

#include <unordered_set>

void BrasswickZRXAudioProcessorEditor::refreshPresetList()
{
    if (presetManager == nullptr)
        return;

    presetList.clear();

    std::vector<juce::String> ids;
    const auto root = getPresetRootFolder (presetManager);
    scanPresetFolder (root, root, ids);

    for (const auto& legacyFolder : presetManager->findLegacyPresetFolders())
        scanPresetFolder (legacyFolder, legacyFolder, ids);

    std::unordered_set<juce::String> seen;

    for (const auto& id : ids)
        if (seen.insert (id).second)
            presetList.push_back ({ id, id, isFactoryPresetName (id) });

    sortPresetEntriesById (presetList.begin(), presetList.end());
    presetListLoaded = true;
}

PresetGroups BrasswickZRXAudioProcessorEditor::groupPresetList() const
{
    // Not built yet: the menu's categories.
    return {};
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

    if (! audioProcessor.slotHasBaseline[(size_t) slot].load())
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

void BrasswickZRXAudioProcessorEditor::loadPresetByName (const juce::String&)
{
    // Not built yet: every preset choice loads through here.
}
