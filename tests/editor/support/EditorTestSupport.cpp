/*
 * Gives editor tests a processor with an open editor whose link requests are collected in
 * openedLinks instead of launched. It also draws the editor's background image alone and reads a
 * parameter's current value. The editor is built on construction and closed on destruction.
 */
#include "EditorTestSupport.h"

#include "BinaryData.h"

EditorFixture::EditorFixture()
{
    openEditor();
}

EditorFixture::~EditorFixture()
{
    closeEditor();
}

BrasswickZRXAudioProcessorEditor& EditorFixture::openEditor()
{
    // Closing first makes createEditorIfNeeded build a fresh editor instead of handing back the
    // one already open.
    closeEditor();
    editor.reset (dynamic_cast<BrasswickZRXAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    editor->openLink = [this] (const juce::URL& url)
    { openedLinks.add (url.toString (false)); };
    return *editor;
}

void EditorFixture::closeEditor()
{
    // The editor's base tells the processor that its editor is gone.
    editor.reset();
}

juce::Image renderBackgroundOnly()
{
    juce::Image image (juce::Image::ARGB, BrasswickZRXAudioProcessorEditor::editorWidth, BrasswickZRXAudioProcessorEditor::editorHeight, true);
    juce::Graphics g (image);
    const auto background = juce::ImageCache::getFromMemory (BinaryData::ZRX_BG_png, BinaryData::ZRX_BG_pngSize);
    g.drawImage (background, image.getBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    return image;
}

float plainValue (BrasswickZRXAudioProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}
