#include "BrasswickZRXAudioProcessorEditor.h"

// Saving, overwriting and deleting user presets. Not built yet.

void BrasswickZRXAudioProcessorEditor::savePresetAsAction()
{
}

void BrasswickZRXAudioProcessorEditor::overwritePresetAction (SafeEditor, int, const juce::String&)
{
}

void BrasswickZRXAudioProcessorEditor::savePresetAction (const juce::String&)
{
}

void BrasswickZRXAudioProcessorEditor::deletePresetAction()
{
}

void BrasswickZRXAudioProcessorEditor::onDeletePresetConfirmed (SafeEditor, const juce::String&, int)
{
}
