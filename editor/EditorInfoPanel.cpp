#include "BrasswickZRXAudioProcessorEditor.h"

#include "engine/MillisecondClock.h"

void BrasswickZRXAudioProcessorEditor::toggleInfoPanel()
{
    if (infoPanel.isVisible())
    {
        if (infoPanel.isShowing())
            panelAnimator.animateComponent (&infoPanel, infoPanel.getBounds(), 0.0f, panelFadeMs, true, 1.0, 1.0);

        infoPanel.setVisible (false);

        // The click-away layer outlives the fade, so a click during it lands nowhere.
        clickAwayHideAtMs = MillisecondClock::now() + (juce::uint32) clickAwayHideDelayMs;
        clickAwayHider.startTimer (clickAwayHideDelayMs);
    }
    else
    {
        infoPanelClickAway.setVisible (true);
        infoPanel.setAlpha (0.0f);
        infoPanel.setVisible (true);
        panelAnimator.fadeIn (&infoPanel, panelFadeMs);
    }

    refreshOverlayOrder();
}

void BrasswickZRXAudioProcessorEditor::hideClickAwayWhenDue()
{
    clickAwayHider.stopTimer();

    if (isClosing || infoPanel.isVisible())
        return;

    // The trail is measured on the clock: a timer that comes early waits out the rest.
    if (const auto now = MillisecondClock::now(); now < clickAwayHideAtMs)
        clickAwayHider.startTimer ((int) (clickAwayHideAtMs - now));
    else
        infoPanelClickAway.setVisible (false);
}
