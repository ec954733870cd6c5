#include "BrasswickZRXAudioProcessorEditor.h"

#include "editor/ChoiceParameters.h"
#include "engine/ParameterLayout.h"

namespace
{
ButtonColours coloursFromText (const char* background, const char* text, const char* hover)
{
    const auto parse = [] (const char* colour)
    { return juce::String (colour) == "white" ? juce::Colours::white : juce::Colour::fromString (colour); };
    return { parse (background), parse (text), parse (hover) };
}

const ButtonColours offColours = coloursFromText ("FF2D2D2D", "white", "FF4C4C4C");
} // namespace

// Any thread: records what changed and hands the work to the message thread.
void BrasswickZRXAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == ParameterIds::bypassOn)
    {
        pendingBypassValue = newValue > 0.5f;
        bypassChanged = true;
        triggerAsyncUpdate();
        return;
    }

    if (parameterID == ParameterIds::trafoOn || parameterID == ParameterIds::tonePost)
    {
        stateButtonsDirty = true;
        triggerAsyncUpdate();
    }

    if (parameterID == ParameterIds::clipMode)
    {
        clipModeDirty = true;
        triggerAsyncUpdate();
    }

    // Not built yet: the tracking window and the dirty-flag mirror of the active slot.
}

void BrasswickZRXAudioProcessorEditor::handleAsyncUpdate()
{
    if (isClosing)
        return;

    // Not built yet: the bypass fade and the refreshes the change flags ask for.
}

void BrasswickZRXAudioProcessorEditor::markPresetLabelDirty()
{
    // Not built yet.
}

void BrasswickZRXAudioProcessorEditor::suppressParameterTracking (int)
{
    // Not built yet.
}

bool BrasswickZRXAudioProcessorEditor::isParameterTrackingSuppressed() const
{
    // Not built yet.
    return false;
}

void BrasswickZRXAudioProcessorEditor::recaptureSlotBaseline (int)
{
    // Not built yet.
}

void BrasswickZRXAudioProcessorEditor::flashButton (juce::Component&, float)
{
    // Not built yet.
}

void BrasswickZRXAudioProcessorEditor::flashSlotButton (int)
{
    // Not built yet.
}

void BrasswickZRXAudioProcessorEditor::flashPresetDisplay()
{
    // Not built yet.
}

//==============================================================================
void BrasswickZRXAudioProcessorEditor::updateStateButtonTexts()
{
    const auto trafo = isParameterOn (ParameterIds::trafoOn);
    const auto tone = isParameterOn (ParameterIds::tonePost);
    const auto v3 = audioProcessor.v3Enabled.load();
    const auto tanh27 = audioProcessor.tanh27Enabled.load();

    applyButtonColours (trafoButton, stateButtonColours (trafo));

    toneButton.setButtonText (tone ? "TONE: POST" : "TONE: PRE");
    applyButtonColours (toneButton, stateButtonColours (tone));

    v3Button.setButtonText (v3 ? "V3 ON" : "V3 OFF");
    applyButtonColours (v3Button, stateButtonColours (v3));
    v3AmountKnob.setValue (audioProcessor.v3Amount.load(), juce::dontSendNotification);

    tanh27Button.setButtonText (tanh27 ? "TANH27 ON" : "TANH27");
    applyButtonColours (tanh27Button, stateButtonColours (tanh27));
}

void BrasswickZRXAudioProcessorEditor::updateClipModeButton()
{
    static const char* const modeNames[] { "OFF", "SAFE", "AGGRO" };
    const auto mode = getChoiceParameterIndex (audioProcessor.parameters, ParameterIds::clipMode);

    clipModeButton.setButtonText (modeNames[mode]);
    applyButtonColours (clipModeButton, clipModeButtonColours (mode));
}

void BrasswickZRXAudioProcessorEditor::updateShortcutsButton()
{
    const auto on = audioProcessor.uiShortcutsEnabled.load();
    shortcutsButton.setToggleState (on, juce::dontSendNotification);
    applyButtonColours (shortcutsButton, shortcutButtonColours (on));
}

void BrasswickZRXAudioProcessorEditor::applyButtonColours (BarButton& button, const ButtonColours& colours)
{
    button.setCustomColours (colours.background, colours.text);
    button.getProperties().set ("hoverARGB", (int) colours.hover.getARGB());
    button.repaint();
}

ButtonColours BrasswickZRXAudioProcessorEditor::stateButtonColours (bool on)
{
    static const auto onColours = coloursFromText ("FFEC5A37", "white", "FFF07B5F");
    return on ? onColours : offColours;
}

ButtonColours BrasswickZRXAudioProcessorEditor::shortcutButtonColours (bool on)
{
    static const auto onColours = coloursFromText ("FFD368AC", "white", "FFDC91C2");
    return on ? onColours : offColours;
}

ButtonColours BrasswickZRXAudioProcessorEditor::clipModeButtonColours (int mode)
{
    static const auto safeColours = coloursFromText ("FFEC5A37", "white", "FFF07B5F");
    static const auto aggroColours = coloursFromText ("white", "FFEC5A37", "FFF49C87");

    if (mode == 1)
        return safeColours;

    return mode == 2 ? aggroColours : offColours;
}

bool BrasswickZRXAudioProcessorEditor::isParameterOn (const char* id) const
{
    auto* parameter = audioProcessor.parameters.getParameter (id);
    return parameter != nullptr && parameter->getValue() > 0.5f;
}
