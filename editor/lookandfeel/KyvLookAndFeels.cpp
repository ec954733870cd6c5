/*
 * Gives dialogs and callouts the embedded typefaces, and draws their text fields as rounded panels
 * that show a white outline only while focused.
 */
#include "KyvLookAndFeels.h"

#include "EmbeddedFonts.h"

namespace
{
constexpr float textFieldCornerSize = 12.0f;
}

juce::Typeface::Ptr KyvGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    // This comes back null only when the picked typeface failed to load, for example the light
    // one; Medium is then tried.
    if (auto typeface = findEmbeddedTypeface (font))
        return typeface;

    return getMontserratMediumTypeface();
}

void KyvDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, textFieldCornerSize);
}

void KyvDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Passing true counts focus on the editor's children, so the outline stays while focus is
    // anywhere inside it.
    if (! editor.hasKeyboardFocus (true))
        return;

    juce::Path outline;
    outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, textFieldCornerSize, textFieldCornerSize, true, true, true, true);
    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (2.0f));
}
