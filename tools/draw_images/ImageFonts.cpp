/*
 * Loads three typefaces from font files in one folder. A face whose file is missing, unreadable or
 * empty stays null, and isComplete reports whether all three loaded.
 */
#include "ImageFonts.h"

namespace
{
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.isEmpty())
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

ImageFonts::ImageFonts (const juce::File& fontFolder)
    : medium (loadTypeface (fontFolder.getChildFile ("MontserratMedium.ttf")))
    , bold (loadTypeface (fontFolder.getChildFile ("MontserratBold.ttf")))
    , jostBlack (loadTypeface (fontFolder.getChildFile ("JostBlack.ttf")))
{
}

bool ImageFonts::isComplete() const
{
    return medium != nullptr && bold != nullptr && jostBlack != nullptr;
}
