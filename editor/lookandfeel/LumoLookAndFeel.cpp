/*
 * Draws the editor's knobs from four embedded bitmaps shared across the process. It picks one by
 * the slider's knob_type property and rotates it to the slider's value. It also resolves every
 * font to an embedded typeface. Each instance copies the shared map at construction and preloads
 * the typefaces, so the first paint does not have to create them.
 */
#include "LumoLookAndFeel.h"

#include "BinaryData.h"
#include "EmbeddedFonts.h"

namespace
{
const juce::Identifier knobTypeProperty ("knob_type");

// Decoded once and kept until the library unloads, so every editor shares the
// same pixels however long apart they are opened.
const std::map<juce::String, juce::Image>& sharedKnobImages()
{
    // A bitmap that fails to decode gives an invalid image, which drawRotarySlider treats like an
    // unknown knob type.
    static const std::map<juce::String, juce::Image> images {
        { "red", juce::ImageCache::getFromMemory (BinaryData::LUMO_Knob_Red_png, BinaryData::LUMO_Knob_Red_pngSize) },
        { "orange", juce::ImageCache::getFromMemory (BinaryData::LUMO_Knob_Orange_png, BinaryData::LUMO_Knob_Orange_pngSize) },
        { "black", juce::ImageCache::getFromMemory (BinaryData::LUMO_Knob_Black_png, BinaryData::LUMO_Knob_Black_pngSize) },
        { "white", juce::ImageCache::getFromMemory (BinaryData::LUMO_Knob_White_png, BinaryData::LUMO_Knob_White_pngSize) },
    };
    return images;
}
} // namespace

LumoLookAndFeel::LumoLookAndFeel()
    : knobImages (sharedKnobImages())
{
    preloadEmbeddedTypefaces();
}

juce::Typeface::Ptr LumoLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    preloadEmbeddedTypefaces();

    if (auto typeface = findEmbeddedTypeface (font))
        return typeface;

    return getMontserratMediumTypeface();
}

juce::AffineTransform LumoLookAndFeel::knobTransform (const juce::Image& knob, float angle, juce::Rectangle<int> area)
{
    const auto imageWidth = (float) knob.getWidth();
    const auto imageHeight = (float) knob.getHeight();
    const auto width = (float) area.getWidth();
    const auto height = (float) area.getHeight();
    // The smaller ratio fits the whole image. A 100x100 image in a 60x40 area gets scale 0.4,
    // becomes 40x40, and is shifted by (10, 0) to sit centred.
    const auto scale = juce::jmin (height / imageHeight, width / imageWidth);

    // The rotation pivots on the image centre in image pixels before scaling, so the knob turns in
    // place.
    return juce::AffineTransform::rotation (angle, imageWidth / 2.0f, imageHeight / 2.0f)
        .scaled (scale)
        .translated ((width - scale * imageWidth) / 2.0f, (height - scale * imageHeight) / 2.0f);
}

void LumoLookAndFeel::drawRotarySlider (juce::Graphics& g,
                                        int x,
                                        int y,
                                        int width,
                                        int height,
                                        float sliderPos,
                                        float rotaryStartAngle,
                                        float rotaryEndAngle,
                                        juce::Slider& slider)
{
    // A slider without the property yields an empty string, which is not a key in the map.
    const auto found = knobImages.find (slider.getProperties()[knobTypeProperty].toString());

    // The size checks also keep knobTransform from dividing by a zero width or height.
    if (found == knobImages.end() || ! found->second.isValid() || found->second.getWidth() < 1 || found->second.getHeight() < 1)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    // The knob fills the whole component, whatever area the slider offers.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // A sliderPos of 0.5 turns the knob to the midpoint between the start and end angles.
    g.drawImageTransformed (found->second, knobTransform (found->second, angle, slider.getLocalBounds()));
}
