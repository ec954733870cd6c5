#include "BrasswickZRXAudioProcessorEditor.h"

// The preset menu under the preset bar. Not built yet.

void BrasswickZRXAudioProcessorEditor::togglePresetMenu()
{
}

bool BrasswickZRXAudioProcessorEditor::isPresetMenuReopenBlocked() const
{
    return false;
}

void BrasswickZRXAudioProcessorEditor::blockPresetMenuReopen()
{
}

void BrasswickZRXAudioProcessorEditor::showPresetMenu()
{
}

void BrasswickZRXAudioProcessorEditor::closePresetMenu()
{
}

void BrasswickZRXAudioProcessorEditor::releasePresetNavHoverLock()
{
}

void BrasswickZRXAudioProcessorEditor::updatePresetNavHover()
{
}
