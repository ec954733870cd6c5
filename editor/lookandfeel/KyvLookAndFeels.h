#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The base of the dialog and callout looks: every font resolves to an embedded
// typeface.
class KyvGlobalLNF : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
};

// The look of the in-editor dialogs: rounded text-field backgrounds with a white
// outline while focused, and no window chrome.
class KyvDialogLookAndFeel : public KyvGlobalLNF
{
public:
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&) override {}
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*, bool) override {}
};
