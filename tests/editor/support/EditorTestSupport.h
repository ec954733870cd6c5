#pragma once

#include "editor/BrasswickZRXAudioProcessorEditor.h"
#include "engine/BrasswickZRXAudioProcessor.h"

#include <memory>

// A processor with its editor, built and torn down as a host does it; links are
// caught instead of launched.
struct EditorFixture
{
    EditorFixture();
    ~EditorFixture();

    BrasswickZRXAudioProcessorEditor& openEditor();
    void closeEditor();

    BrasswickZRXAudioProcessor processor;
    std::unique_ptr<BrasswickZRXAudioProcessorEditor> editor;
    juce::StringArray openedLinks;
};

// The background image alone, drawn the way the editor draws it.
juce::Image renderBackgroundOnly();

// The value of the normalised parameter; plain values for readability in tests.
float plainValue (BrasswickZRXAudioProcessor& processor, const juce::String& id);
