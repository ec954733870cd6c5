/*
 * Paints each knob bitmap from code. getStyles builds one Style per knob from a shared dark or
 * light palette plus that knob's own cap colours, and draw paints the style into a transparent
 * square image. Layers go shadow, knurled skirt, cap, pointer, each sized as a fraction of half
 * the image size about the centre, so each later layer covers the one before. All shading is
 * concentric radial gradients and rings about the centre.
 */
#include "KnobImages.h"

namespace KnobImages
{
namespace
{
// Proportions as fractions of half the image size.
constexpr float shadowRadius = 0.98f;
// The cap hides the inner 0.64 of the knob, so the knurls show only in the ring between the cap
// and skirtRadius.
constexpr float capRadius = 0.64f;
// The pointer runs from half the radius out to 0.77, above the centre; for size 128 (half 64) that
// is from 32 to about 49 px from the centre.
constexpr float pointerInner = 0.50f;
constexpr float pointerOuter = 0.77f;

// Large images get a wider pointer and more knurl teeth: size 256 gets 7 px and 72 teeth, size 128
// gets 4.6 px and 40.
float pointerWidthFor (int size) { return size >= 256 ? 7.0f : 4.6f; }
int knurlCountFor (int size) { return size >= 256 ? 72 : 40; }

juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f };
}

juce::ColourGradient radialGradient (juce::Point<float> centre, float radius, juce::Colour inner, juce::Colour outer)
{
    // Passing true makes the gradient radial, with its second point radius to the right, so colour
    // stop proportions are fractions of radius.
    return { inner, centre, outer, centre.translated (radius, 0.0f), true };
}

// A soft contact shadow that falls off evenly all around the disc.
void drawShadow (juce::Graphics& g, juce::Point<float> centre, float half)
{
    const auto outer = half * shadowRadius;
    auto gradient = radialGradient (centre, outer, juce::Colours::black.withAlpha (0.6f), juce::Colours::transparentBlack);
    // Stops are fractions of outer, hence the division: the dark band holds to 0.776 / 0.98, about
    // 0.79, and fades to 0.22 alpha by 0.87 / 0.98, about 0.89, just outside the skirt.
    gradient.addColour (skirtRadius * 0.97f / shadowRadius, juce::Colours::black.withAlpha (0.55f));
    gradient.addColour ((skirtRadius + 0.07f) / shadowRadius, juce::Colours::black.withAlpha (0.22f));
    g.setGradientFill (gradient);
    g.fillEllipse (circle (centre, outer));
}

void drawSkirt (juce::Graphics& g, const Style& style, juce::Point<float> centre, float half)
{
    const auto radius = half * skirtRadius;
    auto gradient = radialGradient (centre, radius, style.skirtInner, style.skirtOuter);
    // Holding the inner colour out to 0.8 of the skirt radius puts the whole darkening in the
    // exposed ring outside the cap.
    gradient.addColour (capRadius / skirtRadius, style.skirtInner);
    g.setGradientFill (gradient);
    g.fillEllipse (circle (centre, radius));

    // Knurled grip: a groove and a faint ridge for each tooth.
    const auto count = knurlCountFor (style.size);
    const auto innerRadius = half * (capRadius + 0.05f);
    const auto outerRadius = radius - half * 0.025f;
    const auto grooveWidth = half * 0.022f;

    for (int i = 0; i < count; ++i)
    {
        // With 72 teeth the grooves are 5 degrees apart, the first at 12 o'clock, and each ridge
        // sits 2.5 degrees after its groove, halfway to the next.
        const auto groove = juce::MathConstants<float>::twoPi * (float) i / (float) count;
        const auto ridge = groove + juce::MathConstants<float>::pi / (float) count;

        g.setColour (style.knurl);
        g.drawLine ({ centre.getPointOnCircumference (innerRadius, groove), centre.getPointOnCircumference (outerRadius, groove) }, grooveWidth);
        g.setColour (style.skirtRim.withMultipliedAlpha (0.5f));
        g.drawLine ({ centre.getPointOnCircumference (innerRadius, ridge), centre.getPointOnCircumference (outerRadius, ridge) }, grooveWidth * 0.6f);
    }

    g.setColour (style.skirtRim);
    g.drawEllipse (circle (centre, radius - half * 0.012f), half * 0.016f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (circle (centre, radius), half * 0.012f);
}

void drawCap (juce::Graphics& g, const Style& style, juce::Point<float> centre, float half)
{
    const auto radius = half * capRadius;

    // The seam between skirt and cap.
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // Filled before the cap and 0.03 of half wider, this leaves a dark ring between the cap and
    // the knurls, which start at 0.69 of half.
    g.fillEllipse (circle (centre, radius + half * 0.03f));

    auto gradient = radialGradient (centre, radius, style.capCentre, style.capEdge);
    gradient.addColour (0.6, style.capCentre.interpolatedWith (style.capEdge, 0.25f));
    g.setGradientFill (gradient);
    g.fillEllipse (circle (centre, radius));

    // Faint spun rings keep the flat face from looking like plastic.
    for (auto ringRadius = half * 0.06f; ringRadius < radius - half * 0.04f; ringRadius += half * 0.035f)
    {
        // Rings start at 0.06 of half and step by 0.035 of half until 0.04 of half inside the cap
        // edge; at 0.08 of the rim alpha they barely tint the face.
        g.setColour (style.capRim.withMultipliedAlpha (0.08f));
        g.drawEllipse (circle (centre, ringRadius), half * 0.008f);
    }

    g.setColour (style.capRim);
    g.drawEllipse (circle (centre, radius - half * 0.018f), half * 0.024f);
}

void drawPointer (juce::Graphics& g, const Style& style, juce::Point<float> centre, float half)
{
    const auto width = pointerWidthFor (style.size);
    // The bar's top sits half * pointerOuter above the centre, so it points to 12 o'clock; at size
    // 256 it spans about 64 to 98.6 px above the centre.
    const juce::Rectangle<float> bar { centre.x - width * 0.5f,
                                       centre.y - half * pointerOuter,
                                       width,
                                       half * (pointerOuter - pointerInner) };

    g.setColour (style.pointerEdge);
    // The edge colour fills the same bar grown by 0.015 of half on every side, painted first so a
    // thin outline stays around the pointer.
    g.fillRoundedRectangle (bar.expanded (half * 0.015f), width * 0.5f + half * 0.015f);
    g.setColour (style.pointer);
    g.fillRoundedRectangle (bar, width * 0.5f);
}

// Only the file name, size and cap colours come from the arguments; lightKnob picks one of two
// fixed palettes for everything else, giving the light knob a dark pointer and the dark knobs a
// light one.
Style makeStyle (const char* fileName, int size, juce::uint32 capCentre, juce::uint32 capEdge, bool lightKnob)
{
    Style style;
    style.fileName = fileName;
    style.size = size;
    style.capCentre = juce::Colour (capCentre);
    style.capEdge = juce::Colour (capEdge);

    if (lightKnob)
    {
        style.capRim = juce::Colours::white.withAlpha (0.8f);
        style.skirtInner = juce::Colour (0xffc9c9c4);
        style.skirtOuter = juce::Colour (0xffa9a9a4);
        style.knurl = juce::Colour (0xff6e6e6a).withAlpha (0.55f);
        style.skirtRim = juce::Colours::white.withAlpha (0.45f);
        style.pointer = juce::Colour (0xff17181a);
        style.pointerEdge = juce::Colours::white.withAlpha (0.35f);
    }
    else
    {
        style.capRim = juce::Colours::white.withAlpha (0.16f);
        style.skirtInner = juce::Colour (0xff2a2b2f);
        style.skirtOuter = juce::Colour (0xff1b1c1f);
        style.knurl = juce::Colours::black.withAlpha (0.6f);
        style.skirtRim = juce::Colours::white.withAlpha (0.12f);
        style.pointer = juce::Colour (0xfff4f2ee);
        style.pointerEdge = juce::Colours::black.withAlpha (0.3f);
    }

    return style;
}
} // namespace

juce::Array<Style> getStyles()
{
    // The two 256 px knobs take their cap centres from orangeCap and redCap; the 128 px black and
    // white knobs use literal colours.
    return { makeStyle ("LUMO_Knob_Black.png", 128, 0xff2c2d31, 0xff1f2023, false),
             makeStyle ("LUMO_Knob_Orange.png", 256, orangeCap, 0xffd2501f, false),
             makeStyle ("LUMO_Knob_Red.png", 256, redCap, 0xffab2128, false),
             makeStyle ("LUMO_Knob_White.png", 128, 0xffefeeeb, 0xffd9d8d3, true) };
}

juce::Image draw (const Style& style)
{
    // The true argument clears the image to transparent, so everything outside the shadow disc
    // stays see-through.
    juce::Image image (juce::Image::ARGB, style.size, style.size, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // Every radius is a fraction of half; for size 128 half is 64 and the centre is (64, 64).
    const auto half = (float) style.size * 0.5f;
    const juce::Point<float> centre { half, half };

    // Each layer paints over the previous one, so drawing the shadow later would cover the knob.
    drawShadow (g, centre, half);
    drawSkirt (g, style, centre, half);
    drawCap (g, style, centre, half);
    drawPointer (g, style, centre, half);
    return image;
}
} // namespace KnobImages
