#pragma once

#include <juce_graphics/juce_graphics.h>

// Stack blur in place: a horizontal pass over every row, then a vertical pass over
// every column, repeating the edge pixels beyond the borders. The radius is
// clamped to 2..254. Each function expects the image in its own pixel format and
// leaves any other image untouched.
void stackBlurSingleChannel (juce::Image& image, unsigned int radius);
void stackBlurRGB (juce::Image& image, unsigned int radius);
void stackBlurARGB (juce::Image& image, unsigned int radius);

namespace StackBlurTables
{
// The multiplier and shift that divide a stack sum by (radius + 1)^2.
juce::uint32 multiplier (unsigned int radius);
int shift (unsigned int radius);
} // namespace StackBlurTables
