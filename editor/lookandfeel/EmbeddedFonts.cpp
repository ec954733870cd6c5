/*
 * Creates the typefaces compiled into the binary data on first request and keeps each in a
 * function-local static. It then turns them into FontOptions for widgets and into typefaces for
 * the look-and-feel lookups. Every font maker preloads all four typefaces first, then builds its
 * options from the typeface, or from the family name and style when creation failed. getTextWidth
 * measures laid-out glyphs for code that sizes widgets to their text.
 */
#include "EmbeddedFonts.h"

#include "BinaryData.h"

namespace
{
juce::Typeface::Ptr typefaceFromData (const char* data, int size)
{
    // Any null result is passed on unchanged by the getters below.
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

juce::FontOptions makeFont (juce::Typeface::Ptr typeface, const juce::String& familyName, int styleFlags, float height, bool fallback)
{
    // Options made from the typeface carry its own name and style.
    const auto options = typeface != nullptr ? juce::FontOptions (typeface).withHeight (height)
                                             : juce::FontOptions (familyName, height, styleFlags);
    // With fallback on, characters missing from the typeface may be drawn from other fonts.
    return options.withFallbackEnabled (fallback);
}
} // namespace

// Each typeface is made on first use and released with the library's other
// statics at unload, after the framework's own shutdown has dropped its fonts.
juce::Typeface::Ptr getMontserratMediumTypeface()
{
    // A function-local static is initialised exactly once, even when several threads make the
    // first call at the same time.
    static const juce::Typeface::Ptr typeface = typefaceFromData (BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMontserratBoldTypeface()
{
    static const juce::Typeface::Ptr typeface = typefaceFromData (BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMontserratLightTypeface()
{
    static const juce::Typeface::Ptr typeface = typefaceFromData (BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getJostBlackTypeface()
{
    static const juce::Typeface::Ptr typeface = typefaceFromData (BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize);
    return typeface;
}

void preloadEmbeddedTypefaces()
{
    // Creating all four at once means every later getter call only reads a static that already
    // exists.
    getMontserratMediumTypeface();
    getMontserratLightTypeface();
    getMontserratBoldTypeface();
    getJostBlackTypeface();
}

const juce::String& montserratFamilyName()
{
    static const juce::String name ("Montserrat");
    return name;
}

const juce::String& montserratLightFamilyName()
{
    static const juce::String name ("Montserrat Light");
    return name;
}

const juce::String& jostFamilyName()
{
    static const juce::String name ("Jost");
    return name;
}

juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font)
{
    preloadEmbeddedTypefaces();
    const auto name = font.getTypefaceName();

    // Matching is a case-insensitive substring test. "Montserrat Light" gives the light typeface
    // even when the font is bold, because light is checked first. A bold "Montserrat" gives Bold,
    // and any name containing "jost" gives Jost Black.
    if (name.containsIgnoreCase ("montserrat"))
    {
        if (name.containsIgnoreCase ("light"))
            return getMontserratLightTypeface();

        return font.isBold() ? getMontserratBoldTypeface() : getMontserratMediumTypeface();
    }

    if (name.containsIgnoreCase ("jost"))
        return getJostBlackTypeface();

    // Every other family, including an empty name, gets Medium.
    return getMontserratMediumTypeface();
}

juce::FontOptions makeMediumFont (float height)
{
    preloadEmbeddedTypefaces();
    return makeFont (getMontserratMediumTypeface(), montserratFamilyName(), juce::Font::plain, height, false);
}

juce::FontOptions makeBoldFont (float height)
{
    preloadEmbeddedTypefaces();
    return makeFont (getMontserratBoldTypeface(), montserratFamilyName(), juce::Font::bold, height, false);
}

juce::FontOptions makeMediumFontWithFallback (float height)
{
    preloadEmbeddedTypefaces();
    return makeFont (getMontserratMediumTypeface(), montserratFamilyName(), juce::Font::plain, height, true);
}

juce::FontOptions makeJostFont (float height)
{
    preloadEmbeddedTypefaces();
    return makeFont (getJostBlackTypeface(), jostFamilyName(), juce::Font::plain, height, false);
}

juce::FontOptions makeBoldFontWithFallback (float height)
{
    preloadEmbeddedTypefaces();
    return makeFont (getMontserratBoldTypeface(), montserratFamilyName(), juce::Font::bold, height, true);
}

juce::FontOptions makeLightFont (float height)
{
    preloadEmbeddedTypefaces();
    // When the light typeface is missing, the options name the separate light family instead of
    // plain Montserrat.
    return makeFont (getMontserratLightTypeface(), montserratLightFamilyName(), juce::Font::plain, height, true);
}

int getTextWidth (const juce::String& text, const juce::FontOptions& font)
{
    juce::GlyphArrangement arrangement;
    arrangement.addLineOfText (juce::Font (font), text, 0.0f, 0.0f);
    // Passing false leaves whitespace out of the box, and ceil turns a width of 31.2 into 32.
    return (int) std::ceil (arrangement.getBoundingBox (0, arrangement.getNumGlyphs(), false).getWidth());
}
