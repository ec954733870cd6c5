/*
 * Paints the editor's background in software at scale times the editor size. The layers go in
 * order, later ones over earlier: surface, top bar, logo, two plates, knob scales and captions,
 * the meter well with its dB marks, and the maker's name. Positions are in editor pixels, and one
 * scaling transform maps them onto the image. Grain is added to the finished pixels. The knob
 * table drives both scale and caption drawing, and the meter's caption borrows the output knob's
 * line.
 */
#include "BackgroundImage.h"
#include "KnobImages.h"

namespace BackgroundImage
{
namespace
{
// Everything below is laid out in editor pixels; the image is drawn at twice that.
const juce::Colour surfaceTop { 0xff1f1f21 };
const juce::Colour surfaceBottom { 0xff141415 };
const juce::Colour barTop { 0xff0e0e0f };
const juce::Colour barBottom { 0xff131314 };
const juce::Colour plateColour { 0xff1d1d1f };
const juce::Colour accent { 0xffec5a37 };
const juce::Colour captionColour { 0xffd3d4d7 };
const juce::Colour smallCaptionColour { 0xffa6a8ad };
const juce::Colour scaleColour { 0xff4d5056 };
const juce::Colour scaleMarkColour { 0xff8b8e94 };
const juce::Colour scaleTextColour { 0xff6f7278 };

// drawSurface's gradient starts at this height, so the surface meets the bar on one line.
constexpr float barHeight = 60.0f;
// The logo and its tag are centred in this box as one block.
const juce::Rectangle<float> logoArea { 32.0f, 0.0f, 128.0f, 64.0f };
const juce::Rectangle<float> mainPlate { 24.0f, 76.0f, 544.0f, 280.0f };
const juce::Rectangle<float> meterPlate { 592.0f, 76.0f, 136.0f, 280.0f };
// ledColumnsArea centres the LED grid in these bounds.
const juce::Rectangle<float> meterBounds { 648.0f, 72.0f, 48.0f, 272.0f };

// The slider's default rotary travel, measured clockwise from 12 o'clock.
constexpr float travelStart = -0.8f * juce::MathConstants<float>::pi;
// Ten equal steps across this 1.6π travel put a tick every 0.16π, 28.8 degrees.
constexpr float travelEnd = 0.8f * juce::MathConstants<float>::pi;

// A knob's place and how it is dressed. Main knobs get longer ticks, end labels and a large
// caption with an accent bar; the rest get short ticks and a small caption.
struct KnobPlacement
{
    const char* caption;
    juce::Rectangle<float> bounds;
    bool isMain;
    bool marksCentre; // a bipolar control: flat or 0 dB sits at 12 o'clock
    // Read only for main knobs, for the bar under the caption.
    juce::Colour accent;
};

// Order matters to outputKnob, taken by index 4, and to draw order.
const KnobPlacement knobs[] = {
    { "TUBE", { 48.0f, 144.0f, 128.0f, 128.0f }, true, false, juce::Colour (KnobImages::redCap) },
    { "TAPE", { 208.0f, 144.0f, 128.0f, 128.0f }, true, false, juce::Colour (KnobImages::orangeCap) },
    { "TONE", { 368.0f, 176.0f, 64.0f, 64.0f }, false, true, {} },
    { "INPUT", { 448.0f, 120.0f, 64.0f, 64.0f }, false, true, {} },
    { "OUTPUT", { 448.0f, 232.0f, 64.0f, 64.0f }, false, true, {} },
};

// The meter's caption sits on the line of the output knob's.
const KnobPlacement& outputKnob = knobs[4];

// The level in dB at which each LED of the meter lights fully, bottom to top.
const char* const meterMarks[] = { "-50", "-40", "-30", "-24", "-18", "-12", "-7", "-3", "0" };

juce::Font makeFont (juce::Typeface::Ptr typeface, float height, float tracking)
{
    // Tracking goes in as the kerning factor, extra space between letters in proportion to the
    // height.
    return juce::Font (juce::FontOptions (typeface).withHeight (height).withKerningFactor (tracking));
}

void drawSurface (juce::Graphics& g)
{
    const juce::Rectangle<float> area { 0.0f, 0.0f, (float) editorWidth, (float) editorHeight };

    // Above its start point the gradient holds surfaceTop, and drawTopBar paints over that part.
    g.setGradientFill ({ surfaceTop, 0.0f, barHeight, surfaceBottom, 0.0f, (float) editorHeight, false });
    g.fillRect (area);

    // A wide, soft pool of light in the middle of the panel.
    const juce::Point<float> pool { 330.0f, 200.0f };
    // A radial gradient: the second point sets a radius of 420 pixels, where the white has faded
    // out.
    g.setGradientFill ({ juce::Colours::white.withAlpha (0.035f), pool, juce::Colours::transparentWhite, pool.translated (420.0f, 0.0f), true });
    g.fillRect (area);
}

void drawTopBar (juce::Graphics& g)
{
    g.setGradientFill ({ barTop, 0.0f, 0.0f, barBottom, 0.0f, barHeight, false });
    g.fillRect (0.0f, 0.0f, (float) editorWidth, barHeight);

    // A dark line on the bar's last pixel row and a faint half-pixel highlight below it mark the
    // bar's edge.
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRect (0.0f, barHeight - 1.0f, (float) editorWidth, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRect (0.0f, barHeight, (float) editorWidth, 0.5f);
}

// The tight outline of a line of text, laid out at the origin.
juce::Path outlineOf (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    juce::Path outline;
    glyphs.createPath (outline);
    return outline;
}

void drawLogo (juce::Graphics& g, const ImageFonts& fonts)
{
    auto logo = outlineOf (makeFont (fonts.jostBlack, 46.0f, 0.02f), "ZRX");
    auto tag = outlineOf (makeFont (fonts.bold, 7.0f, 0.34f), "SATURATION");
    const auto logoBox = logo.getBounds();
    const auto tagBox = tag.getBounds();

    constexpr float gap = 6.0f;
    // The logo, gap and tag stack as one block centred on logoArea's middle, y 32. Example: a
    // 34-pixel logo and a 5-pixel tag make 45 pixels, so top is 9.5.
    const auto top = logoArea.getCentreY() - (logoBox.getHeight() + gap + tagBox.getHeight()) * 0.5f;
    const auto tagTop = top + logoBox.getHeight() + gap;

    // The outlines' ink does not start at the origin, so each box's own position is subtracted to
    // land the ink exactly.
    logo.applyTransform (juce::AffineTransform::translation (logoArea.getCentreX() - logoBox.getCentreX(), top - logoBox.getY()));
    tag.applyTransform (juce::AffineTransform::translation (logoArea.getCentreX() - tagBox.getCentreX(), tagTop - tagBox.getY()));

    g.setColour (juce::Colour (0xfff3f1ed));
    g.fillPath (logo);
    g.setColour (accent);
    g.fillPath (tag);
}

void drawPlate (juce::Graphics& g, juce::Rectangle<float> plate)
{
    constexpr float corner = 14.0f;

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // A shadow drawn first: the plate shifted down 1.5 and grown by 1, showing only around the
    // plate's edges.
    g.fillRoundedRectangle (plate.translated (0.0f, 1.5f).expanded (1.0f), corner + 1.0f);

    g.setGradientFill ({ plateColour.brighter (0.06f), 0.0f, plate.getY(), plateColour.darker (0.12f), 0.0f, plate.getBottom(), false });
    g.fillRoundedRectangle (plate, corner);

    g.setColour (juce::Colours::white.withAlpha (0.06f));
    // Reduced by half a pixel so the 1-pixel stroke lies just inside the plate instead of
    // straddling its edge.
    g.drawRoundedRectangle (plate.reduced (0.5f), corner - 0.5f, 1.0f);
}

void drawScale (juce::Graphics& g, const ImageFonts& fonts, const KnobPlacement& knob)
{
    const auto centre = knob.bounds.getCentre();
    // skirtRadius scales the knob's half-width. Ticks start 5 pixels outside that on main knobs
    // and 3.5 on small ones.
    const auto skirt = knob.bounds.getWidth() * 0.5f * KnobImages::skirtRadius;
    const auto inner = skirt + (knob.isMain ? 5.0f : 3.5f);
    const auto length = knob.isMain ? 5.0f : 3.5f;
    constexpr int steps = 10;

    for (int i = 0; i <= steps; ++i)
    {
        const auto angle = travelStart + (travelEnd - travelStart) * (float) i / (float) steps;
        // Both ends are marked on every knob, and the middle only on bipolar ones. With 10 steps,
        // i of 5 gives angle 0, 12 o'clock.
        const auto isMark = i == 0 || i == steps || (knob.marksCentre && i == steps / 2);
        const auto outer = inner + (isMark ? length * 1.5f : length);

        g.setColour (isMark ? scaleMarkColour : scaleColour);
        g.drawLine ({ centre.getPointOnCircumference (inner, angle), centre.getPointOnCircumference (outer, angle) }, isMark ? 1.5f : 1.0f);
    }

    if (! knob.isMain)
        return;

    const auto font = makeFont (fonts.medium, 8.0f, 0.04f);
    // Labels sit 9 pixels beyond the tips of the long end ticks.
    const auto labelRadius = inner + length * 1.5f + 9.0f;
    g.setFont (font);
    g.setColour (scaleTextColour);

    for (auto [text, angle] : { std::pair { "0", travelStart }, std::pair { "100", travelEnd } })
    {
        const auto anchor = centre.getPointOnCircumference (labelRadius, angle);
        g.drawText (text, juce::Rectangle<float> (28.0f, 10.0f).withCentre (anchor), juce::Justification::centred, false);
    }
}

// Small captions centre 12 pixels below their knob. The meter passes the output knob here, so
// LEVEL shares OUTPUT's line.
float smallCaptionCentreY (const KnobPlacement& knob) { return knob.bounds.getBottom() + 12.0f; }

void drawSmallCaption (juce::Graphics& g, const ImageFonts& fonts, const juce::String& text, juce::Point<float> centre)
{
    // Tracking leaves a space after the last letter: shift right to centre the ink.
    g.setFont (makeFont (fonts.bold, 9.5f, 0.2f));
    g.setColour (smallCaptionColour);
    g.drawText (text, juce::Rectangle<float> (90.0f, 12.0f).withCentre (centre.translated (1.0f, 0.0f)), juce::Justification::centred, false);
}

void drawCaption (juce::Graphics& g, const ImageFonts& fonts, const KnobPlacement& knob)
{
    const auto centreX = knob.bounds.getCentreX();

    if (knob.isMain)
    {
        const auto top = knob.bounds.getBottom() + 8.0f;
        g.setFont (makeFont (fonts.bold, 13.0f, 0.22f));
        g.setColour (captionColour);
        // Shifted right by 1.5 to centre the ink, as drawSmallCaption shifts by 1.
        g.drawText (knob.caption, juce::Rectangle<float> (120.0f, 16.0f).withCentre ({ centreX + 1.5f, top + 8.0f }), juce::Justification::centred, false);

        g.setColour (knob.accent);
        // An 18 by 2 bar in the knob's accent colour, 22 pixels below the caption's top, under the
        // letters.
        g.fillRoundedRectangle (juce::Rectangle<float> (18.0f, 2.0f).withCentre ({ centreX, top + 22.0f }), 1.0f);
        return;
    }

    drawSmallCaption (g, fonts, knob.caption, { centreX, smallCaptionCentreY (knob) });
}

// The meter's LEDs: nine rows of 17-pixel cells, centred in the meter's bounds.
juce::Rectangle<float> ledColumnsArea()
{
    constexpr float cell = 17.0f, gap = 1.5f;
    // Taking 2 off the height and width and adding 1 back keeps a 1-pixel margin inside
    // meterBounds.
    const auto usable = meterBounds.getHeight() - 2.0f;
    const auto width = 2.0f * cell + gap;
    const auto height = 9.0f * cell + 8.0f * gap;
    // Example: width 35.5 and height 165 give x = 648 + (46 − 35.5)/2 + 1 = 654.25 and y = 72 +
    // (270 − 165)/2 + 1 = 125.5.
    return { meterBounds.getX() + (meterBounds.getWidth() - 2.0f - width) * 0.5f + 1.0f,
             meterBounds.getY() + (usable - height) * 0.5f + 1.0f,
             width,
             height };
}

void drawMeterWell (juce::Graphics& g, const ImageFonts& fonts)
{
    const auto leds = ledColumnsArea();
    // The well reaches 7 pixels past the LEDs at the sides and 8 above and below.
    const auto well = leds.expanded (7.0f, 8.0f);

    g.setColour (juce::Colour (0xff0c0d0f));
    g.fillRoundedRectangle (well, 8.0f);
    // Black fading out over the well's top 8 pixels darkens its upper edge like an inner shadow.
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.5f), 0.0f, well.getY(), juce::Colours::transparentBlack, 0.0f, well.getY() + 8.0f, false });
    g.fillRoundedRectangle (well, 8.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawRoundedRectangle (well.expanded (0.5f), 8.5f, 1.0f);

    // A cell plus a gap, matching ledColumnsArea, so labels follow the LED rows.
    constexpr float pitch = 17.0f + 1.5f;
    g.setFont (makeFont (fonts.medium, 8.0f, 0.0f));
    g.setColour (scaleTextColour);

    for (int i = 0; i < 9; ++i)
    {
        // Rows count from the bottom, so meterMarks[0] sits on the lowest row; 8.5 is half a cell,
        // centring the label on its row.
        const auto rowCentre = leds.getY() + (float) (8 - i) * pitch + 8.5f;
        g.drawText (meterMarks[i], juce::Rectangle<float> (well.getX() - 26.0f, rowCentre - 5.0f, 22.0f, 10.0f), juce::Justification::centredRight, false);
    }

    g.setFont (makeFont (fonts.bold, 8.0f, 0.1f));
    // L and R head the left and right 17-pixel columns, 13 pixels above the well.
    g.drawText ("L", juce::Rectangle<float> (leds.getX(), well.getY() - 13.0f, 17.0f, 10.0f), juce::Justification::centred, false);
    g.drawText ("R", juce::Rectangle<float> (leds.getRight() - 17.0f, well.getY() - 13.0f, 17.0f, 10.0f), juce::Justification::centred, false);

    drawSmallCaption (g, fonts, "LEVEL", { leds.getCentreX(), smallCaptionCentreY (outputKnob) });
}

void drawMaker (juce::Graphics& g, const ImageFonts& fonts)
{
    // The line runs from the main plate's bottom to the editor's bottom, 4 pixels in from the
    // plate's left edge; the text is centred in its height.
    const auto line = juce::Rectangle<float> (mainPlate.getX() + 4.0f, mainPlate.getBottom(), 200.0f, (float) editorHeight - mainPlate.getBottom());
    g.setFont (makeFont (fonts.bold, 7.5f, 0.4f));
    g.setColour (juce::Colour (0xff56565a));
    g.drawText ("KYVDSP", line, juce::Justification::centredLeft, false);
}

// Clamping to 0..255 keeps grain from wrapping a black or white channel round.
juce::uint8 shiftLevel (juce::uint8 level, int offset) { return (juce::uint8) juce::jlimit (0, 255, (int) level + offset); }

// A trace of grain breaks up banding in the dark gradients.
void addGrain (juce::Image& image)
{
    // A fixed seed gives the same grain every time the image is drawn.
    juce::Random random (0x5a52);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            // All three channels move together by −1, 0 or +1, so only the level wobbles, and the
            // pixel is made fully opaque.
            const auto offset = random.nextInt (3) - 1;
            pixels.setPixelColour (x, y, juce::Colour (shiftLevel (colour.getRed(), offset), shiftLevel (colour.getGreen(), offset), shiftLevel (colour.getBlue(), offset), (juce::uint8) 255));
        }
    }
}
} // namespace

juce::Image draw (const ImageFonts& fonts)
{
    // Cleared to transparent, in a software image whose pixels addGrain reads and writes through
    // BitmapData.
    juce::Image image (juce::Image::ARGB, editorWidth * scale, editorHeight * scale, true, juce::SoftwareImageType());

    {
        // The Graphics context ends with this block, before addGrain touches the pixels.
        juce::Graphics g (image);
        // From here all drawing is in editor pixels.
        g.addTransform (juce::AffineTransform::scale ((float) scale));

        drawSurface (g);
        drawTopBar (g);
        drawLogo (g, fonts);
        drawPlate (g, mainPlate);
        drawPlate (g, meterPlate);

        for (const auto& knob : knobs)
        {
            drawScale (g, fonts, knob);
            drawCaption (g, fonts, knob);
        }

        drawMeterWell (g, fonts);
        drawMaker (g, fonts);
    }

    // Grain runs over the finished image, across every layer and all the text alike.
    addGrain (image);
    return image;
}
} // namespace BackgroundImage
