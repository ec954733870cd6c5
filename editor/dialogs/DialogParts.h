#pragma once

#include "editor/widgets/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace KyvDialog
{
// The pieces every dialog panel shares: the brand label and title of its header
// row, its body text and its row of 128 x 32 buttons near the bottom edge.
const juce::String& brandText();

constexpr int dialogButtonWidth = 128;
constexpr int dialogButtonHeight = 32;
constexpr int dialogButtonGap = 20;
constexpr int dialogButtonBottomOffset = 44;
constexpr juce::uint32 headerTextColour = 0xfff2f0e9;

void setUpBrandLabel (juce::Label& label);
void setUpTitleLabel (juce::Label& label, const juce::String& title);
void setUpBodyLabel (juce::Label& label, const juce::String& text);
juce::Font dialogButtonFont();
void setUpDialogButton (BarButton& button);

// The brand label's text width, never more than the panel leaves for it.
int brandWidth (int contentWidth);

// Places the brand and title labels side by side on the header row.
void layOutHeader (juce::Label& brandLabel, juce::Label& titleLabel, int contentWidth, int headerHeight);

// Places the buttons side by side, centred, on the bottom row.
void layOutButtonRow (juce::Component& content, std::initializer_list<juce::Component*> buttons);
} // namespace KyvDialog
