#include "BrasswickZRXAudioProcessorEditor.h"

#include "editor/ChoiceParameters.h"
#include "engine/MillisecondClock.h"
#include "engine/ParameterLayout.h"

#include <algorithm>

namespace
{
using Editor = BrasswickZRXAudioProcessorEditor;

constexpr int slotSwitchTrackingPauseMs = 60;
constexpr float clickFlashAlpha = 0.4f;

// Shorter than the key repeat of the common systems, longer than it takes to
// hand over the presses that waited while a step ran.
constexpr juce::uint32 queuedStepKeyGapMs = 10;

int activeSlotOf (const BrasswickZRXAudioProcessor& processor)
{
    return processor.isStateA.load() ? 0 : 1;
}

// The switch moves parameters itself; the tracking pause keeps those moves from
// marking the slot as changed.
void selectSlot (Editor& editor, int slot)
{
    editor.suppressParameterTracking (slotSwitchTrackingPauseMs);

    if (slot == 0)
        editor.audioProcessor.switchToSlotA();
    else
        editor.audioProcessor.switchToSlotB();

    editor.slotAButton.setActive (slot == 0);
    editor.slotBButton.setActive (slot != 0);
    editor.initialiseSlotMirror (activeSlotOf (editor.audioProcessor));
    editor.updatePresetDisplay();
}

// The index of the entry listed from file, else of the one listed under id, or
// -1. The very id comes first: names that differ only in letter case or in white
// space at an end are two presets where the file system tells them apart.
int findListedPreset (const std::vector<PresetEntry>& list, const juce::String& id, const std::filesystem::path& file)
{
    auto found = std::find_if (list.begin(), list.end(), [&file] (const PresetEntry& entry)
                               { return ! file.empty() && entry.file.native() == file.native(); });

    if (found == list.end())
        found = std::find_if (list.begin(), list.end(), [&id] (const PresetEntry& entry)
                              { return entry.id == id; });

    if (found == list.end())
        found = std::find_if (list.begin(), list.end(), [trimmed = id.trim()] (const PresetEntry& entry)
                              { return entry.id.equalsIgnoreCase (trimmed); });

    return found == list.end() ? -1 : (int) std::distance (list.begin(), found);
}

// Steps through the preset list, wrapping at both ends, from where this slot last
// stepped or picked while it still has the name it had then (a preset that could
// not be read leaves the name as it was), else from the slot's preset; a preset
// missing from the list counts as standing before the first one. The list is read
// from the folders anew, as another instance or a file manager may have changed them.
void stepPreset (Editor& editor, int step)
{
    editor.refreshPresetList();

    const auto& list = editor.presetList;

    if (editor.presetManager == nullptr || list.empty())
        return;

    const auto active = activeSlotOf (editor.audioProcessor);
    const auto& current = editor.slotPresetNames[active];
    const auto& position = editor.presetListPositions[active];
    auto index = position.slotName == current ? findListedPreset (list, position.id, position.file) : -1;

    if (index < 0)
        index = current.trim().isEmpty() ? 0 : juce::jmax (0, findListedPreset (list, current, editor.slotPresetFile (active)));

    const auto count = (int) list.size();
    const auto& next = list[(size_t) ((count + step + index) % count)];
    editor.loadPresetByName (next.id, next.file.path());
    editor.presetStepKeysQueuedUntilMs = MillisecondClock::now() + queuedStepKeyGapMs;
}

bool isPresetStepCommand (int command)
{
    return command == nextPresetCommand || command == previousPresetCommand;
}

// The repeats of a held arrow that came in while a step ran are handed over all
// at once when it ends. Each that comes within the gap of the step, or of the one
// before, is taken and dropped, so the steps stop with the key instead of running
// on through the queue.
bool dropsQueuedStepKey (Editor& editor, int command)
{
    const auto now = MillisecondClock::now();

    if (! isPresetStepCommand (command) || now >= editor.presetStepKeysQueuedUntilMs)
        return false;

    editor.presetStepKeysQueuedUntilMs = now + queuedStepKeyGapMs;
    return true;
}

// Flips an on/off parameter inside one gesture, so a host records one edit.
void flipParameter (juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* parameter = state.getParameter (id);

    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);
    parameter->endChangeGesture();
}

void flipSetting (std::atomic<bool>& setting)
{
    setting = ! setting.load();
}

// The shortcut a key stands for, or 0 when it stands for none.
int commandForKey (const juce::KeyPress& key)
{
    switch (juce::CharacterFunctions::toLowerCase (key.getTextCharacter()))
    {
        case 'i':
            return toggleExtrasPanelCommand;
        case 'a':
            return switchSlotCommand;
        case 'b':
            return toggleBypassCommand;
        case 'c':
            return copySlotToOtherCommand;
        case 'm':
            return toggleTrafoCommand;
        case 'p':
            return togglePresetMenuCommand;
        default:
            break;
    }

    if (! key.getModifiers().isShiftDown())
        return 0;

    if (key.getKeyCode() == juce::KeyPress::rightKey)
        return nextPresetCommand;

    if (key.getKeyCode() == juce::KeyPress::leftKey)
        return previousPresetCommand;

    return 0;
}

// Keys typed while a dialog is open belong to the dialog: a shortcut acting behind
// it would change the very preset or slot the dialog is about.
bool isDialogOpen (const Editor& editor)
{
    return editor.openDialogCount.load() > 0;
}

bool isShown (const juce::Component::SafePointer<juce::CallOutBox>& callout)
{
    return callout != nullptr && callout->isVisible();
}

// An open menu holds the keys as a dialog does, for it shows the slot and preset
// it was opened for. Escape reaches the menu itself.
bool isMenuOpen (const Editor& editor)
{
    return isShown (editor.presetMenuCallout) || isShown (editor.stateMenuCallout);
}

// The one shortcut a menu lets through: P closes the preset menu, as it opened it.
bool closesThePresetMenu (const Editor& editor, int command)
{
    return command == togglePresetMenuCommand && isShown (editor.presetMenuCallout);
}
} // namespace

const juce::URL& BrasswickZRXAudioProcessorEditor::manualUrl()
{
    static const juce::URL url ("https://kyvdsp.example/zrx/manual");
    return url;
}

const juce::URL& BrasswickZRXAudioProcessorEditor::websiteUrl()
{
    static const juce::URL url ("https://kyvdsp.example");
    return url;
}

void BrasswickZRXAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button != &presetDisplayButton && dynamic_cast<BarButton*> (button) != nullptr)
        flashButton (*button, clickFlashAlpha);

    // The extras toggle, bypass, trafo and tone buttons act through their onClick
    // and their parameter attachments: the flash is all they need here.
    if (button == &slotAButton)
        selectSlot (*this, 0);
    else if (button == &slotBButton)
        selectSlot (*this, 1);
    else if (button == &prevPresetButton)
        stepPreset (*this, -1);
    else if (button == &nextPresetButton)
        stepPreset (*this, 1);
    else if (button == &presetDisplayButton)
        togglePresetMenu();
    else if (button == &manualButton)
        openLink (manualUrl());
    else if (button == &websiteButton)
        openLink (websiteUrl());
    else if (button == &shortcutsButton)
    {
        flipSetting (audioProcessor.uiShortcutsEnabled);
        updateShortcutsButton();
    }
    else if (button == &clipModeButton)
    {
        cycleChoiceParameter (audioProcessor.parameters, ParameterIds::clipMode);
        updateClipModeButton();
    }
    else if (button == &v3Button)
    {
        flipSetting (audioProcessor.v3Enabled);
        updateStateButtonTexts();
    }
    else if (button == &tanh27Button)
    {
        flipSetting (audioProcessor.tanh27Enabled);
        updateStateButtonTexts();
    }
}

void BrasswickZRXAudioProcessorEditor::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case toggleExtrasPanelCommand:
            // Sent as a click: the button flashes and its onClick shows or hides the panel.
            extrasToggleButton.setToggleState (! extrasToggleButton.getToggleState(), juce::sendNotificationSync);
            break;

        case switchSlotCommand:
            selectSlot (*this, 1 - activeSlotOf (audioProcessor));
            break;

        case toggleBypassCommand:
            flipParameter (audioProcessor.parameters, ParameterIds::bypassOn);
            break;

        case copySlotToOtherCommand:
        {
            const auto from = activeSlotOf (audioProcessor);
            const auto to = 1 - from;

            if (audioProcessor.copySlot (from, to))
            {
                refreshSlotMirror (to);
                flashSlotButton (to);
            }

            break;
        }

        case toggleTrafoCommand:
            flipParameter (audioProcessor.parameters, ParameterIds::trafoOn);
            break;

        case togglePresetMenuCommand:
            togglePresetMenu();
            break;

        case nextPresetCommand:
            buttonClicked (&nextPresetButton);
            break;

        case previousPresetCommand:
            buttonClicked (&prevPresetButton);
            break;

        default:
            break;
    }
}

bool BrasswickZRXAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (isTextEditorFocused() || isDialogOpen (*this) || isMenuOpen (*this))
        return false;

    if (juce::CharacterFunctions::toLowerCase (key.getTextCharacter()) != 'g')
        return false;

    advancedPanelShown = ! advancedPanelShown;
    advancedPanel.setVisible (advancedPanelShown);

    if (advancedPanelShown)
        advancedPanel.toFront (false);

    refreshOverlayOrder();
    return true;
}

bool InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (editor == nullptr || isTextEditorFocused() || isDialogOpen (*editor))
        return false;

    if (! editor->audioProcessor.uiShortcutsEnabled.load())
        return false;

    const auto command = commandForKey (key);

    if (command == 0 || (isMenuOpen (*editor) && ! closesThePresetMenu (*editor, command)))
        return false;

    if (! dropsQueuedStepKey (*editor, command))
        editor->handleCommandMessage (command);

    return true;
}

bool isTextEditorFocused()
{
    for (auto* component = juce::Component::getCurrentlyFocusedComponent(); component != nullptr; component = component->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (component) != nullptr)
            return true;

    return false;
}
