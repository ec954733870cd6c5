#pragma once

#include <juce_core/juce_core.h>

struct ParsedNumber
{
    double value = 0.0;
    bool ok = false;
};

// Reads a typed decimal number: digits with an optional leading sign and one
// decimal separator, "." or "," (not both). No exponents, inner spaces or other
// characters. The reading does not depend on the process locale.
ParsedNumber parseDecimalNumber (const juce::String& text);
