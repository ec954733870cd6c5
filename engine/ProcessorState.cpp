// The state the host saves with a project: both comparison slots with their
// names, flags and baselines, the active slot, the shortcut switch and the bypass.

#include "BrasswickZRXAudioProcessor.h"

#include "ParameterLayout.h"
#include "engine/state/SavedState.h"

namespace
{
// Used when the saved ui element has no preset name for a slot.
constexpr const char* defaultPresetName = "Factory/Default";
// Index 0 is slot A and index 1 is slot B throughout; every array here must keep that order.
constexpr std::array<const char*, 2> slotTags { SavedState::slotATag, SavedState::slotBTag };
constexpr std::array<const char*, 2> presetAttributes { "presetA", "presetB" };
constexpr std::array<const char*, 2> dirtyAttributes { "dirtyA", "dirtyB" };
constexpr std::array<const char*, 2> hasBaselineAttributes { "hasBaselineA", "hasBaselineB" };
constexpr std::array<const char*, 2> baselineAttributes { "baselineA01", "baselineB01" };

// Any slot index other than 0 maps to B.
juce::MemoryBlock& blobOf (BrasswickZRXAudioProcessor& processor, size_t slot) noexcept
{
    return slot == 0 ? processor.slotStateA : processor.slotStateB;
}

const char* flagText (bool on)
{
    return on ? "1" : "0";
}
} // namespace

void BrasswickZRXAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    try
    {
        // A null entry saves the bypass as off.
        const auto* bypass = rawParamValues[rawBypassOn];

        juce::XmlElement state (SavedState::rootTag);
        state.setAttribute ("isStateA", flagText (isStateA));
        state.setAttribute ("uiShortcutsEnabled", flagText (uiShortcutsEnabled));
        // Any raw value above 0.5 counts as on.
        state.setAttribute ("globalBypassOn", flagText (bypass != nullptr && bypass->load() > 0.5f));

        std::array<juce::MemoryBlock, 2> blobs;

        {
            // The active slot's blob is refreshed from the live parameters and both blobs are
            // copied out under the lock, so the Base64 encoding below runs without holding the
            // spin lock.
            const juce::SpinLock::ScopedLockType lock (slotStateLock);
            storeCurrentStateInSlot (blobOf (*this, (size_t) getActiveSlot()));
            blobs = { slotStateA, slotStateB };
        }

        for (size_t slot = 0; slot < 2; ++slot)
            state.createNewChildElement (slotTags[slot])->addTextElement (blobs[slot].toBase64Encoding());

        state.setAttribute ("pluginVersion", SavedState::pluginVersion);

        auto* ui = state.createNewChildElement (SavedState::uiTag);

        for (size_t slot = 0; slot < 2; ++slot)
            ui->setAttribute (presetAttributes[slot], getSlotPresetName ((int) slot));

        for (size_t slot = 0; slot < 2; ++slot)
            ui->setAttribute (dirtyAttributes[slot], flagText (slotDirty[slot]));

        for (size_t slot = 0; slot < 2; ++slot)
            ui->setAttribute (hasBaselineAttributes[slot], flagText (slotHasBaseline[slot]));

        for (size_t slot = 0; slot < 2; ++slot)
            ui->setAttribute (baselineAttributes[slot], formatBaselineList ((int) slot));

        // The state is written into a local block and then swapped in, so destData is left
        // unchanged if any step throws and the empty catch returns.
        juce::MemoryBlock written;
        copyXmlToBinary (state, written);
        destData.swapWith (written);
    }
    catch (...)
    {
    }
}

// The bytes come from a project file: a document that cannot be read, or whose
// root is not ours, changes nothing; a part that cannot be read keeps what it held.
void BrasswickZRXAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    try
    {
        if (sizeInBytes <= 0)
            return;

        // Reading is capped at maxStateBytes; a null result covers data that cannot be read.
        const auto state = SavedState::readXmlFromBinary (data, (size_t) sizeInBytes, SavedState::maxStateBytes);

        if (state == nullptr || ! state->hasTagName (SavedState::rootTag))
            return;

        // The slot blobs are restored before isStateA is read, so the blob applied below is the
        // one just loaded for the active slot.
        restoreSlotBlobs (*state);

        // Attributes missing from a saved state fall back to these defaults: shortcuts on and
        // bypass off.
        uiShortcutsEnabled = SavedState::readLeadingIntegerIsNonZero (*state, "uiShortcutsEnabled", true);
        const auto globalBypassOn = SavedState::readLeadingIntegerIsNonZero (*state, "globalBypassOn", false);

        // Without a ui element, the preset names, flags and baselines keep what they held.
        if (auto* ui = state->getChildByName (SavedState::uiTag))
            restoreSlotInfo (*ui);

        isStateA = SavedState::readLeadingBool (*state, "isStateA", true);
        const auto active = getActiveSlot();

        juce::MemoryBlock activeBlob;

        {
            const juce::SpinLock::ScopedLockType lock (slotStateLock);
            SavedState::copyBlock (blobOf (*this, (size_t) active), activeBlob);
        }

        // An empty active blob leaves the current parameter values as they are.
        if (! activeBlob.isEmpty())
            applyStateBlob (activeBlob);

        // The baseline is made sure of before updateSlotDirtyState compares the slot against it.
        ensureSlotBaseline (active);
        clearParameterTrackingSuppression();
        updateSlotDirtyState (active);

        applySavedGlobalBypass (globalBypassOn);
        stateInitialised = true;
        // The count rises on success and in the catch block alike, and both paths request a UI
        // update.
        ++stateRestoreCount;
        requestUIUpdate();
    }
    catch (...)
    {
        clearParameterTrackingSuppression();
        ++stateRestoreCount;
        requestUIUpdate();
    }
}

// Each slot text is decoded and normalised outside the lock; a text that cannot
// be decoded keeps the blob the slot held.
void BrasswickZRXAudioProcessor::restoreSlotBlobs (const juce::XmlElement& state)
{
    for (size_t slot = 0; slot < 2; ++slot)
    {
        // The blob starts as a copy of what the slot holds, so a missing child element also keeps
        // it.
        juce::MemoryBlock blob;

        {
            const juce::SpinLock::ScopedLockType lock (slotStateLock);
            SavedState::copyBlock (blobOf (*this, slot), blob);
        }

        if (auto* child = state.getChildByName (slotTags[slot]))
            SavedState::decodeBase64Block (child->getAllSubText(), blob, SavedState::maxSlotBytes);

        // Normalisation runs against the current parameters whether the blob was decoded or kept.
        SavedState::normaliseSlotState (blob, parameters);

        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        // Under the lock there is only a swap, so the lock is held for a pointer exchange.
        blobOf (*this, slot).swapWith (blob);
    }
}

void BrasswickZRXAudioProcessor::restoreSlotInfo (const juce::XmlElement& ui)
{
    for (size_t slot = 0; slot < 2; ++slot)
        setSlotPresetName ((int) slot, ui.getStringAttribute (presetAttributes[slot], defaultPresetName));

    for (size_t slot = 0; slot < 2; ++slot)
    {
        // Missing flags read as false.
        slotDirty[slot] = SavedState::readLeadingIntegerIsNonZero (ui, dirtyAttributes[slot], false);
        slotHasBaseline[slot] = SavedState::readLeadingIntegerIsNonZero (ui, hasBaselineAttributes[slot], false);
    }

    for (size_t slot = 0; slot < 2; ++slot)
        parseBaselineList ((int) slot, ui.getStringAttribute (baselineAttributes[slot]));
}

// The slots never carry the bypass, so the saved one is set after the slot.
void BrasswickZRXAudioProcessor::applySavedGlobalBypass (bool on)
{
    if (auto* bypass = parameters.getParameter (ParameterIds::bypassOn))
    {
        const auto target = on ? 1.0f : 0.0f;

        // The value is set only when it differs, so restoring an unchanged bypass sends no host
        // notification.
        if (! juce::exactlyEqual (bypass->getValue(), target))
            bypass->setValueNotifyingHost (target);
    }
}

juce::String BrasswickZRXAudioProcessor::formatBaselineList (int slot) const
{
    // The slot is clamped to 0..1, so -3 reads slot A and 5 reads slot B rather than reading past
    // the array.
    const auto& stored = slotBaseline[(size_t) juce::jlimit (0, 1, slot)];
    SavedState::BaselineValues values {};

    // The loop runs over values.size(), so stored must hold at least that many entries.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = stored[i];

    return SavedState::formatBaselineList (values);
}

void BrasswickZRXAudioProcessor::parseBaselineList (int slot, const juce::String& text)
{
    auto& stored = slotBaseline[(size_t) juce::jlimit (0, 1, slot)];
    const auto values = SavedState::parseBaselineList (text);

    // One entry of stored is written for each value parseBaselineList returns; the slot is clamped
    // as in formatBaselineList.
    for (size_t i = 0; i < values.size(); ++i)
        stored[i] = values[i];
}
