/*
 * Checks the stack blur and the panel renderer by painting into in-memory juce images and reading
 * pixels back. Two helpers build a single-channel image filled with one byte and read one byte at
 * a point. The blur tests feed these to the stack blur functions with small radii whose results
 * can be traced by hand. The shadow tests go through a shadow image cache that outlives each test,
 * so they compare its size with a count taken at the start rather than with a fixed number. The
 * rendering tests sample fixed pixels of painted panels, and one of them also writes its render to
 * a file.
 */
#include "editor/widgets/PanelRenderer.h"
#include "editor/widgets/StackBlur.h"
#include "editor/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::Image singleChannelImage (int width, int height, juce::uint8 value)
{
    juce::Image image (juce::Image::SingleChannel, width, height, true);
    // Every component of the colour is the same byte, so the single channel ends up holding that
    // value whichever component the format keeps.
    image.clear (image.getBounds(), juce::Colour (value, value, value, value));
    return image;
}

juce::uint8 byteAt (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // Single-channel pixels are one byte each, so the pixel pointer addresses exactly the stored
    // value.
    return *data.getPixelPointer (x, y);
}
} // namespace

TEST (StackBlur, TablesAreTheClassicOnes)
{
    // The first entries of the published tables, and the last.
    const juce::uint32 multipliers[] = { 512, 512, 456, 512, 328, 456, 335, 512, 405, 328, 271, 456, 388, 335, 292, 512, 454 };
    const int shifts[] = { 9, 11, 12, 13, 13, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 17, 17 };

    // Radii 0 to 16 are checked against the arrays index by index, and streaming the radius names
    // the failing entry.
    for (unsigned int radius = 0; radius < std::size (multipliers); ++radius)
    {
        EXPECT_EQ (StackBlurTables::multiplier (radius), multipliers[radius]) << radius;
        EXPECT_EQ (StackBlurTables::shift (radius), shifts[radius]) << radius;
    }

    // 254 is the largest radius checked here; the cap test further down relies on the blur
    // stopping at it.
    EXPECT_EQ (StackBlurTables::multiplier (254), 259u);
    EXPECT_EQ (StackBlurTables::shift (254), 24);
}

TEST (StackBlur, SpreadsAnImpulseAsATriangleInBothDirections)
{
    auto image = singleChannelImage (11, 11, 0);
    // One white pixel at the centre; the assertion confirms that 255 reached the single channel
    // before the blur runs.
    image.setPixelAt (5, 5, juce::Colour (0xffffffff));
    ASSERT_EQ (byteAt (image, 5, 5), 255);

    // Each pass divides a weighted sum by 9 through multiplier(2) = 456 and shift(2) = 12, that is
    // × 456 >> 12, which truncates: 255 × 3 × 456 = 348840, and 348840 >> 12 = 85.
    stackBlurSingleChannel (image, 2);

    // Radius 2 weighs 1 2 3 2 1 out of 9 along each axis: 255 x 3/9 = 85 after
    // the rows, then 85 x 3/9 = 28 at the centre.
    EXPECT_EQ (byteAt (image, 5, 5), 28);
    // Equal values on both sides along each axis show that rows and columns are blurred the same
    // way.
    EXPECT_EQ (byteAt (image, 4, 5), byteAt (image, 6, 5));
    EXPECT_EQ (byteAt (image, 5, 4), byteAt (image, 5, 6));
    EXPECT_EQ (byteAt (image, 4, 5), 18); // 56 after the row pass, then 56 x 3/9
    EXPECT_EQ (byteAt (image, 3, 3), 3); // 28 after the row pass, then 28 x 1/9
    // Distance 3 is beyond radius 2, so the impulse never reaches it in either direction.
    EXPECT_EQ (byteAt (image, 2, 5), 0);
    EXPECT_EQ (byteAt (image, 5, 8), 0);
}

TEST (StackBlur, KeepsFlatAreasAndRepeatsTheEdges)
{
    auto flat = singleChannelImage (20, 7, 200);
    // A radius of 40 is larger than both sides, yet every pixel must stay 200, so reads past the
    // edges have to use edge pixels rather than zeros.
    stackBlurSingleChannel (flat, 40);

    for (int y = 0; y < flat.getHeight(); ++y)
        for (int x = 0; x < flat.getWidth(); ++x)
            ASSERT_EQ (byteAt (flat, x, y), 200) << x << ", " << y;

    // A bright left half stays brighter at the left edge than a zero border would allow.
    auto halves = singleChannelImage (40, 3, 0);
    // The left 20 columns are white and the right 20 stay black.
    halves.clear ({ 0, 0, 20, 3 }, juce::Colour (0xffffffff));
    stackBlurSingleChannel (halves, 8);
    // With radius 8, every sample for column 0 comes from columns 0 to 8 or from the repeated
    // edge, all white, so nothing pulls it below 255; column 39 is the mirror case at 0.
    EXPECT_EQ (byteAt (halves, 0, 1), 255);
    EXPECT_EQ (byteAt (halves, 39, 1), 0);
    // Column 19 is the last white one, so its window holds more white than black; the bounds place
    // it there without pinning the exact rounding.
    EXPECT_GT (byteAt (halves, 19, 1), 100);
    EXPECT_LT (byteAt (halves, 19, 1), 160);
}

TEST (StackBlur, BlursEveryChannelOfColourImagesAlike)
{
    juce::Image argb (juce::Image::ARGB, 9, 9, true);
    argb.setPixelAt (4, 4, juce::Colour (0xffffffff));
    // A white pixel has all four bytes at 255, so each channel should trace to 28 like the
    // single-channel impulse.
    stackBlurARGB (argb, 2);

    const juce::Image::BitmapData data (argb, juce::Image::BitmapData::readOnly);
    const auto* centre = data.getPixelPointer (4, 4);

    // Bytes are read by offset, so the check does not depend on which byte holds alpha.
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ (centre[channel], 28) << channel;

    juce::Image rgb (juce::Image::RGB, 9, 9, true);
    rgb.setPixelAt (4, 4, juce::Colour (0xff30c060));
    stackBlurRGB (rgb, 2);
    const auto blurred = rgb.getPixelAt (4, 4);
    // Two passes each multiply by 3 × 456 and shift by 12; for red, 0x30 = 48 gives 48 × 3 × 456
    // >> 12 = 16, then 16 × 3 × 456 >> 12 = 5.
    EXPECT_EQ (blurred.getRed(), (0x30 * 3 * 456 >> 12) * 3 * 456 >> 12);
    EXPECT_EQ (blurred.getGreen(), (0xc0 * 3 * 456 >> 12) * 3 * 456 >> 12);
    EXPECT_EQ (blurred.getBlue(), (0x60 * 3 * 456 >> 12) * 3 * 456 >> 12);
}

TEST (PanelShadows, SizesFollowTheSpreadAndTheBlurMargin)
{
    // A 240 x 288 panel in the default style, corner 12.
    auto style = defaultPanelStyle();
    // The corner size is part of the cache key, so the lookups below must pass 12 to hit the same
    // entries.
    style.cornerSize = 12.0f;

    juce::Image canvas (juce::Image::ARGB, 300, 340, true);
    // The cache outlives each test, so growth is measured from this count.
    const auto before = shadowCacheSize();
    {
        juce::Graphics g (canvas);
        paintPanel (g, { 20.0f, 20.0f, 240.0f, 288.0f }, style);
    }
    // One paint adds two cache entries, one for each shadow layer.
    EXPECT_EQ (shadowCacheSize(), before + 2);

    // 256 × 304 is the panel grown by 8 on each side and 248 × 296 by 4. The expected widths fit a
    // margin of 2 × radius + 6 per side, so radius 52 gives 110 and radius 32 gives 70.
    const auto& first = getCachedShadowImage (256, 304, 12.0f, style.shadow1.colour, 52);
    EXPECT_EQ (first.getWidth(), 256 + 2 * 110);
    EXPECT_EQ (first.getHeight(), 304 + 2 * 110);

    const auto& second = getCachedShadowImage (248, 296, 12.0f, style.shadow2.colour, 32);
    EXPECT_EQ (second.getWidth(), 248 + 2 * 70);
    EXPECT_EQ (shadowCacheSize(), before + 2) << "both shadows were already cached";

    // Painting again renders nothing new and hands out the very same images.
    {
        juce::Graphics g (canvas);
        paintPanel (g, { 20.0f, 20.0f, 240.0f, 288.0f }, style);
    }
    EXPECT_EQ (shadowCacheSize(), before + 2);
    // Equal addresses show that the cache hands back a reference to its stored image, not a new
    // one.
    EXPECT_EQ (&getCachedShadowImage (256, 304, 12.0f, style.shadow1.colour, 52), &first);
}

TEST (PanelShadows, RadiusLimitsAndTransparentShadows)
{
    const auto before = shadowCacheSize();

    // A radius of 1 counts as 2 in the key and in the margin.
    const auto& small = getCachedShadowImage (30, 20, 4.0f, juce::Colours::black, 1);
    // The margin 10 equals 2 × 2 + 6, and asking again with radius 2 returns the same stored
    // image.
    EXPECT_EQ (small.getWidth(), 30 + 2 * 10);
    EXPECT_EQ (&getCachedShadowImage (30, 20, 4.0f, juce::Colours::black, 2), &small);

    // Above 254 the blur is capped, but the margin follows the asked radius.
    const auto& huge = getCachedShadowImage (10, 10, 0.0f, juce::Colours::black, 300);
    // 606 = 2 × 300 + 6, so the margin uses the requested 300 while the blur stops at 254; the two
    // lookups together add two entries.
    EXPECT_EQ (huge.getWidth(), 10 + 2 * 606);
    EXPECT_EQ (shadowCacheSize(), before + 2);

    juce::Image canvas (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (canvas);
    // A fully transparent shadow adds no cache entry and leaves the canvas clear at the
    // rectangle's centre.
    drawPanelShadow (g, { 10.0f, 10.0f, 50.0f, 50.0f }, 12.0f, { juce::Colours::transparentBlack, 20, 2.0f, 3.0f });
    EXPECT_EQ (shadowCacheSize(), before + 2);
    EXPECT_EQ (pixelAt (canvas, 35, 35), 0u);
}

TEST (PanelShadows, AccentStyleDerivesItsColours)
{
    const auto style = accentPanelStyle (juce::Colour (0xff4c4c4c));
    // Exact ARGB values pin how the accent colour is turned into shadow and fill colours, so any
    // change to that derivation shows up here.
    EXPECT_EQ (style.shadow2.colour.getARGB(), 0x246e6e6eu);
    EXPECT_EQ (style.fillTop.getARGB(), 0xe6646464u);
    EXPECT_EQ (style.fillBottom.getARGB(), 0xd63d3d3du);

    const auto defaults = defaultPanelStyle();
    // The default style's colours are fixed constants and are checked exactly.
    EXPECT_EQ (defaults.fillTop.getARGB(), 0xde0f0f12u);
    EXPECT_EQ (defaults.fillBottom.getARGB(), 0xd1030305u);
    EXPECT_EQ (defaults.border.getARGB(), 0x33ffffffu);
    EXPECT_EQ (defaults.highlight.getARGB(), 0x1affffffu);
}

TEST (PanelRendering, CornerBorderAndFillLandWhereExpected)
{
    // An opaque style makes the sampled colours exact.
    PanelStyle style;
    // Equal top and bottom fills remove the gradient, so any interior pixel can be compared
    // exactly.
    style.fillTop = juce::Colour (0xff204060);
    style.fillBottom = juce::Colour (0xff204060);
    style.border = juce::Colour (0xffff0000);
    style.cornerSize = 12.0f;

    juce::Image canvas (juce::Image::ARGB, 120, 100, true);
    {
        juce::Graphics g (canvas);
        paintPanel (g, { 10.0f, 10.0f, 100.0f, 80.0f }, style);
    }

    EXPECT_EQ (pixelAt (canvas, 11, 11), 0u) << "the rounded corner leaves the panel's corner clear";
    EXPECT_EQ (pixelAt (canvas, 5, 50), 0u) << "nothing is drawn outside the panel";
    // Edges are antialiased, so border pixels on the top edge at y 10 and the left edge at x 10
    // are matched within a tolerance of 40.
    EXPECT_TRUE (coloursNear (canvas.getPixelAt (60, 10), juce::Colour (0xffff0000), 40)) << std::hex << pixelAt (canvas, 60, 10);
    EXPECT_TRUE (coloursNear (canvas.getPixelAt (10, 50), juce::Colour (0xffff0000), 40)) << std::hex << pixelAt (canvas, 10, 50);
    // The centre is far from every edge and corner, so it carries the opaque fill alone.
    EXPECT_EQ (pixelAt (canvas, 60, 50), 0xff204060u);
}

TEST (PanelRendering, ShadowsStayInsideTheShapeAndGradeTheFill)
{
    juce::Image canvas (juce::Image::ARGB, 300, 340, true);
    auto style = defaultPanelStyle();
    style.cornerSize = 12.0f;
    {
        juce::Graphics g (canvas);
        // The panel spans x 30 to 266 and y 26 to 314, so x 20 lies to its left and y 320 below
        // it.
        paintPanel (g, { 30.0f, 26.0f, 236.0f, 288.0f }, style);
    }

    EXPECT_EQ (pixelAt (canvas, 20, 170), 0u);
    EXPECT_EQ (pixelAt (canvas, 150, 320), 0u) << "the offset shadow is clipped to the panel";

    // Rows 40 and 300 sit near the top and bottom but far enough in to sample the fill rather than
    // the border.
    const auto top = canvas.getPixelAt (150, 40);
    const auto bottom = canvas.getPixelAt (150, 300);
    EXPECT_GT (top.getBrightness(), bottom.getBrightness()) << "the fill darkens downwards";
    EXPECT_GT (top.getAlpha(), 0xc0);
}

TEST (PanelRendering, LooksFinished)
{
    juce::Image canvas (juce::Image::ARGB, 560, 360, true);
    {
        juce::Graphics g (canvas);
        fillEditorBackdrop (g, canvas.getBounds());

        auto info = defaultPanelStyle();
        info.cornerSize = 12.0f;
        paintPanel (g, { 16.0f, 24.0f, 240.0f, 296.0f }, info);

        auto menu = accentPanelStyle (juce::Colour (0xff4c4c4c));
        menu.cornerSize = 12.0f;
        paintPanel (g, { 296.0f, 24.0f, 240.0f, 200.0f }, menu);
    }

    // The render is saved under the name panels; the test only requires that a file results.
    EXPECT_TRUE (writeRender (canvas, "panels").existsAsFile());

    // The accent panel's fill runs from 0xE6646464 at the top (with its faint
    // highlight) to 0xD63D3D3D at the bottom (with its shade), grey throughout.
    const auto accentTop = canvas.getPixelAt (416, 30);
    const auto accentBottom = canvas.getPixelAt (416, 216);
    EXPECT_NEAR (accentTop.getRed(), 0x60, 12);
    EXPECT_NEAR (accentBottom.getRed(), 0x32, 12);
    // Equal red, green and blue confirm that the accent fill stays grey.
    EXPECT_EQ (accentTop.getRed(), accentTop.getGreen());
    EXPECT_EQ (accentTop.getGreen(), accentTop.getBlue());

    // The default panel is nearly black, slightly blue, from 0xDE0F0F12 to 0xD1030305.
    const auto infoTop = canvas.getPixelAt (136, 30);
    const auto infoMiddle = canvas.getPixelAt (136, 172);
    const auto infoBottom = canvas.getPixelAt (136, 312);
    EXPECT_LT (infoMiddle.getBrightness(), 0.08f);
    EXPECT_LT (infoMiddle.getBrightness(), infoTop.getBrightness());
    EXPECT_LT (infoBottom.getBrightness(), infoMiddle.getBrightness());
    EXPECT_GE (infoMiddle.getBlue(), infoMiddle.getRed());

    // Both carry a light 1-pixel border (white at 20 % and 18 %) on their edges.
    for (const auto& [edge, inside] : { std::pair { juce::Point { 16, 172 }, juce::Point { 20, 172 } }, { { 296, 124 }, { 300, 124 } } })
        EXPECT_GT (canvas.getPixelAt (edge.x, edge.y).getBrightness(), canvas.getPixelAt (inside.x, inside.y).getBrightness() + 0.04f) << edge.toString();
}
