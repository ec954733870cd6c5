/*
 * Paints a flat button in one of three looks: filled, menu item, or default, with filled taking
 * precedence. paintButton fills the shape, picks a text colour from the toggle, active and
 * custom-colour state, draws the text, then adds the optional outlines. Hover is a value eased
 * between 0 and 1 by a 16 ms timer from mouse events, and both the fill tint and the outline glow
 * read it. Right presses bypass the base Button entirely, so they never press or click it.
 */
#include "BarButton.h"

#include "HoverFade.h"

namespace
{
const juce::Identifier hoverColourProperty ("hoverARGB");
const juce::Identifier menuHoverLockProperty ("menuHoverLock");
const juce::Identifier presetDisplayProperty ("isPresetDisplay");

// Hover amounts at or below this are treated as no hover, so a fade that settles near zero draws
// nothing.
constexpr float visibleHover = 0.001f;

// A modified preset's mark at the end of the preset display's text, with the
// space that pads the text.
const juce::String modifiedMark (" * ");
} // namespace

BarButton::BarButton (const juce::String& buttonText, const juce::Font& fontToUse)
    : juce::Button (buttonText)
    , font (fontToUse)
{
    setButtonText (buttonText);
}

BarButton::~BarButton()
{
    stopTimer();
}

void BarButton::setCustomColours (juce::Colour newBackground, juce::Colour newText)
{
    customBackground = newBackground;
    customText = newText;
    hasCustomColours = true;
    repaint();
}

void BarButton::setCornerSize (float newCornerSize)
{
    cornerSize = newCornerSize;
    repaint();
}

void BarButton::setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

void BarButton::useMenuItemStyle()
{
    menuItemStyle = true;
    repaint();
}

void BarButton::useFilledStyle() { filledStyle = true; }
void BarButton::enableHoverTint() { hoverTintEnabled = true; }
void BarButton::setDrawsInnerOutline (bool shouldDraw) { drawsInnerOutline = shouldDraw; }

void BarButton::setActive (bool shouldBeActive)
{
    // The early return skips a repaint when the state does not change.
    if (isActive == shouldBeActive)
        return;

    isActive = shouldBeActive;
    repaint();
}

BarButton::RoundedCorners BarButton::getRoundedCorners() const
{
    return { roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight };
}

bool BarButton::hasRoundedCorners() const
{
    // A zero corner size, or no corner marked round, makes every shape a plain rectangle.
    return cornerSize > 0.0f && (roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight);
}

void BarButton::startHoverAnimation (float target)
{
    // Starting from the current amount lets a reversal continue from where the fade stands:
    // leaving at 0.6 fades from 0.6 down to 0.
    hoverFrom = hoverAmount;
    hoverTo = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = MillisecondClock::now();
    // Calling startTimer again restarts a timer that is already running, so only one fade is ever
    // in progress.
    startTimer (16);
}

void BarButton::timerCallback()
{
    const auto step = stepHoverFade (hoverFrom, hoverTo, hoverStartMs, hoverFadeMs);
    hoverAmount = step.amount;

    if (step.finished)
        stopTimer();

    // Every step repaints, including the last, so the final amount is the one drawn.
    repaint();
}

void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    startHoverAnimation (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    // With menuHoverLock set, the glow stays lit after the mouse leaves.
    if (! (bool) getProperties()[menuHoverLockProperty])
        startHoverAnimation (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    // A right press never reaches Button::mouseDown, so the button is not pressed. It only glows
    // and runs onRightClick.
    if (e.mods.isRightButtonDown())
    {
        rightButtonPressed = true;
        startHoverAnimation (1.0f);

        if (onRightClick)
            onRightClick (e);

        return;
    }

    rightButtonPressed = false;
    juce::Button::mouseDown (e);
    startHoverAnimation (1.0f);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    // Swallows the release that matches a right press, so Button never gets a mouse-up for a press
    // it never saw.
    if (rightButtonPressed)
    {
        rightButtonPressed = false;
        return;
    }

    juce::Button::mouseUp (e);
}

juce::Path BarButton::roundedShape (juce::Rectangle<float> area, float corner) const
{
    juce::Path shape;
    shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner, roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
    return shape;
}

void BarButton::fillButtonShape (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area) const
{
    g.setColour (colour);

    if (hasRoundedCorners())
        g.fillPath (roundedShape (area, cornerSize));
    else
        g.fillRect (area);
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto textColour = paintFillAndChooseTextColour (g, getLocalBounds().toFloat());
    paintText (g, textColour);

    if (drawsInnerOutline)
        paintInnerOutline (g);

    // Only the default look shows hover as an outline; the filled and menu-item looks show it in
    // their fill.
    if (! filledStyle && ! menuItemStyle)
        paintHoverOutline (g);
}

juce::Colour BarButton::paintFillAndChooseTextColour (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Text counts as lit when the button is toggled on, marked active, or forced to light text.
    const auto lit = getToggleState() || isActive || alwaysLightText;

    if (filledStyle)
    {
        auto fill = hasCustomColours ? customBackground : juce::Colour (filledFill);
        const auto& props = getProperties();
        const auto hasHoverColour = props.contains (hoverColourProperty);
        // The property is held as an int, and the cast back to uint32 keeps the alpha byte intact.
        const auto hover = hasHoverColour ? juce::Colour ((juce::uint32) (int) props[hoverColourProperty]) : juce::Colour (filledHover);

        // A hover amount of 0.25 moves the fill a quarter of the way toward the hover colour.
        if ((hoverTintEnabled || hasHoverColour) && hoverAmount > visibleHover)
            fill = fill.interpolatedWith (hover, juce::jlimit (0.0f, 1.0f, hoverAmount));

        fillButtonShape (g, fill, area);

        // alwaysLightText takes priority over a custom text colour.
        if (alwaysLightText)
            return juce::Colours::white;

        return hasCustomColours ? customText : juce::Colours::white;
    }

    if (menuItemStyle)
    {
        const auto enabled = isEnabled();
        // A disabled menu item shows no hover and always uses dark text.
        const auto hover = enabled ? juce::jlimit (0.0f, 1.0f, hoverAmount) : 0.0f;
        fillButtonShape (g, juce::Colour (menuItemFill).interpolatedWith (juce::Colour (defaultFill), hover), area);

        return juce::Colour (enabled && lit ? lightText : darkText);
    }

    fillButtonShape (g, juce::Colour (defaultFill), area);
    return juce::Colour (lit ? lightText : darkText);
}

void BarButton::paintText (juce::Graphics& g, juce::Colour textColour)
{
    g.setColour (textColour);
    g.setFont (font);

    // The text area leaves one pixel free on each side.
    auto area = juce::Rectangle<int> (1, 0, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight()));

    if ((bool) getProperties()[presetDisplayProperty])
    {
        paintPresetDisplayText (g, area);
        return;
    }

    // The inset is applied on both sides. For a 100 px wide button with inset 8, the area becomes
    // x 9 and width 98 - 16 = 82.
    if (textInset >= 1)
        area = area.withTrimmedLeft (textInset).withWidth (juce::jmax (0, area.getWidth() - 2 * textInset));

    // Passing true draws an ellipsis when the text does not fit.
    g.drawText (getButtonText(), area, textJustification, true);
}

// A name too long for the preset display is shortened, and a modified preset's
// mark after it stays: a cut that took the mark would show the preset as saved.
void BarButton::paintPresetDisplayText (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto text = getButtonText();
    const auto width = (float) area.getWidth();

    // Text that fits, or has no modified mark, is drawn whole and centred.
    if (! text.endsWith (modifiedMark) || juce::GlyphArrangement::getStringWidth (font, text) <= width)
    {
        g.drawText (text, area, juce::Justification::centred, true);
        return;
    }

    const auto markWidth = juce::GlyphArrangement::getStringWidth (font, modifiedMark);
    juce::GlyphArrangement arrangement;
    // The name without its mark is cut to the width left after the mark. At width 120 with a 14 px
    // mark, the name gets 106 px and an ellipsis.
    arrangement.addCurtailedLineOfText (font, text.dropLastCharacters (modifiedMark.length()), 0.0f, 0.0f, juce::jmax (0.0f, width - markWidth), true);
    // The mark starts at the right edge of the cut name's box, measured with whitespace included,
    // so the padding around the mark is kept.
    arrangement.addLineOfText (font, modifiedMark, arrangement.getBoundingBox (0, -1, true).getRight(), 0.0f);
    // The cut name and the mark are then centred together as one line.
    arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), (float) area.getX(), (float) area.getY(), width, (float) area.getHeight(), juce::Justification::centred);
    arrangement.draw (g);
}

void BarButton::paintInnerOutline (juce::Graphics& g)
{
    // The outline sits one pixel inside the edge, and its corner shrinks by one to follow the
    // fill's curve.
    const juce::Rectangle<float> area (1.0f, 1.0f, juce::jmax (0.0f, (float) getWidth() - 2.0f), juce::jmax (0.0f, (float) getHeight() - 2.0f));
    g.setColour (juce::Colour (darkText));

    juce::Path outline;

    if (hasRoundedCorners())
        outline = roundedShape (area, juce::jmax (0.0f, cornerSize - 1.0f));
    else
        outline.addRectangle (area);

    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void BarButton::paintHoverOutline (juce::Graphics& g)
{
    if (hoverAmount <= visibleHover)
        return;

    const juce::Rectangle<float> area (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f), juce::jmax (0.0f, (float) getHeight() - 1.0f));
    // The outline's opacity follows the hover amount, so it fades in and out with the hover.
    g.setColour (juce::Colours::white.withAlpha (hoverAmount));

    // Stroked on the half-pixel line, so the outline is one crisp pixel wide.
    juce::Path outline;

    if (hasRoundedCorners())
        outline = roundedShape (area, juce::jmax (0.0f, cornerSize - 0.5f));
    else
        outline.addRectangle (area);

    g.strokePath (outline, juce::PathStrokeType (1.0f));
}
