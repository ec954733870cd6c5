#pragma once

#include <juce_graphics/juce_graphics.h>

// The typefaces compiled into the library. Each is created once per process, on
// first use, and shared by every editor until the library unloads; a getter
// returns null when its typeface could not be created.
void preloadEmbeddedTypefaces();
juce::Typeface::Ptr getMontserratMediumTypeface();
juce::Typeface::Ptr getMontserratBoldTypeface();
juce::Typeface::Ptr getMontserratLightTypeface();
juce::Typeface::Ptr getJostBlackTypeface();

// Maps a font's family name to an embedded typeface: Montserrat (light or bold
// when asked), Jost, and Montserrat Medium for any other name.
juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font);

const juce::String& montserratFamilyName();
const juce::String& montserratLightFamilyName();
const juce::String& jostFamilyName();

// The fonts every widget asks for, at the given height. The variants with
// fallback are for user-typed text, which may hold any character.
juce::FontOptions makeMediumFont (float height);
juce::FontOptions makeBoldFont (float height);
juce::FontOptions makeMediumFontWithFallback (float height);
juce::FontOptions makeJostFont (float height);
juce::FontOptions makeBoldFontWithFallback (float height);
juce::FontOptions makeLightFont (float height);

// The width of the text set on one line in the font, whitespace left out,
// rounded up to a whole pixel.
int getTextWidth (const juce::String& text, const juce::FontOptions& font);
