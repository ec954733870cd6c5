#pragma once

#include "ImageFonts.h"

/** The editor's backdrop at twice the editor's 752 x 384 size: the surface, the
    logo over the info hit box, the scales and captions around the knobs, and the
    well behind the level meter.
*/
namespace BackgroundImage
{
constexpr int editorWidth = 752;
constexpr int editorHeight = 384;
constexpr int scale = 2;

juce::Image draw (const ImageFonts& fonts);
} // namespace BackgroundImage
