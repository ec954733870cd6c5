/*
 * Fades a fill-only overlay on its timer: each tick adds one fixed step to elapsedSeconds and
 * advances either the fade-in, from startAlpha up to peakAlpha, or the fade-out, from startAlpha
 * down to zero. A finished fade-in either stops the timer to hold the peak or turns into a
 * fade-out starting from the peak. A finished fade-out uses up one cycle and either starts the
 * next one from zero or stops and hides the overlay.
 */
#include "EphemeralOverlay.h"

namespace
{
float phaseProgress (float elapsedSeconds, int lengthMs)
{
    // A length of zero or less counts as 1 ms, so that phase ends on its first tick.
    return juce::jlimit (0.0f, 1.0f, elapsedSeconds / ((float) juce::jmax (lengthMs, 1) / 1000.0f));
}
} // namespace

EphemeralOverlay::EphemeralOverlay()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay()
{
    stopTimer();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    g.setColour (fillColour);
    const auto anyCornerRounded = roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight;

    if (cornerSize > 0.0f && anyCornerRounded)
    {
        const auto bounds = getLocalBounds().toFloat();
        juce::Path shape;
        shape.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize, cornerSize, roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
        g.fillPath (shape);
    }
    else
    {
        g.fillRect (getLocalBounds());
    }
}

void EphemeralOverlay::timerCallback()
{
    elapsedSeconds += secondsPerTick;

    if (fadingOut)
        stepFadeOut();
    else
        stepFadeIn();

    repaint();
}

void EphemeralOverlay::stepFadeIn()
{
    const auto t = phaseProgress (elapsedSeconds, fadeInMs);
    setAlpha (startAlpha + (peakAlpha - startAlpha) * t);

    if (t < 1.0f)
        return;

    if (holdAtPeak)
    {
        stopTimer();
        return;
    }

    startAlpha = peakAlpha;
    fadingOut = true;
    elapsedSeconds = 0.0f;
}

void EphemeralOverlay::stepFadeOut()
{
    const auto t = phaseProgress (elapsedSeconds, fadeOutMs);
    setAlpha ((1.0f - t) * startAlpha);

    if (t < 1.0f)
        return;

    --cyclesRemaining;

    if (! holdAtPeak && cyclesRemaining > 0)
    {
        elapsedSeconds = 0.0f;
        fadingOut = false;
        startAlpha = 0.0f;
        setAlpha (0.0f);
        return;
    }

    stopTimer();
    setVisible (false);
}
