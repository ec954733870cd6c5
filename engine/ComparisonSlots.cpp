// The processor's A/B comparison slots and their dirty tracking.

#include "BrasswickZRXAudioProcessor.h"

#include "MillisecondClock.h"
#include "ParameterLayout.h"
#include "engine/state/ParameterTrees.h"
#include "engine/state/SavedState.h"
#include "engine/state/SlotComparison.h"
#include "presets/PresetPaths.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr juce::uint32 trackingWindowMs = 200;
constexpr int maxDirtyRefreshAttempts = 16;
constexpr const char* defaultPresetName = "Factory/Default";

int clampSlot (int slot) noexcept
{
    return juce::jlimit (0, 1, slot);
}

juce::MemoryBlock& blobOf (BrasswickZRXAudioProcessor& processor, int slot) noexcept
{
    return slot == 0 ? processor.slotStateA : processor.slotStateB;
}

} // namespace

int BrasswickZRXAudioProcessor::getActiveSlot() const noexcept
{
    return isStateA.load (std::memory_order_relaxed) ? 0 : 1;
}

juce::String BrasswickZRXAudioProcessor::getSlotPresetName (int slot)
{
    const juce::ScopedLock lock (presetNameLock);
    return slotPresetName[(size_t) clampSlot (slot)];
}

void BrasswickZRXAudioProcessor::setSlotPresetName (int slot, const juce::String& name)
{
    setSlotPreset (slot, name, {});
}

BrasswickZRXAudioProcessor::SlotPreset BrasswickZRXAudioProcessor::getSlotPreset (int slot)
{
    const juce::ScopedLock lock (presetNameLock);
    return { slotPresetName[(size_t) clampSlot (slot)], slotPresetFile[(size_t) clampSlot (slot)] };
}

// Every name a slot holds goes into the saved state, which must read back.
void BrasswickZRXAudioProcessor::setSlotPreset (int slot, const juce::String& name, const std::filesystem::path& file)
{
    const auto storable = SavedState::storablePresetName (name);
    const juce::ScopedLock lock (presetNameLock);
    slotPresetName[(size_t) clampSlot (slot)] = storable;
    slotPresetFile[(size_t) clampSlot (slot)] = file;
}

void BrasswickZRXAudioProcessor::switchToSlotA()
{
    switchToSlot (0);
}

void BrasswickZRXAudioProcessor::switchToSlotB()
{
    switchToSlot (1);
}

void BrasswickZRXAudioProcessor::switchToSlot (int target)
{
    const auto leaving = getActiveSlot();

    if (leaving == target)
        return;

    try
    {
        suppressParameterTracking();

        {
            const juce::SpinLock::ScopedLockType lock (slotStateLock);
            storeCurrentStateInSlot (blobOf (*this, leaving));
        }

        juce::MemoryBlock incoming;

        {
            const juce::SpinLock::ScopedLockType lock (slotStateLock);
            SavedState::copyBlock (blobOf (*this, target), incoming);
        }

        // An empty or unreadable slot applies nothing: the live values become its state.
        applyParameterTree (SavedState::readSlotTree (incoming));

        isStateA = target == 0;
        ensureSlotBaseline (target);
    }
    catch (...)
    {
    }

    // The window closes before the recompute, so that a host move during the
    // switch's last steps is not lost.
    clearParameterTrackingSuppression();
    updateSlotDirtyState (target);
    requestUIUpdate();
}

bool BrasswickZRXAudioProcessor::copySlot (int from, int to)
{
    from = clampSlot (from);
    to = clampSlot (to);

    if (from == to)
        return true;

    try
    {
        juce::MemoryBlock blob;

        if (! getSlotState (from, blob))
            return false;

        std::vector<float> baseline;
        getSlotBaseline (from, baseline);

        if (! setSlotState (to, blob))
            return false;

        const auto preset = getSlotPreset (from);
        setSlotInfo (to, preset.name, preset.file, slotDirty[(size_t) from], slotHasBaseline[(size_t) from], baseline);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool BrasswickZRXAudioProcessor::resetSlotToDefaults (int slot)
{
    slot = clampSlot (slot);

    try
    {
        auto tree = parameters.copyState();
        ParameterTrees::resetTreeToDefaults (tree, parameters);
        ParameterTrees::stripSlotExclusions (tree, parameters);

        juce::MemoryBlock blob;

        if (! ParameterTrees::treeToBinary (tree, blob) || ! setSlotState (slot, blob))
            return false;

        if (slot == getActiveSlot())
            captureSlotBaseline (slot);
        else
            slotHasBaseline[(size_t) slot] = false;

        setSlotPresetName (slot, defaultPresetName);
        slotDirty[(size_t) slot] = false;
        requestUIUpdate();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool BrasswickZRXAudioProcessor::getSlotState (int slot, juce::MemoryBlock& out)
{
    slot = clampSlot (slot);

    try
    {
        if (slot == getActiveSlot())
        {
            storeCurrentStateInSlot (out);
        }
        else
        {
            const juce::SpinLock::ScopedLockType lock (slotStateLock);
            SavedState::copyBlock (blobOf (*this, slot), out);
        }

        return isValidStateBlob (out);
    }
    catch (...)
    {
        return false;
    }
}

bool BrasswickZRXAudioProcessor::setSlotState (int slot, const juce::MemoryBlock& blob)
{
    slot = clampSlot (slot);

    try
    {
        if (! isValidStateBlob (blob))
            return false;

        auto tree = SavedState::readSlotTree (blob);
        ParameterTrees::stripSlotExclusions (tree, parameters);

        juce::MemoryBlock stripped;

        if (! ParameterTrees::treeToBinary (tree, stripped))
            return false;

        {
            const juce::SpinLock::ScopedLockType lock (slotStateLock);
            SavedState::copyBlock (stripped, blobOf (*this, slot));
        }

        return slot != getActiveSlot() || applyStateBlob (stripped);
    }
    catch (...)
    {
        return false;
    }
}

// The file the slot had stays its preset while it is there; a name alone names
// the file the preset list shows under it. A name that two files answer names
// neither, yet it is still the slot's preset: another's would claim a sound the
// slot does not hold.
BrasswickZRXAudioProcessor::SlotPreset BrasswickZRXAudioProcessor::existingPresetOrDefault (const juce::String& presetName,
                                                                                            const std::filesystem::path& presetFile) const
{
    if (presetManager == nullptr)
        return { presetName.trim().isEmpty() ? juce::String (defaultPresetName) : presetName.trim(), presetFile };

    if (PresetPaths::isRegularFile (presetFile))
        return { presetName, presetFile };

    const auto trimmed = presetManager->trimPresetName (presetName);
    const auto name = trimmed.isEmpty() ? juce::String (defaultPresetName) : trimmed;

    if (const auto named = presetManager->lookUpPreset (name); named.file.has_value() || named.isShared)
        return { name, named.file.value_or (std::filesystem::path()) };

    if (presetManager->resolvePresetFile (name).existsAsFile())
        return { name, {} };

    // A name from another machine or a deleted preset must not label the slot.
    if (const auto file = presetManager->findPresetFile (defaultPresetName))
        return { defaultPresetName, *file };

    return { "Default", {} };
}

void BrasswickZRXAudioProcessor::setSlotInfo (int slot,
                                              const juce::String& presetName,
                                              bool dirty,
                                              bool hasBaseline,
                                              const std::vector<float>& baseline)
{
    setSlotInfo (slot, presetName, {}, dirty, hasBaseline, baseline);
}

void BrasswickZRXAudioProcessor::setSlotInfo (int slot,
                                              const juce::String& presetName,
                                              const std::filesystem::path& presetFile,
                                              bool dirty,
                                              bool hasBaseline,
                                              const std::vector<float>& baseline)
{
    const auto index = (size_t) clampSlot (slot);

    try
    {
        const auto preset = existingPresetOrDefault (presetName, presetFile);
        setSlotPreset ((int) index, preset.name, preset.file);
    }
    catch (...)
    {
    }

    slotDirty[index] = dirty;
    slotHasBaseline[index] = hasBaseline;

    for (size_t i = 0; i < (size_t) numTrackedParams; ++i)
    {
        const auto value = i < baseline.size() ? baseline[i] : 0.0f;
        slotBaseline[index][i] = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    }

    // The live values are the active slot's state now; without a baseline of their
    // own they take one as a reset takes it, or no later change would mark the slot.
    if (! hasBaseline && (int) index == getActiveSlot())
        captureSlotBaseline ((int) index);

    requestUIUpdate();
}

void BrasswickZRXAudioProcessor::getSlotBaseline (int slot, std::vector<float>& out) const
{
    const auto index = (size_t) clampSlot (slot);

    try
    {
        out.resize ((size_t) numTrackedParams);
    }
    catch (...)
    {
        out.clear();
    }

    for (size_t i = 0; i < out.size(); ++i)
        out[i] = slotBaseline[index][i];
}

bool BrasswickZRXAudioProcessor::isValidStateBlob (const juce::MemoryBlock& blob) const
{
    try
    {
        const auto tree = SavedState::readSlotTree (blob);
        return tree.isValid() && tree.getType() == parameters.state.getType();
    }
    catch (...)
    {
        return false;
    }
}

void BrasswickZRXAudioProcessor::storeCurrentStateInSlot (juce::MemoryBlock& out)
{
    try
    {
        auto tree = parameters.copyState();
        ParameterTrees::stripSlotExclusions (tree, parameters);

        juce::MemoryBlock written;
        ParameterTrees::treeToBinary (tree, written);
        out.swapWith (written);
    }
    catch (...)
    {
    }
}

bool BrasswickZRXAudioProcessor::applyStateBlob (const juce::MemoryBlock& blob)
{
    try
    {
        return applyParameterTree (SavedState::readSlotTree (blob));
    }
    catch (...)
    {
        return false;
    }
}

// Only trees of the parameter store's own type are applied: a foreign root would
// otherwise become the live tree's type and travel into every later state.
bool BrasswickZRXAudioProcessor::applyParameterTree (juce::ValueTree tree)
{
    if (! tree.isValid() || tree.getType() != parameters.state.getType())
        return false;

    SavedState::migrateFilterOffSentinels (tree);
    ParameterTrees::stripSlotExclusions (tree, parameters);
    ParameterTrees::holdValuesInRange (tree, parameters);

    const auto current = parameters.copyState();
    ParameterTrees::carryOverParam (current, tree, ParameterIds::bypassOn);

    // A parameter the tree does not name has its default in it now (a value that
    // is no finite number was dropped when the tree was read), so one tree always
    // gives one sound and one state, whatever the instance held before.
    parameters.replaceState (tree);
    moveSwitchesToTheirSteps();
    requestUIUpdate();
    return true;
}

// The store leaves a parameter whose plain value the tree repeats as it is, so a
// switch or choice that the host left between its steps would stay there, unlike the
// value the slot holds: the host is shown that value.
void BrasswickZRXAudioProcessor::moveSwitchesToTheirSteps()
{
    for (auto* parameter : trackedParams)
    {
        if (parameter == nullptr || ! parameter->isDiscrete())
            continue;

        const auto held = SlotComparison::heldNormalisedValue (*parameter, parameter->getValue());

        if (! juce::exactlyEqual (parameter->getValue(), held))
            parameter->setValueNotifyingHost (held);
    }
}

//==============================================================================
void BrasswickZRXAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    if (std::find (trackedParamIds.begin(), trackedParamIds.end(), parameterID) == trackedParamIds.end())
        return;

    trackedChangeCount.fetch_add (1);

    for (auto attempt = 0; attempt < maxDirtyRefreshAttempts && ! isParameterTrackingSuppressed(); ++attempt)
        if (refreshDirtyFlag (getActiveSlot(), true))
            return;
}

void BrasswickZRXAudioProcessor::updateSlotDirtyState (int slot)
{
    for (auto attempt = 0; attempt < maxDirtyRefreshAttempts; ++attempt)
        if (refreshDirtyFlag (clampSlot (slot), false))
            return;
}

// Runs on whichever thread moved a parameter, the audio thread under automation
// included, so it compares texts on the stack and never allocates. Host automation
// and the message thread may refresh at once: a refresh that saw a tracked
// parameter move while it compared reports false, and its caller compares again,
// so the last refresh always sees the last move.
bool BrasswickZRXAudioProcessor::refreshDirtyFlag (int slot, bool skipInsideTrackingWindow)
{
    const auto changesBefore = trackedChangeCount.load();
    const auto index = (size_t) slot;

    if (! slotHasBaseline[index])
    {
        slotDirty[index] = false;
        return true;
    }

    auto dirty = false;

    for (size_t i = 0; i < trackedParams.size() && ! dirty; ++i)
    {
        const auto* parameter = trackedParams[i];

        if (parameter == nullptr)
            continue;

        const auto rule = SlotComparison::ruleFor (trackedParamIds[i]);
        const auto live = SlotComparison::snapNormalisedForCompare (*parameter, rule, parameter->getValue());
        const auto base = SlotComparison::snapNormalisedForCompare (*parameter, rule, slotBaseline[index][i]);
        dirty = ! SlotComparison::sameComparedValue (*parameter, rule, live, base);
    }

    // A switch or state load that began meanwhile may have changed the active
    // slot; it recomputes the flag itself when it is done.
    if (skipInsideTrackingWindow && isParameterTrackingSuppressed())
        return true;

    if (slotDirty[index].exchange (dirty) != dirty)
        requestUIUpdate();

    return trackedChangeCount.load() == changesBefore;
}

void BrasswickZRXAudioProcessor::captureSlotBaseline (int slot)
{
    const auto index = (size_t) clampSlot (slot);

    suppressParameterTracking();

    // What the slot holds: a switch or choice at its step.
    for (size_t i = 0; i < trackedParams.size(); ++i)
        slotBaseline[index][i] = trackedParams[i] != nullptr ? juce::jlimit (0.0f, 1.0f, SlotComparison::heldNormalisedValue (*trackedParams[i], trackedParams[i]->getValue())) : 0.0f;

    slotHasBaseline[index] = true;
    slotDirty[index] = false;

    clearParameterTrackingSuppression();

    // A host move between reading the values and closing the window still counts.
    updateSlotDirtyState (slot);
}

void BrasswickZRXAudioProcessor::ensureSlotBaseline (int slot)
{
    if (! slotHasBaseline[(size_t) clampSlot (slot)])
        captureSlotBaseline (slot);
}

void BrasswickZRXAudioProcessor::suppressParameterTracking()
{
    const auto until = MillisecondClock::now() + trackingWindowMs;
    auto current = trackingSuppressedUntilMs.load();

    while (current < until && ! trackingSuppressedUntilMs.compare_exchange_weak (current, until))
    {
    }
}

void BrasswickZRXAudioProcessor::clearParameterTrackingSuppression()
{
    trackingSuppressedUntilMs = 0;
}

bool BrasswickZRXAudioProcessor::isParameterTrackingSuppressed() const
{
    return MillisecondClock::now() < trackingSuppressedUntilMs.load();
}
