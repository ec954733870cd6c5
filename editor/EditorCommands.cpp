#include "BrasswickZRXAudioProcessorEditor.h"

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
        flashButton (*button, 0.4f);

    if (button == &manualButton)
    {
        openLink (manualUrl());
    }
    else if (button == &websiteButton)
    {
        openLink (websiteUrl());
    }
    else if (button == &shortcutsButton)
    {
        audioProcessor.uiShortcutsEnabled = ! audioProcessor.uiShortcutsEnabled.load();
        updateShortcutsButton();
    }

    // Not built yet: the slot, preset, clip-mode, V3 and TANH27 buttons.
}

void BrasswickZRXAudioProcessorEditor::handleCommandMessage (int)
{
    // Not built yet: the keyboard commands.
}

bool BrasswickZRXAudioProcessorEditor::keyPressed (const juce::KeyPress&)
{
    // Not built yet: G shows and hides the advanced panel.
    return false;
}

bool InfoKeyListener::keyPressed (const juce::KeyPress&, juce::Component*)
{
    // Not built yet: the shortcut keys.
    return false;
}

bool isTextEditorFocused()
{
    for (auto* component = juce::Component::getCurrentlyFocusedComponent(); component != nullptr; component = component->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (component) != nullptr)
            return true;

    return false;
}
