/*
 * Extends the framework slider with three behaviours that share its timer and the inline-entry
 * state. Painting adds the value text, whose alpha the timer holds at full for valueHoldMs after a
 * release and then fades over valueFadeMs. Drags reach the framework with an offset, so a Shift
 * change mid-drag rescales only the later movement. A double-click opens an owned label; Return
 * parses its text through getValueFromText and writes it as one host gesture, and any other hide
 * restores the value from before the edit.
 */
#include "InteractiveSlider.h"

#include "DecimalNumber.h"
#include "editor/lookandfeel/EmbeddedFonts.h"
#include "engine/MillisecondClock.h"

#include <cmath>

namespace
{
const juce::Identifier knobTypeProperty ("knob_type");
const juce::Identifier integerDisplayProperty ("integerDisplay");
const juce::Identifier percentDisplayProperty ("percentDisplay");

juce::String withoutNegativeZero (const juce::String& text)
{
    // Small negative values, such as -0.001 at two decimals, format as "-0.00" and are shown
    // without the sign.
    return text == "-0.00" ? juce::String ("0.00") : text;
}

// Two decimals of the stored value, cut toward zero. The product can fall a hair
// below a whole hundredth that the typed number stands for exactly (2.3 x 100 gives
// 229.99999999999997), so that hundredth is kept when it gives the number back.
double cutToHundredths (double number, double scale)
{
    // The result is in stored units, cut to hundredths of the stored value: 2.345 gives 2.34, and
    // 2.3 gives 229 hundredths until 230 passes the check below and 2.3 comes back; on a percent
    // knob (scale 100) typing 12.7 gives 0.12, so only whole percents.
    auto hundredths = std::trunc (number / scale * 100.0);
    const auto awayFromZero = hundredths + (number < 0.0 ? -1.0 : 1.0);

    if (juce::exactlyEqual (awayFromZero * scale / 100.0, number))
        hundredths = awayFromZero;

    return hundredths / 100.0;
}
} // namespace

//==============================================================================
void InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::returnPressed()
{
    if (onReturn)
        onReturn();
    else
        juce::TextEditor::returnPressed();
}

juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    // The editor is built transparent, with text, selected text and caret in the label's
    // textColour and font, so typing looks like the painted value text.
    auto* textEditor = new InlineConfirmTextEditor();
    textEditor->setOpaque (false);

    for (int id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId })
        textEditor->setColour (id, juce::Colours::transparentBlack);

    for (int id : { (int) juce::TextEditor::textColourId, (int) juce::TextEditor::highlightedTextColourId, (int) juce::CaretComponent::caretColourId })
        textEditor->setColour (id, textColour);

    textEditor->setJustification (juce::Justification::centred);
    textEditor->applyFontToAllText (font);
    // Return must reach returnPressed instead of starting a new line, or the entry could not
    // commit from the keyboard.
    textEditor->setReturnKeyStartsNewLine (false);
    textEditor->setSelectAllWhenFocused (false);
    textEditor->setScrollbarsShown (false);
    return textEditor;
}

//==============================================================================
InteractiveSlider::InteractiveSlider()
{
    setTextBoxIsEditable (false);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

InteractiveSlider::~InteractiveSlider()
{
    stopTimer();
    closeInlineEditor();
}

juce::FontOptions InteractiveSlider::getValueTextFont() const
{
    const auto knobType = getProperties()[knobTypeProperty].toString();
    return knobType == "black" || knobType == "white" ? makeMediumFont (valueTextHeight) : makeJostFont (valueTextHeight);
}

void InteractiveSlider::closeInlineEditor()
{
    if (inlineEditLabel != nullptr)
    {
        // Cleared first so that tearing the label down cannot call back into onInlineEditorHidden.
        inlineEditLabel->onEditorHide = nullptr;
        inlineEditLabel->setEditable (false);
        removeChildComponent (inlineEditLabel.get());
        inlineEditLabel = nullptr;
    }

    // Only an open entry resets the fade: a label removed by its posted clean-up has already left
    // editing mode, and a reset then would cancel the hold started when it hid.
    if (isInlineEditing)
    {
        isInlineEditing = false;
        resetValueTextFade();
    }
}

void InteractiveSlider::resetValueTextFade()
{
    stopTimer();
    valueFadeStarted = false;
    valueTextAlpha = 1.0f;
    repaint();
}

//==============================================================================
int InteractiveSlider::dragPixelsFor (const juce::ModifierKeys& mods) const
{
    // With the default fields, Shift needs 4000 px for the full range instead of 500, so the knob
    // moves eight times slower.
    return mods.isShiftDown() ? fineDragPixels : normalDragPixels;
}

bool InteractiveSlider::dragUsesSensitivity() const
{
    const auto style = getSliderStyle();
    // Only these rotary styles outside velocity mode turn movement into value through the drag
    // distance, so only they are rebased.
    return ! getVelocityBasedMode() && (style == RotaryHorizontalDrag || style == RotaryVerticalDrag || style == RotaryHorizontalVerticalDrag);
}

void InteractiveSlider::rebaseDragForSensitivity (int newPixels)
{
    // The framework measures every drag from the press. Shift the position it
    // sees so that, at the new distance, the last position still gives the
    // current value.
    const auto travelled = valueToProportionOfLength (getValue()) - valueToProportionOfLength (valueAtDragStart);
    const auto seen = lastDragPosition + dragOffset - dragStartPosition;
    const auto style = getSliderStyle();

    // Vertically, upward movement counts: after 100 px up at 500 px, travelled is 0.2 and seen.y
    // is -100; switching to 4000 px moves dragOffset.y by -700, so the framework sees 800 px up,
    // still 0.2 of the range, and each further pixel adds 1/4000. The combined style counts right
    // and up together, so its correction goes into x alone.
    if (style == RotaryVerticalDrag)
        dragOffset.y -= (float) (travelled * newPixels) + seen.y;
    else if (style == RotaryHorizontalDrag)
        dragOffset.x += (float) (travelled * newPixels) - seen.x;
    else
        dragOffset.x += (float) (travelled * newPixels) - (seen.x - seen.y);
}

void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    // The framework gets the raw press position, so the offset starts at zero.
    valueAtDragStart = getValue();
    dragStartPosition = lastDragPosition = e.position;
    dragOffset = {};

    setMouseDragSensitivity (dragPixelsFor (e.mods));
    juce::Slider::mouseDown (e);
    resetValueTextFade();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    const auto pixels = dragPixelsFor (e.mods);

    // Runs before lastDragPosition is updated: the rebase needs the position at which the current
    // value was reached, not the new event's.
    if (pixels != getMouseDragSensitivity() && dragUsesSensitivity())
        rebaseDragForSensitivity (pixels);

    setMouseDragSensitivity (pixels);
    lastDragPosition = e.position;

    if (isEnabled())
        juce::Slider::mouseDrag (e.withNewPosition (e.position + dragOffset));
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    // The framework ends its drag first; the hold then restarts from this release, even mid-fade.
    juce::Slider::mouseUp (e);
    stopTimer();
    valueFadeStarted = false;
    startValueHold();
}

void InteractiveSlider::endDrag()
{
    if (getThumbBeingDragged() < 0)
        return;

    // The framework ends its drag only in its release handling, which reads nothing
    // of the event.
    const auto now = juce::Time::getCurrentTime();
    juce::Slider::mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                             lastDragPosition,
                                             juce::ModifierKeys::currentModifiers.withoutMouseButtons(),
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation,
                                             juce::MouseInputSource::defaultRotation,
                                             juce::MouseInputSource::defaultTiltX,
                                             juce::MouseInputSource::defaultTiltY,
                                             this,
                                             this,
                                             now,
                                             dragStartPosition,
                                             now,
                                             1,
                                             true));
}

void InteractiveSlider::startValueHold()
{
    valueHoldStartMs = MillisecondClock::now();
    startTimer (valueHoldMs);
}

void InteractiveSlider::timerCallback()
{
    const auto now = MillisecondClock::now();

    if (! valueFadeStarted)
    {
        // The hold is measured on the clock: a timer that comes early waits out the rest.
        if (const auto held = now - valueHoldStartMs; held < (juce::uint32) valueHoldMs)
        {
            // A tick arriving 1400 ms into the hold re-arms the timer for the remaining 100 ms.
            startTimer (valueHoldMs - (int) held);
            return;
        }

        valueFadeStarted = true;
        valueFadeStartMs = now;
        // From here the timer runs at the fade rate and the alpha comes from elapsed time, not
        // from a count of ticks.
        startTimer (valueFadeTickMs);
        return;
    }

    const auto elapsed = now - valueFadeStartMs;

    if (elapsed >= (juce::uint32) valueFadeMs)
    {
        stopTimer();
        valueTextAlpha = 0.0f;
    }
    else
    {
        // 250 ms into the 500 ms fade, the alpha is 0.5.
        valueTextAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - (float) elapsed / (float) valueFadeMs);
    }

    repaint();
}

//==============================================================================
void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    // Hidden while an entry is open, so it does not show beneath the typing.
    if (isInlineEditing || valueTextAlpha <= 0.0f)
        return;

    const auto colour = findColour (juce::Slider::textBoxTextColourId);
    // The fade scales the colour's own alpha: alpha 200 at valueTextAlpha 0.5 paints at 100.
    const auto alpha = juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * valueTextAlpha));

    g.setColour (colour.withAlpha ((juce::uint8) alpha));
    g.setFont (juce::Font (getValueTextFont()));
    g.drawText (withoutNegativeZero (getTextFromValue (getValue())), getLocalBounds(), juce::Justification::centred, false);
}

double InteractiveSlider::displayScale() const
{
    const auto start = getMinimum();
    const auto end = getMaximum();

    // Percent display needs a range inside 0..1, with a little tolerance over 1; any other range
    // shows plain values even with the property set.
    if ((bool) getProperties()[percentDisplayProperty] && start >= 0.0 && juce::jmax (start, end) <= 1.000000001)
        return 100.0;

    return 1.0;
}

juce::String InteractiveSlider::getTextFromValue (double value)
{
    if (textFromValueFunction != nullptr)
        return textFromValueFunction (value);

    const auto scaled = value * displayScale();
    // A percent knob at 0.256 scales to 25.6 and shows "26" with integerDisplay, "25.60" without,
    // before the suffix.
    const auto number = (bool) getProperties()[integerDisplayProperty] ? juce::String (juce::roundToInt (scaled))
                                                                       : withoutNegativeZero (juce::String (scaled, 2));
    return number + getTextValueSuffix();
}

double InteractiveSlider::getValueFromText (const juce::String& typed)
{
    auto text = typed.trim();
    const auto suffix = getTextValueSuffix();

    // The suffix matches in any case, and a bare "%" is dropped as well, so "50" and "50%" both
    // read as 50.
    if (suffix.isNotEmpty() && text.endsWithIgnoreCase (suffix))
        text = text.dropLastCharacters (suffix.length()).trim();

    if (text.endsWithChar ('%'))
        text = text.dropLastCharacters (1).trim();

    const auto parsed = parseDecimalNumber (text);

    // Empty or unreadable text returns the current value, which setValueAsOneGesture then ignores,
    // so a bad entry changes nothing.
    if (text.isEmpty() || ! parsed.ok)
        return getValue();

    const auto scale = displayScale();
    const auto start = getMinimum();
    const auto end = getMaximum();

    // Clamped before rounding: a huge number would overflow the integer.
    const auto number = juce::jlimit (start * scale, end * scale, parsed.value);
    // Whole-number display rounds the typed number and divides back: 42.6 on a percent knob gives
    // 0.43.
    const auto value = (bool) getProperties()[integerDisplayProperty] ? juce::roundToInt (number) / scale
                                                                      : cutToHundredths (number, scale);
    return value < start ? start : juce::jmin (value, end);
}

//==============================================================================
void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isInlineEditing)
        openInlineEditor();
}

void InteractiveSlider::openInlineEditor()
{
    closeInlineEditor();

    isInlineEditing = true;
    valueTextAlpha = 0.0f;
    repaint();

    // Restored by any hide that Return did not cause.
    valueBeforeEdit = getValue();
    inlineEditCommitted = false;

    const auto textColour = findColour (juce::Slider::textBoxTextColourId);
    inlineEditLabel = std::make_unique<InlineEditLabel>();
    auto* label = inlineEditLabel.get();
    label->textColour = textColour;
    label->font = getValueTextFont();
    addAndMakeVisible (label);

    const auto lineHeight = juce::roundToInt (label->font.getHeight());
    // One text line plus 2 px, centred vertically: an 18 px font gives a 20 px label at y 20 on a
    // 60 px knob; a knob shorter than the label puts it at the top.
    const auto labelHeight = juce::jmax (0, lineHeight + 2);
    label->setBounds (0, juce::jmax (0, (getHeight() - labelHeight) / 2), getWidth(), labelHeight);

    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, textColour);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (juce::Font (label->font));
    // Starts empty, so a fresh value is typed rather than the shown one edited.
    label->setText ({}, juce::dontSendNotification);

    // Editable on single and double click, with focus loss discarding changes; showEditor opens
    // the editor at once.
    label->setEditable (true, true, true);
    label->showEditor();

    // The top indent centres the line: 1 px for an 18 px font in a 20 px label.
    if (auto* editor = dynamic_cast<InlineEditLabel::InlineConfirmTextEditor*> (label->getCurrentTextEditor()))
    {
        editor->setBorder ({});
        editor->setJustification (juce::Justification::centred);
        editor->setIndents (0, juce::jmax (0, juce::roundToInt (((float) labelHeight - label->font.getHeight()) * 0.5f)));
        editor->onReturn = [this]
        { commitInlineEdit(); };
    }

    // The callback does nothing once the knob or this label has been deleted.
    label->onEditorHide = [knob = SafePointer<InteractiveSlider> (this), safeLabel = SafePointer<InlineEditLabel> (label)]
    {
        if (knob != nullptr && safeLabel != nullptr)
            knob->onInlineEditorHidden();
    };
}

void InteractiveSlider::commitInlineEdit()
{
    auto* label = inlineEditLabel.get();
    auto* editor = label != nullptr ? label->getCurrentTextEditor() : nullptr;

    if (editor == nullptr)
        return;

    // The text is read now, before the deferred hide deletes the editor.
    setValueAsOneGesture (getValueFromText (editor->getText().trim()));
    // Tells the hide that follows to keep the new value.
    inlineEditCommitted = true;

    // The Return key is still being handled by the editor that hiding deletes,
    // so hide it once that handler has returned.
    juce::MessageManager::callAsync ([safeLabel = SafePointer<InlineEditLabel> (label)]
                                     {
                                         if (safeLabel != nullptr)
                                             safeLabel->hideEditor (true); });
}

void InteractiveSlider::onInlineEditorHidden()
{
    if (! inlineEditCommitted)
        setValueAsOneGesture (valueBeforeEdit);

    // The value text comes back at full opacity and holds from the end of the entry before fading.
    stopTimer();
    isInlineEditing = false;
    resetValueTextFade();
    startValueHold();

    // The label is still inside its own hide notification: delete it later, unless
    // the knob has deleted it meanwhile, with itself or for a new entry.
    juce::MessageManager::callAsync ([knob = SafePointer<InteractiveSlider> (this), label = SafePointer<InlineEditLabel> (inlineEditLabel.get())]
                                     {
                                         if (knob != nullptr && label != nullptr)
                                             knob->closeInlineEditor(); });
}

// A value the entry writes reaches the host inside one gesture, as a drag does, so
// that automation in touch or latch mode and the host's undo take it whole.
void InteractiveSlider::setValueAsOneGesture (double newValue)
{
    if (juce::exactlyEqual (newValue, getValue()))
        return;

    // The gesture begins here and ends when this object goes out of scope, with the synchronous
    // change inside it.
    const ScopedDragNotification gesture (*this);
    setValue (newValue, juce::sendNotificationSync);
}
