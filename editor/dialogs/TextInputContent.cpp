/*
 * Builds the dialogs that ask for text: a header, a prompt, a text field, and CONFIRM and CANCEL
 * buttons, all placed by the shared dialog layout helpers. A single-line field wires Return to
 * onConfirm through KyvDialogTextEditor. That class defers the call to the message loop, so a
 * confirm that closes and deletes the dialog runs only after the key event has unwound.
 * PresetNameContent reuses the same children and replaces only the size and the layout.
 */
#include "TextInputContent.h"

#include "DialogParts.h"
#include "editor/lookandfeel/EmbeddedFonts.h"

namespace KyvDialog
{
void KyvDialogTextEditor::returnPressed()
{
    // With no callback set, the editor keeps the framework's own Return handling.
    if (! onReturn)
    {
        juce::TextEditor::returnPressed();
        return;
    }

    // What Return runs may delete this field; let its key handler return first.
    juce::MessageManager::callAsync ([field = juce::Component::SafePointer<KyvDialogTextEditor> (this)]
                                     {
                                         // By the time the message loop runs this, the field may
                                         // have been deleted or its callback cleared.
                                         if (field == nullptr || ! field->onReturn)
                                             return;

                                         // The call goes through a copy, so the callback stays
                                         // alive even if running it clears onReturn or deletes the
                                         // field.
                                         const auto callback = field->onReturn;
                                         callback(); });
}

//==============================================================================
TextInputContent::TextInputContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText, bool isSingleLine)
    : confirmButton ("CONFIRM", dialogButtonFont())
    , cancelButton ("CANCEL", dialogButtonFont())
    , singleLine (isSingleLine)
{
    setUpBrandLabel (brandLabel);
    setUpTitleLabel (titleLabel, title);
    setUpBodyLabel (promptLabel, prompt);
    setUpTextEditor (initialText);
    setUpDialogButton (confirmButton);
    setUpDialogButton (cancelButton);

    for (auto* child : std::initializer_list<juce::Component*> { &brandLabel, &titleLabel, &promptLabel, &textEditor, &confirmButton, &cancelButton })
        addAndMakeVisible (child);

    // Inside this constructor, resized() resolves to TextInputContent's own layout, even when the
    // object being built is a PresetNameContent.
    setSize (contentWidth, contentHeight);
}

void TextInputContent::setUpTextEditor (const juce::String& initialText)
{
    // A block wraps at word boundaries and takes Return as a line break; a single line does
    // neither.
    textEditor.setMultiLine (! singleLine, true);
    textEditor.setReturnKeyStartsNewLine (! singleLine);
    // A name may be typed in any script.
    textEditor.setFont (juce::Font (makeMediumFontWithFallback (16.0f)));
    textEditor.setText (initialText, true);

    const std::pair<int, juce::uint32> colours[] = {
        { juce::TextEditor::backgroundColourId, 0xff2d2d2d },
        { juce::TextEditor::textColourId, 0xffffffff },
        { juce::TextEditor::outlineColourId, 0x00000000 },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        { juce::TextEditor::highlightColourId, 0x42d368ac },
        { juce::TextEditor::highlightedTextColourId, 0xffffffff },
        { juce::CaretComponent::caretColourId, 0xffd368ac },
        { juce::ScrollBar::thumbColourId, 0x80ffffff },
        { juce::ScrollBar::trackColourId, 0xff383838 },
    };

    for (const auto& [id, argb] : colours)
        textEditor.setColour (id, juce::Colour (argb));

    textEditor.setJustification (juce::Justification::centred);

    // Only a single line confirms on Return; a block leaves Return to the editor as a line break.
    if (singleLine)
        textEditor.onReturn = [this]
        {
            if (onConfirm)
                onConfirm();
        };
}

void TextInputContent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto headerHeight = juce::jmin (height, headerHeightLimit);
    // The prompt gets a strip of at most 40 px under the header, and less when the component is
    // too short for that.
    const auto promptHeight = juce::jmin (height - headerHeight, 40);

    layOutHeader (brandLabel, titleLabel, width, headerHeight);
    promptLabel.setBounds (12, headerHeight + 6, juce::jmax (0, width - 24), juce::jmax (0, promptHeight - 12));
    // At 640x384 the header is 48 and the prompt 40, so the field starts at y 94. Its height is
    // jmin (296, 224) - 12 = 212, so it ends at 306 and leaves the lower band free for the button
    // row.
    textEditor.setBounds (24,
                          headerHeight + promptHeight + 6,
                          juce::jmax (0, width - 48),
                          juce::jmax (0, juce::jmin (height - headerHeight - promptHeight, height - 160) - 12));
    layOutButtonRow (*this, { &confirmButton, &cancelButton });
}

//==============================================================================
PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText)
    : TextInputContent (title, prompt, initialText, true)
{
    // The base constructor sized this to 640x384. Changing to the 224 px height triggers
    // resized(), which now runs this class's layout.
    setSize (contentWidth, contentHeight);
    promptLabel.setFont (juce::Font (makeMediumFont (15.0f)));
}

void PresetNameContent::resized()
{
    constexpr int blockHeight = 68;
    const auto width = getWidth();
    const auto height = getHeight();
    const auto headerHeight = juce::jmin (height, headerHeightLimit);
    // The gap centres the 68 px block between the header and the button band. Inside the block the
    // prompt spans 6 to 22 and the field 36 to 68 from its top. jmax stops the gap from going
    // negative when the height is too small.
    const auto gap = juce::jmax (0, (height - dialogButtonBottomOffset - headerHeight - blockHeight) / 2);

    layOutHeader (brandLabel, titleLabel, width, headerHeight);
    promptLabel.setBounds (12, headerHeight + 6 + gap, juce::jmax (0, width - 24), 16);
    textEditor.setBounds (24, headerHeight + 36 + gap, juce::jmax (0, width - 48), 32);
    layOutButtonRow (*this, { &confirmButton, &cancelButton });
}
} // namespace KyvDialog
