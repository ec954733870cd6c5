/*
 * Places every child of the editor and paints its background. Most bounds are fixed pixel
 * positions, but the right end of the top bar, the bypass dimming, the click-away layer and an
 * open dialog host follow the editor's size. paint keeps one copy of the background resampled to
 * device pixels and rebuilds it only when that pixel size changes.
 */
#include "BrasswickZRXAudioProcessorEditor.h"

namespace
{
constexpr int barY = 15;
constexpr int barHeight = 34;
constexpr int barButtonWidth = 34;
constexpr int groupGap = 12;
constexpr int presetDisplayX = 206;
constexpr int topBarHeight = 60;
} // namespace

void BrasswickZRXAudioProcessorEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The top bar packs from the right edge inwards; "<", the display and ">"
    // touch, as do "A" and "B".
    prevPresetButton.setBounds (172, barY, barButtonWidth, barHeight);
    bypassButton.setBounds (w - 98, barY, 50, barHeight);
    // Each group sits one gap left of the group after it. With a width of 800, bypass is at 702,
    // extras at 656, B at 610, A at 576 and next at 530, so the display spans 206 to 530 and is
    // 324 wide.
    extrasToggleButton.setBounds (bypassButton.getX() - barButtonWidth - groupGap, barY, barButtonWidth, barHeight);
    slotBButton.setBounds (extrasToggleButton.getX() - barButtonWidth - groupGap, barY, barButtonWidth, barHeight);
    slotAButton.setBounds (slotBButton.getX() - barButtonWidth, barY, barButtonWidth, barHeight);
    nextPresetButton.setBounds (slotAButton.getX() - barButtonWidth - groupGap, barY, barButtonWidth, barHeight);
    presetDisplayButton.setBounds (presetDisplayX, barY, nextPresetButton.getX() - presetDisplayX, barHeight);

    tubeMixKnob.setBounds (48, 144, 128, 128);
    tapeMixKnob.setBounds (208, 144, 128, 128);
    toneTiltKnob.setBounds (368, 176, 64, 64);
    inputGainKnob.setBounds (448, 120, 64, 64);
    outputGainKnob.setBounds (448, 232, 64, 64);

    infoPanelToggle.setBounds (32, 0, 128, 64);
    infoPanel.setBounds (8, 72, 240, 288);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);

    extrasPanel.setBounds (504, 72, 240, 296);
    // The advanced panel takes the same place as the extras panel.
    advancedPanel.setBounds (extrasPanel.getBounds());

    clipModeButton.setBounds (56, 24, 128, 32);
    trafoButton.setBounds (56, 64, 128, 32);
    toneButton.setBounds (56, 104, 128, 32);
    lowCutKnob.setBounds (16, 152, 64, 64);
    globalMixKnob.setBounds (88, 152, 64, 64);
    highCutKnob.setBounds (160, 152, 64, 64);
    hpfLabel.setBounds (16, 224, 64, 16);
    mixLabel.setBounds (88, 224, 64, 16);
    lpfLabel.setBounds (160, 224, 64, 16);

    v3AmountKnob.setBounds (16, 152, 64, 64);
    v3AmountLabel.setBounds (16, 224, 64, 16);
    trafoAmountKnob.setBounds (160, 152, 64, 64);
    trafoAmountLabel.setBounds (160, 224, 64, 16);
    v3Button.setBounds (56, 24, 128, 32);
    tanh27Button.setBounds (56, 64, 128, 32);

    versionLabel.setBounds (16, 256, 208, 16);
    levelMeter.setBounds (648, 72, 48, 272);

    // Everything below the top bar dims while bypassed.
    bypassOverlay.setBounds (0, topBarHeight, w, juce::jmax (h - topBarHeight, 0));
    // The click-away layer covers the whole editor, top bar included.
    infoPanelClickAway.setBounds (0, 0, w, h);

    // An open dialog is stretched over the new size and brought to the front with keyboard focus.
    if (openDialogCount.load() > 0)
    {
        if (auto* host = activeDialogHost.getComponent())
        {
            host->setBounds (0, 0, w, h);
            host->toFront (true);
        }
    }
}

void BrasswickZRXAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Without a loaded background image, nothing is painted.
    if (! backgroundImage.isValid())
        return;

    // The background, stretched to fill the editor, is resampled once per pixel
    // scale and then copied: a meter tick redraws the part under the meter
    // without resampling it again.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& background = backgroundAtScale (scale);
    // The copy is in device pixels, so this transform scales it back down: an 800 by 400 editor at
    // scale 2 has a 1600 by 800 copy, drawn at 0.5 in each direction.
    g.drawImageTransformed (background, juce::AffineTransform::scale ((float) getWidth() / (float) background.getWidth(), (float) getHeight() / (float) background.getHeight()));
}

const juce::Image& BrasswickZRXAudioProcessorEditor::backgroundAtScale (float scale)
{
    // At least one pixel each way, so a zero-sized editor still gets a valid image.
    const auto width = juce::jmax (1, juce::roundToInt ((float) getWidth() * scale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) getHeight() * scale));

    if (! scaledBackground.isValid() || scaledBackground.getWidth() != width || scaledBackground.getHeight() != height)
    {
        scaledBackground = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (scaledBackground);
        // fillDestination stretches the source to the cache's exact size without keeping its
        // aspect ratio.
        g.drawImage (backgroundImage, scaledBackground.getBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    }

    return scaledBackground;
}
