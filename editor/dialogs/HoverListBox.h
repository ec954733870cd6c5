#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace KyvDialog
{
/** A list box that knows which row is under the mouse, so its model can draw a
    hover highlight. It listens to the rows' own mouse events, which would
    otherwise never reach it. */
class HoverListBox : public juce::ListBox
{
public:
    using juce::ListBox::ListBox;
    ~HoverListBox() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    // Starts hearing the mouse over the rows; once only.
    void listenToContent();

    int getHoveredRow() const noexcept { return hoveredRow; }

    std::function<void()> onMouseExit;

private:
    void updateHoveredRow (const juce::MouseEvent& e);

    bool listeningToContent = false;
    int hoveredRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};
} // namespace KyvDialog
