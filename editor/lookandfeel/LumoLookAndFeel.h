#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// The editor's look: embedded typefaces for every font, and each knob drawn as a
// bitmap turned to its value, chosen by the slider's "knob_type" property ("red",
// "orange", "black" or "white"; anything else gets the framework's own knob).
class LumoLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LumoLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawRotarySlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPos,
                           float rotaryStartAngle,
                           float rotaryEndAngle,
                           juce::Slider& slider) override;

    // Turns the knob image to the angle and fits it, centred, into the area.
    static juce::AffineTransform knobTransform (const juce::Image& knob, float angle, juce::Rectangle<int> area);

    std::map<juce::String, juce::Image> knobImages;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumoLookAndFeel)
};
