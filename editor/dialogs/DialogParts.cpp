/*
 * Shared styling and layout for the embedded dialogs. The brand, title and body labels and the bar
 * buttons all use the same 16 font height. The layout helpers place the header row and a centred
 * row of buttons from the content's size.
 */
#include "DialogParts.h"

#include "editor/lookandfeel/EmbeddedFonts.h"

namespace KyvDialog
{
namespace
{
constexpr float headerFontHeight = 16.0f;
constexpr int headerInset = 12;
constexpr int headerTop = 6;
} // namespace

const juce::String& brandText()
{
    // Made once, so brandWidth measures the same text the label shows.
    static const juce::String text ("KyvDSP  |");
    return text;
}

void setUpBrandLabel (juce::Label& label)
{
    label.setText (brandText(), juce::dontSendNotification);
    label.setFont (juce::Font (makeBoldFont (headerFontHeight)));
    label.setColour (juce::Label::textColourId, juce::Colour (headerTextColour));
    label.setJustificationType (juce::Justification::centredLeft);
}

void setUpTitleLabel (juce::Label& label, const juce::String& title)
{
    label.setText (title, juce::dontSendNotification);
    label.setFont (juce::Font (makeMediumFont (headerFontHeight)));
    label.setColour (juce::Label::textColourId, juce::Colour (headerTextColour));
    label.setJustificationType (juce::Justification::centredLeft);
}

void setUpBodyLabel (juce::Label& label, const juce::String& text)
{
    // Questions name presets, whose names may be in any script.
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (makeMediumFontWithFallback (headerFontHeight)));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
}

juce::Font dialogButtonFont()
{
    return juce::Font (makeMediumFont (headerFontHeight));
}

void setUpDialogButton (BarButton& button)
{
    button.font = dialogButtonFont();
    button.drawsInnerOutline = false;
    button.alwaysLightText = true;
    button.filledStyle = true;
    button.hoverTintEnabled = true;
    button.cornerSize = 12.0f;
    button.setRoundedCorners (true, true, true, true);
}

int brandWidth (int contentWidth)
{
    // The bold text's measured width, clamped to the content width less both insets; a content
    // narrower than 24 pixels gives 0.
    const auto limit = juce::jmax (0, contentWidth - 2 * headerInset);
    return juce::jlimit (0, limit, getTextWidth (brandText(), makeBoldFont (headerFontHeight)));
}

void layOutHeader (juce::Label& brandLabel, juce::Label& titleLabel, int contentWidth, int headerHeight)
{
    const auto brand = brandWidth (contentWidth);
    // The row fills the header less 6 above and 6 below, so a 40 high header gives 28. The title
    // starts right after the brand and takes the rest of the inset width, never less than 0.
    const auto rowHeight = juce::jmax (0, headerHeight - 2 * headerTop);
    brandLabel.setBounds (headerInset, headerTop, brand, rowHeight);
    titleLabel.setBounds (headerInset + brand, headerTop, juce::jmax (0, contentWidth - 2 * headerInset - brand), rowHeight);
}

void layOutButtonRow (juce::Component& content, std::initializer_list<juce::Component*> buttons)
{
    const auto count = (int) buttons.size();
    // With n buttons the row is n widths plus n-1 gaps. x centres that row in the content's width
    // and goes negative when the row is wider than the content. The buttons' tops sit
    // dialogButtonBottomOffset above the content's bottom.
    const auto rowWidth = count * dialogButtonWidth + (count - 1) * dialogButtonGap;
    auto x = (content.getWidth() - rowWidth) / 2;
    const auto y = content.getHeight() - dialogButtonBottomOffset;

    for (auto* button : buttons)
    {
        button->setBounds (x, y, dialogButtonWidth, dialogButtonHeight);
        x += dialogButtonWidth + dialogButtonGap;
    }
}
} // namespace KyvDialog
