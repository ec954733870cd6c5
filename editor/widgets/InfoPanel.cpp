/*
 * Paints the info panel through the shared panel style with its own corner size, and eases the
 * logo hit box's hover glow: entering or pressing aims hoverAmount at 1, leaving aims it at 0, and
 * a 16 ms timer steps the fade until stepHoverFade reports it over. The look-and-feel paints that
 * glow from hoverAmount for the hit box, and at full strength for any other button while it is
 * highlighted or down. The click-away overlay only passes presses on to onClick.
 */
#include "InfoPanel.h"

#include "HoverFade.h"
#include "PanelRenderer.h"

void InfoPanel::paint (juce::Graphics& g)
{
    auto style = defaultPanelStyle();
    style.cornerSize = cornerSize;
    paintPanel (g, getLocalBounds().toFloat(), style);
}

InfoPanelToggleButton::~InfoPanelToggleButton()
{
    stopTimer();
}

void InfoPanelToggleButton::startHoverAnimation (float target)
{
    // Each fade starts from the current amount, so leaving mid-fade eases back from where the glow
    // stands.
    hoverFrom = hoverAmount;
    hoverTo = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = MillisecondClock::now();
    startTimer (16);
}

void InfoPanelToggleButton::timerCallback()
{
    const auto step = stepHoverFade (hoverFrom, hoverTo, hoverStartMs, hoverFadeMs);
    hoverAmount = step.amount;

    if (step.finished)
        stopTimer();

    repaint();
}

void InfoPanelToggleButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    startHoverAnimation (1.0f);
}

void InfoPanelToggleButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    startHoverAnimation (0.0f);
}

void InfoPanelToggleButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    startHoverAnimation (1.0f);
}

void InfoPanelToggleButton::mouseUp (const juce::MouseEvent& e)
{
    // A release starts no fade: the glow stays until the pointer leaves.
    juce::TextButton::mouseUp (e);
}

void KyvDSPHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isHighlighted, bool isDown)
{
    auto strength = 0.0f;

    if (auto* toggle = dynamic_cast<InfoPanelToggleButton*> (&button))
    {
        strength = toggle->hoverAmount;

        if (strength <= 0.001f)
            return;
    }
    else
    {
        if (! (isHighlighted || isDown))
            return;

        strength = 1.0f;
    }

    g.setColour (juce::Colour (glowColour).withAlpha (strength * glowOpacity));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), glowCornerSize);
}

InfoPanelClickAwayOverlay::InfoPanelClickAwayOverlay()
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
    setMouseClickGrabsKeyboardFocus (false);
}

InfoPanelClickAwayOverlay::~InfoPanelClickAwayOverlay() = default;

void InfoPanelClickAwayOverlay::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}
