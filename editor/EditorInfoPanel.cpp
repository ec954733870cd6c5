#include "BrasswickZRXAudioProcessorEditor.h"

void BrasswickZRXAudioProcessorEditor::toggleInfoPanel()
{
    if (infoPanel.isVisible())
    {
        if (infoPanel.isShowing())
            panelAnimator.animateComponent (&infoPanel, infoPanel.getBounds(), 0.0f, panelFadeMs, true, 1.0, 1.0);

        infoPanel.setVisible (false);

        // The click-away layer outlives the fade, so a click during it lands nowhere.
        juce::Timer::callAfterDelay (clickAwayHideDelayMs,
                                     [safeThis = SafeEditor (this)]
                                     {
                                         if (safeThis != nullptr && ! safeThis->infoPanel.isVisible())
                                             safeThis->infoPanelClickAway.setVisible (false);
                                     });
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
