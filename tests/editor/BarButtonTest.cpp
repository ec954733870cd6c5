/*
 * Tests that render BarButtons to images and check their fills, text ink, hover animation and
 * mouse callbacks by sampling pixels. makeButton builds a button in one of three looks,
 * renderComponent draws it, fillOf reads the fill at one point and showsColour searches the text
 * area for the ink colour. Hover is set either by writing hoverAmount directly or through
 * settleHover, which completes a running fade in one timer tick. The animation test advances a
 * DrivenClock by hand between timer calls. The last test lays out a whole bar of buttons, renders
 * it at twice the size, writes the image out and samples fills and ink from it.
 */
#include "editor/lookandfeel/EmbeddedFonts.h"
#include "editor/widgets/BarButton.h"
#include "editor/widgets/PanelRenderer.h"
#include "engine/MillisecondClock.h"
#include "support/DrivenClock.h"
#include "support/MessageLoop.h"
#include "editor/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Selects the style call makeButton makes: none for standard, useFilledStyle for filled,
// useMenuItemStyle for menuItem.
enum class Look
{
    standard,
    filled,
    menuItem
};

// The 128 by 32 size is what textArea, fillOf and the corner pixels in the tests assume, so
// changing it moves every pixel they read.
std::unique_ptr<BarButton> makeButton (Look look, const juce::String& text = "TRAFO")
{
    auto button = std::make_unique<BarButton> (text, juce::Font (makeMediumFont (15.0f)));
    button->setSize (128, 32);
    button->setVisible (true);

    // The standard look is the button as constructed, so it gets no style call.
    if (look == Look::filled)
        button->useFilledStyle();
    else if (look == Look::menuItem)
        button->useMenuItemStyle();

    return button;
}

// True when some pixel in the area has the colour: the text's stems are wide
// enough to be fully covered somewhere.
bool showsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Scans row by row and returns at the first pixel within tolerance 3 of the colour; an empty
    // area returns false.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (coloursNear (image.getPixelAt (x, y), colour, 3))
                return true;

    return false;
}

// (8, 16) lies at mid-height of the 32-pixel button, left of the text area (which starts at x 20)
// and clear of the rounded corners.
juce::Colour fillOf (const juce::Image& image)
{
    return image.getPixelAt (8, 16);
}

// Covers x 20 to 108 and y 4 to 28 of the 128 by 32 button, leaving a 20-pixel margin at each side
// and 4 above and below.
const juce::Rectangle<int> textArea { 20, 4, 88, 24 };

// The hover glow eases over 150 ms.
constexpr juce::uint32 hoverFadeMs = 150;

// Backdating the start by the whole fade makes the next timerCallback find the fade elapsed and
// set hoverAmount to its target, with no real waiting.
void settleHover (BarButton& button)
{
    button.hoverStartMs = MillisecondClock::now() - hoverFadeMs;
    button.timerCallback();
}
} // namespace

// Each look is checked at rest, fully hovered and pressed; the active flag switches the expected
// text between darkText and lightText.
TEST (BarButton, LooksHaveTheirColoursAtRestHoverAndDown)
{
    struct Case
    {
        const char* name;
        Look look;
        bool active;
        juce::uint32 restFill, hoverFill, text;
    };

    // Rest and hover fills differ only for the filled and menu item looks; the standard look's
    // hover shows in its outline, checked at the end of the loop.
    const Case cases[] = {
        { "default", Look::standard, false, BarButton::defaultFill, BarButton::defaultFill, BarButton::darkText },
        { "default active", Look::standard, true, BarButton::defaultFill, BarButton::defaultFill, BarButton::lightText },
        { "filled", Look::filled, false, BarButton::filledFill, BarButton::filledHover, 0xffffffff },
        { "menu item", Look::menuItem, false, BarButton::menuItemFill, BarButton::defaultFill, BarButton::darkText },
        { "menu item active", Look::menuItem, true, BarButton::menuItemFill, BarButton::defaultFill, BarButton::lightText },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        auto button = makeButton (testCase.look);
        button->setActive (testCase.active);

        // The filled look only tints with a hover colour or the tint switch.
        button->enableHoverTint();

        // Rendered before any mouse event, while hoverAmount is still 0.
        const auto rest = renderComponent (*button);
        EXPECT_TRUE (coloursNear (fillOf (rest), juce::Colour (testCase.restFill))) << std::hex << fillOf (rest).getARGB();
        EXPECT_TRUE (showsColour (rest, textArea, juce::Colour (testCase.text)));

        // The point (60, 16) is inside the button, so the fade toward full hover begins;
        // settleHover then finishes it, making hoverAmount exactly 1.
        button->mouseEnter (makeMouseEvent (*button, { 60.0f, 16.0f }, {}));
        settleHover (*button);
        const auto hovered = renderComponent (*button);
        EXPECT_FLOAT_EQ (button->hoverAmount, 1.0f);
        EXPECT_TRUE (coloursNear (fillOf (hovered), juce::Colour (testCase.hoverFill))) << std::hex << fillOf (hovered).getARGB();
        EXPECT_TRUE (showsColour (hovered, textArea, juce::Colour (testCase.text)));

        // A press keeps the full glow and the same colours.
        button->mouseDown (makeMouseEvent (*button, { 60.0f, 16.0f }));
        // Finishes whatever fade the press started before the pressed image is drawn.
        settleHover (*button);
        const auto down = renderComponent (*button);
        EXPECT_TRUE (coloursNear (fillOf (down), juce::Colour (testCase.hoverFill)));
        button->mouseUp (makeMouseEvent (*button, { 60.0f, 16.0f }));

        // Only the default look draws the white hover outline.
        const auto edge = hovered.getPixelAt (64, 0);
        // (64, 0) is the middle of the top edge in the hovered image; brightness above 0.9 counts
        // as the white outline, expected for the standard look only.
        EXPECT_EQ (testCase.look == Look::standard, edge.getBrightness() > 0.9f) << std::hex << edge.getARGB();
    }
}

// Without a hoverARGB property the filled look keeps its custom fill even at full hover; once the
// property is set, the fill moves toward it in proportion to hoverAmount.
TEST (BarButton, FilledLookTintsOnlyWhenAsked)
{
    auto plain = makeButton (Look::filled);
    plain->setCustomColours (juce::Colour (0xff3a6ea5), juce::Colour (0xfff2f0e9));
    plain->hoverAmount = 1.0f;
    const auto untinted = renderComponent (*plain);
    EXPECT_TRUE (coloursNear (fillOf (untinted), juce::Colour (0xff3a6ea5)));
    EXPECT_TRUE (showsColour (untinted, textArea, juce::Colour (0xfff2f0e9)));

    plain->getProperties().set ("hoverARGB", (int) 0xfff07b5f);
    EXPECT_TRUE (coloursNear (fillOf (renderComponent (*plain)), juce::Colour (0xfff07b5f)));

    plain->hoverAmount = 0.5f;
    // At hoverAmount 0.5 the expected fill is the halfway blend of the base fill 0xff3a6ea5 and
    // the hover colour 0xfff07b5f.
    EXPECT_TRUE (coloursNear (fillOf (renderComponent (*plain)), juce::Colour (0xff3a6ea5).interpolatedWith (juce::Colour (0xfff07b5f), 0.5f)));

    // alwaysLightText replaces the custom text colour with white.
    plain->alwaysLightText = true;
    EXPECT_TRUE (showsColour (renderComponent (*plain), textArea, juce::Colours::white));
}

// Being disabled overrides both full hover and alwaysLightText: the fill stays menuItemFill and
// the text darkText.
TEST (BarButton, DisabledMenuItemStaysDarkWhileHovered)
{
    auto button = makeButton (Look::menuItem);
    button->alwaysLightText = true;
    button->setEnabled (false);
    button->hoverAmount = 1.0f;

    const auto image = renderComponent (*button);
    EXPECT_TRUE (coloursNear (fillOf (image), juce::Colour (BarButton::menuItemFill)));
    EXPECT_TRUE (showsColour (image, textArea, juce::Colour (BarButton::darkText)));
}

// With a corner size of 0 the outline must reach the opposite corner pixels (0, 0) and (127, 31)
// of the 128 by 32 button.
TEST (BarButton, SquareDefaultButtonDrawsItsHoverOutlineToTheCorner)
{
    auto button = makeButton (Look::standard);
    button->setCornerSize (0.0f);
    EXPECT_FALSE (button->hasRoundedCorners());
    button->hoverAmount = 1.0f;

    const auto image = renderComponent (*button);
    EXPECT_GT (image.getPixelAt (0, 0).getBrightness(), 0.9f);
    EXPECT_GT (image.getPixelAt (127, 31).getBrightness(), 0.9f);
}

TEST (BarButton, HoverEasesInAndReversesWithoutJumping)
{
    DrivenClock clock;
    auto button = makeButton (Look::standard);

    // Halfway through the fade the smoothstep is at one half.
    button->startHoverAnimation (1.0f);
    // 75 ms is half the fade, and smoothstep at t 0.5 gives 3 × 0.25 − 2 × 0.125 = 0.5.
    clock.advance (hoverFadeMs / 2);
    button->timerCallback();
    EXPECT_NEAR (button->hoverAmount, 0.5f, 1.0e-4f);

    // Leaving now fades back from where the glow is.
    const auto reached = button->hoverAmount;
    // x 200 lies outside the 128-wide button, so this is a real exit.
    button->mouseExit (makeMouseEvent (*button, { 200.0f, 16.0f }, {}));
    // The reverse fade starts from the glow reached so far, not from 1, which is what keeps the
    // glow from jumping.
    EXPECT_FLOAT_EQ (button->hoverFrom, reached);
    EXPECT_FLOAT_EQ (button->hoverTo, 0.0f);
    // The clock has not moved since the exit, so the first tick of the reverse fade still yields
    // its starting value.
    button->timerCallback();
    EXPECT_FLOAT_EQ (button->hoverAmount, reached);

    // A fade reaches its target 150 ms after it began, on its own timer.
    button->fadeHoverIn();
    // At 149 ms the fade is still short of 1; after the last millisecond, runMessageLoopUntil
    // waits for the button's own timer to finish it without a manual timerCallback.
    clock.advance (hoverFadeMs - 1);
    button->timerCallback();
    EXPECT_LT (button->hoverAmount, 1.0f);
    clock.advance (1);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return button->hoverAmount >= 1.0f; }));
}

// menuHoverLock is a component property read by name; while it is set, mouseExit leaves the full
// glow in place through 200 ms of message loop.
TEST (BarButton, MenuHoverLockKeepsTheGlow)
{
    auto button = makeButton (Look::menuItem);
    button->hoverAmount = 1.0f;
    button->getProperties().set ("menuHoverLock", true);

    button->mouseExit (makeMouseEvent (*button, { 200.0f, 16.0f }, {}));
    EXPECT_FLOAT_EQ (button->hoverTo, 0.0f) << "no fade was started";
    runMessageLoopFor (200);
    EXPECT_FLOAT_EQ (button->hoverAmount, 1.0f);

    // Clearing the lock later does not by itself start the fade the exit skipped.
    button->getProperties().set ("menuHoverLock", false);
    runMessageLoopFor (50);
    EXPECT_FLOAT_EQ (button->hoverAmount, 1.0f) << "clearing the lock alone does not fade";
}

// A right-button press and release goes to onRightClick only, and the button still counts as
// hovered (hoverTo 1); a plain press and release then goes to onClick only.
TEST (BarButton, RightClickCallsBackWithoutClicking)
{
    auto button = makeButton (Look::menuItem, "A");
    auto clicks = 0, rightClicks = 0;
    button->onClick = [&]
    { ++clicks; };
    button->onRightClick = [&] (const juce::MouseEvent&)
    { ++rightClicks; };

    const auto right = juce::ModifierKeys::rightButtonModifier;
    button->mouseDown (makeMouseEvent (*button, { 10.0f, 10.0f }, right));
    button->mouseUp (makeMouseEvent (*button, { 10.0f, 10.0f }, right));
    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (clicks, 0);
    EXPECT_FLOAT_EQ (button->hoverTo, 1.0f);

    button->mouseDown (makeMouseEvent (*button, { 10.0f, 10.0f }));
    button->mouseUp (makeMouseEvent (*button, { 10.0f, 10.0f }));
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks, 1);
}

// With isPresetDisplay set, the text is centred across the 276-pixel width, overriding centredLeft
// justification and the 30-pixel inset.
TEST (BarButton, PresetDisplayCentresItsText)
{
    auto display = makeButton (Look::menuItem, "Factory/Default");
    display->setSize (276, 34);
    display->alwaysLightText = true;
    display->textJustification = juce::Justification::centredLeft;
    display->textInset = 30;

    const auto left = renderComponent (*display);
    display->getProperties().set ("isPresetDisplay", true);
    const auto centred = renderComponent (*display);

    // Ink starts further right when the text is centred.
    auto firstInk = [] (const juce::Image& image)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (coloursNear (image.getPixelAt (x, 17), juce::Colour (BarButton::lightText), 60))
                return x;
        return -1;
    };

    // Left-justified ink begins just after the 30-pixel inset.
    EXPECT_GE (firstInk (left), 30);
    EXPECT_LT (firstInk (left), 40);
    EXPECT_GT (firstInk (centred), 60);
}

// Draws a mock top bar and panel of buttons into one image, writes it as "bar_buttons", then
// checks fills and text ink of selected buttons in it.
TEST (BarButton, LooksFinished)
{
    juce::Component bar;
    bar.setSize (752, 300);
    std::vector<std::unique_ptr<BarButton>> buttons;

    // Like makeButton but with a given font height and bounds, and the button becomes a child of
    // bar so paintEntireComponent draws it.
    auto add = [&] (const juce::String& text, float height, juce::Rectangle<int> bounds, Look look)
    {
        auto& button = buttons.emplace_back (std::make_unique<BarButton> (text, juce::Font (makeMediumFont (height))));

        if (look == Look::filled)
            button->useFilledStyle();
        else if (look == Look::menuItem)
            button->useMenuItemStyle();

        button->setBounds (bounds);
        bar.addAndMakeVisible (*button);
        return button.get();
    };

    // The top bar: two pills and two single buttons.
    auto* previous = add ("<", 18.0f, { 172, 15, 34, 34 }, Look::menuItem);
    // The previous and next buttons round complementary corner sets and the display between them
    // has none, so the three read as one pill; slots A and B pair up the same way.
    previous->setRoundedCorners (true, false, true, false);
    previous->alwaysLightText = true;
    auto* display = add ("Factory/Default", 17.0f, { 206, 15, 276, 34 }, Look::menuItem);
    display->setCornerSize (0.0f);
    display->alwaysLightText = true;
    display->getProperties().set ("isPresetDisplay", true);
    auto* next = add (">", 18.0f, { 482, 15, 34, 34 }, Look::menuItem);
    next->setRoundedCorners (false, true, false, true);
    next->alwaysLightText = true;
    next->hoverAmount = 1.0f;
    auto* slotA = add ("A", 18.0f, { 528, 15, 34, 34 }, Look::menuItem);
    slotA->setRoundedCorners (true, false, true, false);
    slotA->setActive (true);
    auto* slotB = add ("B", 18.0f, { 562, 15, 34, 34 }, Look::menuItem);
    slotB->setRoundedCorners (false, true, false, true);
    add ("+", 23.0f, { 608, 15, 34, 34 }, Look::menuItem);
    add ("BYP", 18.0f, { 654, 15, 50, 34 }, Look::menuItem)->setToggleState (true, juce::dontSendNotification);

    // Filled state buttons at rest, hovered and active, and default-look buttons.
    const juce::Colour on (0xffec5a37), off (0xff2d2d2d);
    auto* trafo = add ("TRAFO", 15.0f, { 56, 96, 128, 32 }, Look::filled);
    trafo->setCustomColours (on, juce::Colour (0xfff2f0e9));
    auto* tone = add ("TONE: POST", 15.0f, { 56, 136, 128, 32 }, Look::filled);
    tone->setCustomColours (off, juce::Colour (0xfff2f0e9));
    tone->getProperties().set ("hoverARGB", (int) 0xff4c4c4c);
    tone->hoverAmount = 1.0f;
    auto* clip = add ("SAFE", 15.0f, { 56, 176, 128, 32 }, Look::filled);
    clip->setCustomColours (juce::Colour (0xffe0a33a), juce::Colour (0xff1c1c1c));
    add ("OK", 15.0f, { 232, 96, 96, 32 }, Look::standard);
    add ("CANCEL", 15.0f, { 232, 136, 96, 32 }, Look::standard)->hoverAmount = 1.0f;
    auto* outlined = add ("SAVE", 15.0f, { 232, 176, 96, 32 }, Look::filled);
    outlined->setDrawsInnerOutline (true);
    outlined->setCustomColours (juce::Colour (0xfff2f0e9), juce::Colour (0xff1c1c1c));
    auto* disabled = add ("Delete preset", 15.0f, { 376, 96, 200, 32 }, Look::menuItem);
    disabled->setEnabled (false);
    auto* row = add ("Copy state", 15.0f, { 376, 136, 200, 32 }, Look::menuItem);
    row->textJustification = juce::Justification::centredLeft;
    row->textInset = 14;
    row->hoverAmount = 1.0f;
    row->alwaysLightText = true;

    // The image is twice the bar's size and the graphics context is scaled by 2, so every layout
    // coordinate below becomes twice its value in pixels.
    juce::Image image (juce::Image::ARGB, bar.getWidth() * 2, bar.getHeight() * 2, true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        fillEditorBackdrop (g, bar.getLocalBounds());
        auto panel = defaultPanelStyle();
        panel.cornerSize = 12.0f;
        paintPanel (g, { 16.0f, 72.0f, 600.0f, 200.0f }, panel);
        bar.paintEntireComponent (g, true);
    }

    EXPECT_TRUE (writeRender (image, "bar_buttons").existsAsFile());

    // Each button's fill, sampled 4 pixels in from its left edge at mid-height
    // (the render is at twice the size).
    struct Sample
    {
        const char* what;
        juce::Rectangle<int> bounds;
        juce::uint32 argb;
    };

    const Sample samples[] {
        { "menu item at rest", { 172, 15, 34, 34 }, 0xff383838 },
        { "menu item at full hover", { 482, 15, 34, 34 }, 0xff4c4c4c },
        { "active slot button", { 528, 15, 34, 34 }, 0xff383838 },
        { "filled look with its custom fill", { 56, 96, 128, 32 }, 0xffec5a37 },
        { "filled look hovered toward its hover colour", { 56, 136, 128, 32 }, 0xff4c4c4c },
        { "filled look in the limiter's colours", { 56, 176, 128, 32 }, 0xffe0a33a },
        { "default look", { 232, 96, 96, 32 }, 0xff4c4c4c },
        { "disabled menu item", { 376, 96, 200, 32 }, 0xff383838 },
        { "menu row at full hover", { 376, 136, 200, 32 }, 0xff4c4c4c },
    };

    for (const auto& sample : samples)
    {
        // For the first sample this reads pixel (2 × (172 + 4), 2 × 32) = (352, 64).
        const auto pixel = image.getPixelAt (2 * (sample.bounds.getX() + 4), 2 * sample.bounds.getCentreY());
        const juce::Colour expected (sample.argb);
        // Each colour channel may differ by 2; alpha is not compared.
        EXPECT_NEAR (pixel.getRed(), expected.getRed(), 2) << sample.what;
        EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 2) << sample.what;
        EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 2) << sample.what;
    }

    // Text colours: light on the active slot button, dark on the inactive one.
    const auto inkOf = [&image] (juce::Rectangle<int> bounds, juce::Colour fill)
    {
        juce::Colour ink = fill;
        float farthest = 0.0f;

        for (int y = 2 * bounds.getY(); y < 2 * bounds.getBottom(); ++y)
        {
            for (int x = 2 * bounds.getX() + 16; x < 2 * bounds.getRight() - 16; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                const auto distance = std::abs (pixel.getPerceivedBrightness() - fill.getPerceivedBrightness());

                if (distance > farthest)
                {
                    farthest = distance;
                    ink = pixel;
                }
            }
        }

        return ink;
    };

    // The active slot must show light ink and the inactive one dark ink on the same 0xff383838
    // fill.
    EXPECT_GT (inkOf ({ 528, 15, 34, 34 }, juce::Colour (0xff383838)).getPerceivedBrightness(), 0.85f) << "active: light text 0xFFF2F0E9";
    EXPECT_LT (inkOf ({ 562, 15, 34, 34 }, juce::Colour (0xff383838)).getPerceivedBrightness(), 0.15f) << "inactive: dark text 0xFF1C1C1C";
}
