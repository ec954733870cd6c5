/*
 * Checks the embedded typefaces and the font factories built on them. It covers each typeface's
 * family and style, the height and fallback flag each factory sets, and how family names given to
 * findEmbeddedTypeface and KyvGlobalLNF map onto them. It also compares getTextWidth with the ink
 * that is actually drawn. Ink is measured by drawing into an off-screen image and scanning it for
 * lit pixels. The last test writes a sample sheet through writeRender, then checks each line's
 * colour, left edge and stroke weight relative to the others.
 */
#include "editor/lookandfeel/EmbeddedFonts.h"
#include "editor/lookandfeel/KyvLookAndFeels.h"
#include "editor/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct FactoryCase
{
    // Used as the SCOPED_TRACE label.
    const char* name;
    juce::FontOptions (*factory) (float);
    juce::Typeface::Ptr (*typeface)();
    // Expected value of getFallbackEnabled. Only the two WithFallback factories and makeLightFont
    // expect true.
    bool fallback;
};

const FactoryCase factoryCases[] = {
    { "makeMediumFont", makeMediumFont, getMontserratMediumTypeface, false },
    { "makeBoldFont", makeBoldFont, getMontserratBoldTypeface, false },
    { "makeMediumFontWithFallback", makeMediumFontWithFallback, getMontserratMediumTypeface, true },
    { "makeJostFont", makeJostFont, getJostBlackTypeface, false },
    { "makeBoldFontWithFallback", makeBoldFontWithFallback, getMontserratBoldTypeface, true },
    { "makeLightFont", makeLightFont, getMontserratLightTypeface, true },
};

// The ink width of the text as drawn, measured on the pixels.
int inkWidth (const juce::String& text, const juce::FontOptions& font)
{
    // The 2000×200 image starts cleared. The pen at (100, 150) leaves room for ink left of the pen
    // and for descenders below the baseline.
    juce::Image image (juce::Image::SingleChannel, 2000, 200, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (font));
        g.drawSingleLineText (text, 100, 150);
    }

    // left starts past the last column and right before the first, so an image with no lit pixel
    // ends with right < left.
    int left = image.getWidth(), right = -1;

    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }

    // The width counts both edge columns: ink in columns 100 to 149 gives 50. An empty image gives
    // 0.
    return right < left ? 0 : right - left + 1;
}
} // namespace

TEST (EmbeddedFonts, TypefacesComeFromTheEmbeddedFiles)
{
    // Each typeface is paired with the style string it must report.
    const std::pair<juce::Typeface::Ptr, const char*> typefaces[] = {
        { getMontserratMediumTypeface(), "Medium" },
        { getMontserratBoldTypeface(), "Bold" },
        { getMontserratLightTypeface(), "Light" },
        { getJostBlackTypeface(), "Black" },
    };

    for (const auto& [typeface, style] : typefaces)
    {
        // ASSERT ends the test before a null typeface could be dereferenced on the next line.
        ASSERT_NE (typeface, nullptr) << style;
        EXPECT_EQ (typeface->getStyle(), style);
    }

    EXPECT_EQ (getMontserratMediumTypeface()->getName(), "Montserrat");
    EXPECT_EQ (getJostBlackTypeface()->getName(), "Jost");

    // Shared for the life of the process: every call hands out the same object.
    EXPECT_EQ (getMontserratMediumTypeface().get(), getMontserratMediumTypeface().get());
}

TEST (EmbeddedFonts, EveryFactoryGivesItsTypefaceAtTheAskedHeight)
{
    for (const auto& factoryCase : factoryCases)
    {
        SCOPED_TRACE (factoryCase.name);
        // A fractional height shows that each factory passes the height through without rounding
        // it.
        const auto options = factoryCase.factory (17.5f);
        const auto expected = factoryCase.typeface();

        EXPECT_EQ (options.getTypeface().get(), expected.get());
        EXPECT_EQ (options.getName(), expected->getName());
        EXPECT_EQ (options.getStyle(), expected->getStyle());
        EXPECT_FLOAT_EQ (options.getHeight(), 17.5f);
        EXPECT_EQ (options.getFallbackEnabled(), factoryCase.fallback);

        // A Font built from the options must keep the very same typeface object and the height.
        const juce::Font font (options);
        EXPECT_EQ (font.getTypefacePtr().get(), expected.get());
        EXPECT_FLOAT_EQ (font.getHeight(), 17.5f);
    }

    // Bold is read from the Font built from the options, not from a style name passed in.
    EXPECT_TRUE (juce::Font (makeBoldFont (12.0f)).isBold());
    EXPECT_FALSE (juce::Font (makeMediumFont (12.0f)).isBold());
}

TEST (EmbeddedFonts, FamilyNamesMapToEmbeddedTypefaces)
{
    struct Case
    {
        juce::String family;
        int style;
        juce::Typeface::Ptr expected;
    };

    // Matching ignores case ("montserrat light", "JOST"). A bold flag picks the bold face only for
    // plain "Montserrat"; Light stays Light. Names that match no embedded family, such as "Arial",
    // the mixed "Montserrat Jost" and the platform's default sans-serif name, all end at
    // Montserrat Medium.
    const Case cases[] = {
        { "Montserrat", juce::Font::plain, getMontserratMediumTypeface() },
        { "Montserrat", juce::Font::bold, getMontserratBoldTypeface() },
        { "Montserrat Light", juce::Font::plain, getMontserratLightTypeface() },
        { "montserrat light", juce::Font::bold, getMontserratLightTypeface() },
        { "JOST", juce::Font::plain, getJostBlackTypeface() },
        { "Montserrat Jost", juce::Font::plain, getMontserratMediumTypeface() },
        { "Arial", juce::Font::bold, getMontserratMediumTypeface() },
        { juce::Font::getDefaultSansSerifFontName(), juce::Font::plain, getMontserratMediumTypeface() },
    };

    // The look-and-feel must give the same typeface as findEmbeddedTypeface for every case.
    KyvGlobalLNF lookAndFeel;

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.family + " " + juce::String (testCase.style));
        const juce::Font font (juce::FontOptions (testCase.family, 14.0f, testCase.style));
        EXPECT_EQ (findEmbeddedTypeface (font).get(), testCase.expected.get());
        EXPECT_EQ (lookAndFeel.getTypefaceForFont (font).get(), testCase.expected.get());
    }
}

TEST (EmbeddedFonts, TextWidthIsTheInkWidthRoundedUp)
{
    const std::pair<juce::String, juce::FontOptions> cases[] = {
        { "MANUAL", makeMediumFont (15.0f) },
        { "ZRX v1.3.2", makeBoldFont (16.0f) },
        { "88%", makeJostFont (26.0f) },
        { "Factory/Default", makeMediumFontWithFallback (17.0f) },
    };

    for (const auto& [text, font] : cases)
    {
        SCOPED_TRACE (text);
        // Each width is compared with the pixel-measured ink within 2 pixels, which allows for
        // antialiased edges.
        const auto width = getTextWidth (text, font);
        EXPECT_GT (width, 0);
        EXPECT_NEAR (width, inkWidth (text, font), 2);
    }

    // Leading and trailing spaces are not ink.
    EXPECT_EQ (getTextWidth ("  MANUAL  ", makeMediumFont (15.0f)), getTextWidth ("MANUAL", makeMediumFont (15.0f)));
    // Empty text has no ink, so its width is 0.
    EXPECT_EQ (getTextWidth ({}, makeMediumFont (15.0f)), 0);
    // Doubling the height about doubles the width, within the same 2-pixel margin.
    EXPECT_NEAR (getTextWidth ("MANUAL", makeMediumFont (30.0f)), 2 * getTextWidth ("MANUAL", makeMediumFont (15.0f)), 2);
}

TEST (EmbeddedFonts, LooksFinished)
{
    juce::Image canvas (juce::Image::ARGB, 420, 190, true);
    {
        juce::Graphics g (canvas);
        fillEditorBackdrop (g, canvas.getBounds());
        g.setColour (juce::Colour (0xfff2f0e9));

        const std::pair<const char*, juce::FontOptions> samples[] = {
            { "Montserrat Medium  PRESET 1.3.2", makeMediumFont (18.0f) },
            { "Montserrat Bold  ZRX v1.3.2", makeBoldFont (18.0f) },
            { "Montserrat Light  saturation", makeLightFont (18.0f) },
            { "JOST BLACK  73.50", makeJostFont (26.0f) },
            { "Fallback: Vorlage \xc3\xa9t\xc3\xa9 \xe2\x86\x92 A/B", makeMediumFontWithFallback (17.0f) },
        };

        auto y = 12;

        for (const auto& [text, font] : samples)
        {
            g.setFont (juce::Font (font));
            g.drawText (juce::String::fromUTF8 (text), 16, y, 400, 32, juce::Justification::centredLeft);
            y += 34;
        }
    }

    EXPECT_TRUE (writeRender (canvas, "fonts").existsAsFile());

    // Every line is drawn in the light text colour 0xFFF2F0E9 from x 16,
    // and the weights show: bold and black carry more ink than light.
    const juce::Colour textColour (0xfff2f0e9);
    std::vector<double> inkPerLine;

    for (int line = 0; line < 5; ++line)
    {
        auto brightest = juce::Colours::black;
        auto firstInkX = canvas.getWidth();
        double ink = 0.0;

        // Scans exactly the 32-pixel band that line was drawn into.
        for (int y = 12 + 34 * line; y < 12 + 34 * line + 32; ++y)
        {
            for (int x = 0; x < canvas.getWidth(); ++x)
            {
                const auto pixel = canvas.getPixelAt (x, y);

                if (pixel.getBrightness() > brightest.getBrightness())
                    brightest = pixel;

                // Only pixels brighter than 0.5 count as ink; each adds its brightness, so thicker
                // strokes add more.
                if (pixel.getBrightness() > 0.5f)
                {
                    firstInkX = std::min (firstInkX, x);
                    ink += pixel.getBrightness();
                }
            }
        }

        SCOPED_TRACE (line);
        // Thin strokes of the light weight stay a little under full coverage.
        EXPECT_NEAR (brightest.getRed(), textColour.getRed(), 12);
        EXPECT_NEAR (brightest.getGreen(), textColour.getGreen(), 12);
        EXPECT_NEAR (brightest.getBlue(), textColour.getBlue(), 12);
        // In the text colour red (0xF2) is above blue (0xE9), so this checks the brightest pixel
        // is that warm tone and not plain grey or white.
        EXPECT_GT (brightest.getRed(), brightest.getBlue());

        // A glyph's ink may start a little left of its pen position (the Jost J).
        EXPECT_GE (firstInkX, 12);
        // The pen is at x 16, and ink must start within 4 pixels left or 3 pixels right of it.
        EXPECT_LE (firstInkX, 19);
        inkPerLine.push_back (ink);
    }

    // Per character: the bold line has fewer characters than the light one.
    EXPECT_GT (inkPerLine[1] / 26.0, 1.2 * inkPerLine[2] / 29.0);
    // 26 Jost black, at size 26, more than bold.
    EXPECT_GT (inkPerLine[3] / 17.0, inkPerLine[1] / 26.0);
}
