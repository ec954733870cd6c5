#include "BrasswickZRXAudioProcessorEditor.h"

// The A/B state menu and the state clipboard. Not built yet.

void BrasswickZRXAudioProcessorEditor::showStateMenu (int, juce::Component&)
{
}

void BrasswickZRXAudioProcessorEditor::dismissStateMenu()
{
}

bool BrasswickZRXAudioProcessorEditor::copySlotStateToClipboard (int)
{
    return false;
}

bool BrasswickZRXAudioProcessorEditor::pasteStateToSlot (int)
{
    return false;
}

bool BrasswickZRXAudioProcessorEditor::resetSlot (int)
{
    return false;
}

void BrasswickZRXAudioProcessorEditor::refreshSlotMirror (int)
{
}
