/*
 * Builds the state menu's four rows as BarButtons styled as menu items, and routes each row's
 * click through runStateMenuAction so the row's action runs before the dismissal. Only the outer
 * corners are rounded: the top two on the title row and the bottom two on the reset row, so the
 * stacked column reads as one rounded shape. resized stacks the rows from the top at rowHeight
 * each, and shortens the last rows when the menu is too short.
 */
#include "KyvStateMenu.h"

#include "editor/lookandfeel/EmbeddedFonts.h"

namespace KyvDialog
{
namespace
{
constexpr float rowFontHeight = 18.0f;
constexpr float rowCornerSize = 12.0f;
constexpr int rowTextInset = 16;

juce::Font rowFont()
{
    return juce::Font (makeMediumFont (rowFontHeight));
}

// A row's click: the action may close or delete the menu, so the dismissal is
// asked for only when the menu is still there, through a copy of its callback.
void runStateMenuAction (const juce::Component::SafePointer<KyvStateMenu>& menu, const std::function<void()>& action)
{
    if (action)
        action();

    if (menu == nullptr)
        return;

    if (auto dismiss = menu->onDismiss)
        dismiss();
}
} // namespace

KyvStateMenu::KyvStateMenu (const juce::String& title,
                            bool canPaste,
                            std::function<void()> onTitle,
                            std::function<void()> onCopy,
                            std::function<void()> onPaste,
                            std::function<void()> onReset,
                            std::function<void()> dismiss)
    : titleButton (title, rowFont())
    , copyStateButton ("Copy state", rowFont())
    , pasteStateButton ("Paste state", rowFont())
    , resetButton ("Reset to default", rowFont())
    , onDismiss (std::move (dismiss))
{
    setOpaque (false);

    configureMenuButton (titleButton, std::move (onTitle), true, true, false, false);
    configureMenuButton (copyStateButton, std::move (onCopy), false, false, false, false);
    configureMenuButton (pasteStateButton, std::move (onPaste), false, false, false, false);
    configureMenuButton (resetButton, std::move (onReset), false, false, true, true);

    // The paste row stays visible when canPaste is false, but it is disabled, so a click on it
    // runs no action.
    pasteStateButton.setEnabled (canPaste);
}

KyvStateMenu::~KyvStateMenu() = default;

void KyvStateMenu::configureMenuButton (BarButton& button,
                                        std::function<void()> menuAction,
                                        bool roundTopLeft,
                                        bool roundTopRight,
                                        bool roundBottomLeft,
                                        bool roundBottomRight)
{
    addAndMakeVisible (button);

    button.setDrawsInnerOutline (false);
    button.alwaysLightText = true;
    button.textJustification = juce::Justification::centredLeft;
    button.textInset = rowTextInset;
    button.useMenuItemStyle();
    button.setCornerSize (rowCornerSize);
    button.setRoundedCorners (roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
    button.repaint();

    // The SafePointer lets runStateMenuAction see whether the action deleted the menu. The action
    // is moved into the lambda, so the button holds the only copy.
    button.onClick = [menu = SafePointer<KyvStateMenu> (this), action = std::move (menuAction)]
    { runStateMenuAction (menu, action); };

    button.getProperties().set ("kyvStateMenuButton", true);
}

void KyvStateMenu::resized()
{
    auto area = getLocalBounds();

    // With menuHeight 128 and rowHeight 32, the four rows fill the menu exactly. At a height of 80
    // the rows get 32, 32, 16 and 0.
    for (auto* row : { &titleButton, &copyStateButton, &pasteStateButton, &resetButton })
        row->setBounds (area.removeFromTop (juce::jmin (rowHeight, area.getHeight())));
}
} // namespace KyvDialog
