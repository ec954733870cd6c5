#pragma once

#include <juce_graphics/juce_graphics.h>

/** The four knob bitmaps: a round knob seen from above, pointer at 12 o'clock.

    The editor turns the bitmap to the knob's value, so every shade is concentric:
    nothing in the picture may reveal a light source that would turn with it.
*/
namespace KnobImages
{
/** Outer radius of the knurled skirt, as a fraction of half the image size; the
    background places its scale just outside it. */
constexpr float skirtRadius = 0.80f;

/** The cap colours of the two large knobs, which the background repeats under their captions. */
constexpr juce::uint32 redCap = 0xffcf3236;
constexpr juce::uint32 orangeCap = 0xffee6a2f;

struct Style
{
    juce::String fileName;
    int size = 0;
    juce::Colour capCentre, capEdge, capRim;
    juce::Colour skirtInner, skirtOuter, knurl, skirtRim;
    juce::Colour pointer, pointerEdge;
};

/** The knobs in the order the plug-in's resource table lists them. */
juce::Array<Style> getStyles();

juce::Image draw (const Style& style);
} // namespace KnobImages
