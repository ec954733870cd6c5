/*
 * Checks the resources compiled into BinaryData. Each font must have its recorded byte size and
 * load as its family and style. Each image must be an 8-bit RGBA PNG of its recorded size, the
 * background must be opaque everywhere, and each knob must be a disc that keeps clear of its
 * corners, with a solid cap, even shading and a pointer only at 12 o'clock. Tables of cases drive
 * the tests. The helpers decode images, read the PNG header, count pixels in a rectangle or disc
 * with a predicate, and average colour patches.
 */
#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
// expectedSize pins the byte count of each embedded font, so a replaced file fails even when it
// still loads.
struct FontCase
{
    const char* data;
    int size;
    int expectedSize;
    const char* family;
    const char* style;
};

// width and height are what the decoded image must measure; name only labels the trace.
struct ImageCase
{
    const char* name;
    const char* data;
    int size;
    int width;
    int height;
};

// All knobs are square, and the knob tests derive corner squares and radii from width, so the 128
// and 256 sizes share one set of checks.
const ImageCase knobImages[] = {
    { "black", BinaryData::LUMO_Knob_Black_png, BinaryData::LUMO_Knob_Black_pngSize, 128, 128 },
    { "orange", BinaryData::LUMO_Knob_Orange_png, BinaryData::LUMO_Knob_Orange_pngSize, 256, 256 },
    { "red", BinaryData::LUMO_Knob_Red_png, BinaryData::LUMO_Knob_Red_pngSize, 256, 256 },
    { "white", BinaryData::LUMO_Knob_White_png, BinaryData::LUMO_Knob_White_pngSize, 128, 128 },
};

const ImageCase background { "background", BinaryData::ZRX_BG_png, BinaryData::ZRX_BG_pngSize, 1504, 768 };

juce::Image decode (const ImageCase& c)
{
    // The format is detected from the data, and undecodable data yields an invalid image, which
    // each test asserts against.
    return juce::ImageFileFormat::loadFrom (c.data, (size_t) c.size);
}

// The PNG header's own record of the pixel format: bit depth and colour type.
std::pair<int, int> pngFormatOf (const ImageCase& c)
{
    const auto* bytes = reinterpret_cast<const juce::uint8*> (c.data);
    // A PNG starts with an 8-byte signature, then the IHDR length and type (8 bytes), width and
    // height (8 bytes), so bytes 24 and 25 are bit depth and colour type. Callers must ensure the
    // data is longer than 25 bytes.
    return { bytes[24], bytes[25] };
}

bool isNotTransparent (juce::Colour c) { return c.getAlpha() != 0; }
bool isNotOpaque (juce::Colour c) { return c.getAlpha() != 255; }

// area must lie inside the image; the callers pass the image bounds or corner squares within them.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, bool (*matches) (juce::Colour))
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += matches (pixels.getPixelColour (x, y)) ? 1 : 0;

    return count;
}

int countPixelsInDisc (const juce::Image& image, juce::Point<int> centre, int radius, bool (*matches) (juce::Colour))
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int count = 0;

    // The loop scans the square of side 2r + 1 and keeps the points within r, comparing squared
    // distances. For a 128 knob with radius 32 that is x and y from 32 to 96 around (64, 64).
    for (int y = centre.y - radius; y <= centre.y + radius; ++y)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x)
            if (centre.getDistanceSquaredFrom ({ x, y }) <= radius * radius)
                count += matches (pixels.getPixelColour (x, y)) ? 1 : 0;

    return count;
}

// The mean colour of a 5 x 5 patch on a circle around the image centre, at an angle
// clockwise from 12 o'clock; the mean evens out the fine rings of the cap.
juce::Colour colourAtAngle (const juce::Image& image, float radius, float degrees)
{
    const auto centre = juce::Point { (float) image.getWidth(), (float) image.getHeight() } * 0.5f;
    // Angle 0 points up and angles grow clockwise, and toInt truncates. For example, on a 128 knob
    // at radius 34.56 and 90 degrees the patch centre is (98, 64), so the patch covers x 96..100
    // and y 62..66.
    const auto point = centre.getPointOnCircumference (radius, juce::degreesToRadians (degrees)).toInt();
    float red = 0.0f, green = 0.0f, blue = 0.0f;

    for (int dy = -2; dy <= 2; ++dy)
    {
        for (int dx = -2; dx <= 2; ++dx)
        {
            const auto colour = image.getPixelAt (point.x + dx, point.y + dy);
            red += colour.getFloatRed();
            green += colour.getFloatGreen();
            blue += colour.getFloatBlue();
        }
    }

    // Alpha is fixed at 1, so only the averaged RGB channels take part in comparisons.
    return juce::Colour::fromFloatRGBA (red / 25.0f, green / 25.0f, blue / 25.0f, 1.0f);
}

int largestChannelDifference (juce::Colour a, juce::Colour b)
{
    // The result is on the 0..255 scale of one channel, the worst of red, green and blue.
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}
} // namespace

TEST (EmbeddedFonts, HaveTheirPublishedSizesAndLoadAsTheirFaces)
{
    const FontCase cases[] = {
        { BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize, 61692, "Jost", "Black" },
        { BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize, 335788, "Montserrat", "Bold" },
        { BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize, 330888, "Montserrat", "Light" },
        { BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize, 330872, "Montserrat", "Medium" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.family) + " " + c.style);
        EXPECT_EQ (c.size, c.expectedSize);

        const auto typeface = juce::Typeface::createSystemTypefaceFor (c.data, (size_t) c.size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), c.family);
        EXPECT_EQ (typeface->getStyle(), c.style);
    }
}

TEST (EmbeddedImages, AreEightBitRgbaPngsOfTheirSize)
{
    // The knob table is copied into an Array so that the background can join it and one loop
    // covers all five images.
    auto cases = juce::Array<ImageCase> (knobImages, (int) std::size (knobImages));
    cases.add (background);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A PNG's signature plus its whole IHDR chunk is 33 bytes, so this guards the header read
        // at bytes 24 and 25.
        ASSERT_GT (c.size, 33);
        EXPECT_EQ (pngFormatOf (c), std::make_pair (8, 6)) << "8 bits per channel, colour with alpha";

        const auto image = decode (c);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
    }
}

TEST (EmbeddedImages, BackgroundIsOpaqueEverywhere)
{
    const auto image = decode (background);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (countPixels (image, image.getBounds(), isNotOpaque), 0);
}

TEST (EmbeddedImages, KnobsAreDiscsOnTransparentCorners)
{
    for (const auto& c : knobImages)
    {
        SCOPED_TRACE (c.name);
        const auto image = decode (c);
        ASSERT_TRUE (image.isValid());

        // The disc never reaches into the corner squares, and its cap is solid.
        const auto corner = c.width / 8;
        const auto far = c.width - corner;

        for (const auto& origin : { juce::Point { 0, 0 }, juce::Point { far, 0 }, juce::Point { 0, far }, juce::Point { far, far } })
            EXPECT_EQ (countPixels (image, { origin.x, origin.y, corner, corner }, isNotTransparent), 0) << "corner at " << origin.toString();

        const auto centre = juce::Point { c.width / 2, c.height / 2 };
        // A quarter of the width: the central disc of radius 32 on a 128 knob, or 64 on a 256
        // knob, must be fully opaque.
        const auto capRadius = c.width / 4;
        EXPECT_EQ (countPixelsInDisc (image, centre, capRadius, isNotOpaque), 0);
    }
}

// The editor turns the bitmaps, so apart from the pointer at 12 o'clock every
// direction must look the same: no light that would turn with the knob.
TEST (EmbeddedImages, KnobsPointUpAndShadeEvenlyAllAround)
{
    for (const auto& c : knobImages)
    {
        SCOPED_TRACE (c.name);
        const auto image = decode (c);
        ASSERT_TRUE (image.isValid());

        // This is 34.56 pixels on a 128 knob. The reference is taken at 6 o'clock, opposite the
        // pointer.
        const auto pointerRadius = (float) c.width * 0.27f;
        const auto reference = colourAtAngle (image, pointerRadius, 180.0f);

        // The six other directions must be within 8 levels of the reference, while 12 o'clock must
        // differ by at least 100 levels, which only the pointer can give.
        for (const auto degrees : { 45.0f, 90.0f, 135.0f, 225.0f, 270.0f, 315.0f })
            EXPECT_LE (largestChannelDifference (colourAtAngle (image, pointerRadius, degrees), reference), 8) << degrees << " degrees";

        EXPECT_GE (largestChannelDifference (colourAtAngle (image, pointerRadius, 0.0f), reference), 100) << "no pointer at 12 o'clock";
    }
}

TEST (EmbeddedResources, FileNameTableEndsWithTheFontsThenTheImages)
{
    const char* const expected[] = { "JostBlack.ttf",
                                     "MontserratBold.ttf",
                                     "MontserratLight.ttf",
                                     "MontserratMedium.ttf",
                                     "LUMO_Knob_Black.png",
                                     "LUMO_Knob_Orange.png",
                                     "LUMO_Knob_Red.png",
                                     "LUMO_Knob_White.png",
                                     "ZRX_BG.png" };
    const auto count = (int) std::size (expected);
    ASSERT_GE (BinaryData::namedResourceListSize, count);

    // Only the last nine entries are checked, so other resources may come before them: with 12
    // entries in the list, entries 3 to 11 are compared.
    const auto first = BinaryData::namedResourceListSize - count;

    for (int i = 0; i < count; ++i)
        EXPECT_STREQ (BinaryData::originalFilenames[first + i], expected[i]) << "entry " << first + i;
}
