#include "BrasswickZRXAudioProcessorEditor.h"

#include "editor/StateClipboard.h"
#include "editor/dialogs/KyvStateMenu.h"

namespace
{
constexpr int stateMenuFadeMs = 150;
constexpr int stateMenuLift = 12;
const juce::String defaultPresetId ("Factory/Default");

int clampSlot (int slot)
{
    return juce::jlimit (0, 1, slot);
}

juce::MemoryBlock copyClipboardState()
{
    auto& clipboard = getStateClipboard();
    const juce::ScopedLock lock (clipboard.lock);
    return clipboard.stateData;
}
} // namespace

void BrasswickZRXAudioProcessorEditor::showStateMenu (int slot, juce::Component& anchorButton)
{
    if (isClosing)
        return;

    const auto s = clampSlot (slot);
    const auto other = 1 - s;

    // A hidden callout still waiting for its deletion is let go as well, so the
    // editor never stays a listener of a menu it no longer names.
    if (stateMenuCallout != nullptr)
        dismissStateMenu();

    if (presetMenuCallout != nullptr)
    {
        closePresetMenu();
        presetMenuCallout = nullptr;
    }

    const auto canPaste = audioProcessor.isValidStateBlob (copyClipboardState());
    const auto title = s == 1 ? juce::String ("Copy B to A") : juce::String ("Copy A to B");

    // The menu can outlive the editor until its callout is deleted.
    const SafeEditor safeThis (this);

    auto onTitle = [safeThis, s, other]
    {
        if (safeThis != nullptr && safeThis->audioProcessor.copySlot (s, other))
        {
            safeThis->refreshSlotMirror (other);
            safeThis->flashSlotButton (other);
        }
    };

    auto onCopy = [safeThis, s]
    {
        if (safeThis != nullptr && safeThis->copySlotStateToClipboard (s))
            safeThis->flashSlotButton (s);
    };

    auto onPaste = [safeThis, s]
    {
        if (safeThis != nullptr && safeThis->pasteStateToSlot (s))
            safeThis->flashSlotButton (s);
    };

    auto onReset = [safeThis, s]
    {
        if (safeThis != nullptr && safeThis->resetSlot (s))
            safeThis->flashSlotButton (s);
    };

    auto onDismiss = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->dismissStateMenu();
    };

    auto menu = std::make_unique<KyvDialog::KyvStateMenu> (title, canPaste, onTitle, onCopy, onPaste, onReset, onDismiss);
    menu->setSize (KyvDialog::KyvStateMenu::menuWidth, KyvDialog::KyvStateMenu::menuHeight);

    const auto area = getLocalArea (&anchorButton, anchorButton.getLocalBounds()).translated (0, -stateMenuLift);
    auto& callout = juce::CallOutBox::launchAsynchronously (std::move (menu), area, this);

    callout.setLookAndFeel (calloutLookAndFeel.get());
    callout.setArrowSize (0.0f);
    callout.addComponentListener (this);
    callout.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&callout, stateMenuFadeMs);

    stateMenuCallout = &callout;
    refreshOverlayOrder();
}

void BrasswickZRXAudioProcessorEditor::dismissStateMenu()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr)
        return;

    if (! messageManager->isThisTheMessageThread())
    {
        if (isClosing)
            return;

        juce::MessageManager::callAsync ([safeThis = SafeEditor (this)]
                                         {
                                             if (safeThis != nullptr)
                                                 safeThis->dismissStateMenu(); });
        return;
    }

    if (auto* callout = stateMenuCallout.getComponent())
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (callout, false);
        callout->removeComponentListener (this);
        callout->setInterceptsMouseClicks (false, false);

        if (isClosing)
        {
            callout->setLookAndFeel (nullptr);
            callout->dismiss();
        }
        else
        {
            // The fade draws a snapshot taken here and hides the callout at once, so
            // the callout lets go of the editor's look-and-feel now: an editor closed
            // during the fade deletes that look-and-feel while the callout lives on.
            // Hidden, the callout leaves its modal state and deletes itself, so the
            // snapshot's fade runs on the editor's own animator, which the editor
            // finishes when it closes; on the shared one nothing would find it.
            panelAnimator.fadeOut (callout, stateMenuFadeMs);
            callout->setLookAndFeel (nullptr);
        }
    }

    stateMenuCallout = nullptr;
}

bool BrasswickZRXAudioProcessorEditor::copySlotStateToClipboard (int slot)
{
    const auto s = clampSlot (slot);
    juce::MemoryBlock blob;

    // Read before the clipboard's lock: it takes the processor's slot and parameter locks.
    if (! audioProcessor.getSlotState (s, blob))
        return false;

    // A name that comes with its file is that file's; alone, it is trimmed as the
    // slots trim names.
    const auto preset = audioProcessor.getSlotPreset (s);
    auto name = preset.name;

    if (preset.file.empty())
        name = presetManager != nullptr ? presetManager->trimPresetName (preset.name) : preset.name.trim();

    auto& clipboard = getStateClipboard();
    const juce::ScopedLock lock (clipboard.lock);

    clipboard.stateData = std::move (blob);
    clipboard.presetName = name.isEmpty() ? defaultPresetId : name;
    clipboard.presetFile = preset.file;
    clipboard.dirty = audioProcessor.slotDirty[(size_t) s].load();
    clipboard.hasBaseline = audioProcessor.slotHasBaseline[(size_t) s].load();
    audioProcessor.getSlotBaseline (s, clipboard.baseline);
    return true;
}

bool BrasswickZRXAudioProcessorEditor::pasteStateToSlot (int slot)
{
    const auto s = clampSlot (slot);
    juce::MemoryBlock data;
    juce::String name;
    std::filesystem::path file;
    bool dirty = false, hasBaseline = false;
    std::vector<float> baseline;

    {
        auto& clipboard = getStateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        data = clipboard.stateData;
        name = clipboard.presetName;
        file = clipboard.presetFile;
        dirty = clipboard.dirty;
        hasBaseline = clipboard.hasBaseline;
        baseline = clipboard.baseline;
    }

    // The slot operations take the processor's locks, so they run after the clipboard's is released.
    if (! audioProcessor.isValidStateBlob (data) || ! audioProcessor.setSlotState (s, data))
        return false;

    audioProcessor.setSlotInfo (s, name.isEmpty() ? defaultPresetId : name, file, dirty, hasBaseline, baseline);
    refreshSlotMirror (s);
    return true;
}

bool BrasswickZRXAudioProcessorEditor::resetSlot (int slot)
{
    const auto s = clampSlot (slot);

    if (! audioProcessor.resetSlotToDefaults (s))
        return false;

    refreshSlotMirror (s);
    return true;
}

void BrasswickZRXAudioProcessorEditor::refreshSlotMirror (int slot)
{
    const auto s = clampSlot (slot);

    slotPresetNames[s] = audioProcessor.getSlotPresetName (s);
    slotDirtyMirror[s] = audioProcessor.slotDirty[(size_t) s].load();
    slotHasBaselineMirror[s] = audioProcessor.slotHasBaseline[(size_t) s].load();

    for (size_t i = 0; i < (size_t) BrasswickZRXAudioProcessor::numTrackedParams; ++i)
        slotBaselines[s][i] = audioProcessor.slotBaseline[(size_t) s][i].load();

    updatePresetDisplay();
}
