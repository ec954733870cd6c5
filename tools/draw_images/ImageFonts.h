#pragma once

#include <juce_graphics/juce_graphics.h>

/** The typefaces the images are lettered in, read from the committed font files so
    that the pictures use exactly the faces the plug-in embeds.
*/
struct ImageFonts
{
    /** Reads the fonts from fontFolder; a face that cannot be read stays null. */
    explicit ImageFonts (const juce::File& fontFolder);

    bool isComplete() const;

    juce::Typeface::Ptr medium, bold, jostBlack;
};
