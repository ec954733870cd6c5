/*
 * Tracks which row is under the mouse from two sources: the box's own mouse events, and those of
 * the viewport's viewed component once listenToContent has attached this box as a listener. Each
 * change of row repaints the row left and the row entered, so a model can read getHoveredRow while
 * painting. resized calls listenToContent after the base class has laid out the viewport, and the
 * destructor detaches only if that attach happened.
 */
#include "HoverListBox.h"

namespace KyvDialog
{
HoverListBox::~HoverListBox()
{
    if (! listeningToContent)
        return;

    // This matches the single addMouseListener call made in listenToContent.
    if (auto* content = getViewport()->getViewedComponent())
        content->removeMouseListener (this);
}

void HoverListBox::mouseMove (const juce::MouseEvent& e) { updateHoveredRow (e); }
void HoverListBox::mouseDrag (const juce::MouseEvent& e) { updateHoveredRow (e); }

void HoverListBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Over the rows the viewport has scrolled already; the box hears that wheel
    // only as a listener of the rows and must not scroll a second time.
    if (e.eventComponent == this)
        juce::ListBox::mouseWheelMove (e, wheel);
}

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow != -1)
        repaintRow (std::exchange (hoveredRow, -1));

    if (onMouseExit)
        onMouseExit();
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    listenToContent();
}

void HoverListBox::listenToContent()
{
    if (listeningToContent)
        return;

    if (auto* content = getViewport()->getViewedComponent())
    {
        // Passing true also covers nested children such as the row components, whose events reach
        // this box with eventComponent set to the row.
        content->addMouseListener (this, true);
        listeningToContent = true;
    }
}

void HoverListBox::updateHoveredRow (const juce::MouseEvent& e)
{
    const auto position = e.getEventRelativeTo (this).getPosition();
    const auto row = getRowContainingPosition (position.x, position.y);

    if (row == hoveredRow)
        return;

    const auto previous = std::exchange (hoveredRow, row);

    // Moving from row 2 to row 5 repaints both rows; -1, meaning no row, is skipped on either
    // side.
    for (auto changed : { previous, row })
        if (changed >= 0)
            repaintRow (changed);
}
} // namespace KyvDialog
