/*
 * Builds the confirm dialog's content. The constructor styles the brand, title and message labels
 * and both buttons with the DialogParts helpers. resized then lays these out, centring one or two
 * buttons depending on whether the cancel button is shown.
 */
#include "ConfirmContent.h"

#include "DialogParts.h"

namespace KyvDialog
{
namespace
{
juce::String buttonText (const juce::String& given, const char* fallback)
{
    // An empty text falls back to the default, so an empty cancel text still gets the "CANCEL"
    // label even though that button is hidden.
    return (given.isEmpty() ? juce::String (fallback) : given).toUpperCase();
}
} // namespace

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& okText, const juce::String& cancelText)
    : okButton (buttonText (okText, "OK"), dialogButtonFont())
    , cancelButton (buttonText (cancelText, "CANCEL"), dialogButtonFont())
{
    setUpBrandLabel (brandLabel);
    setUpTitleLabel (titleLabel, title);
    setUpBodyLabel (messageLabel, message);
    setUpDialogButton (okButton);
    setUpDialogButton (cancelButton);

    for (auto* child : std::initializer_list<juce::Component*> { &brandLabel, &titleLabel, &messageLabel, &okButton, &cancelButton })
        addAndMakeVisible (child);

    cancelButton.setVisible (cancelText.isNotEmpty());
    setSize (contentWidth, contentHeight);
}

void ConfirmContent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    // The header is at most 40 pixels high. The message sits 6 below it and is at most 80 less 12
    // tall: at the default 180 high it starts at y 46 and is 68 tall.
    const auto headerHeight = juce::jmin (height, 40);

    layOutHeader (brandLabel, titleLabel, width, headerHeight);
    messageLabel.setBounds (14, headerHeight + 6, juce::jmax (0, width - 28), juce::jmax (0, juce::jmin (height - headerHeight, 80) - 12));

    if (cancelButton.isVisible())
        layOutButtonRow (*this, { &okButton, &cancelButton });
    else
        layOutButtonRow (*this, { &okButton });
}
} // namespace KyvDialog
