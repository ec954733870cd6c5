#pragma once

#include "editor/widgets/BarButton.h"

#include <functional>

namespace KyvDialog
{
/** The A/B state menu: four menu-item rows stacked in one column, "Copy A to B"
    (or "Copy B to A"), "Copy state", "Paste state" and "Reset to default". A click
    runs the row's action, then asks the owner to close the menu through
    onDismiss, whatever the action did. The rows cover the whole menu, which paints
    nothing of its own. */
class KyvStateMenu : public juce::Component
{
public:
    KyvStateMenu (const juce::String& title,
                  bool canPaste,
                  std::function<void()> onTitle,
                  std::function<void()> onCopy,
                  std::function<void()> onPaste,
                  std::function<void()> onReset,
                  std::function<void()> dismiss);
    ~KyvStateMenu() override;

    void resized() override;

    static constexpr int menuWidth = 160;
    static constexpr int menuHeight = 128;
    static constexpr int rowHeight = 32;

    BarButton titleButton, copyStateButton, pasteStateButton, resetButton;
    std::function<void()> onDismiss;

private:
    void configureMenuButton (BarButton& button,
                              std::function<void()> menuAction,
                              bool roundTopLeft,
                              bool roundTopRight,
                              bool roundBottomLeft,
                              bool roundBottomRight);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KyvStateMenu)
};
} // namespace KyvDialog
