#pragma once

#include <juce_core/juce_core.h>

// Readers of numbers and switches typed by a user or stored in a file. They read
// what the framework's String::getDoubleValue and its Boolean parameter read, but
// without the signed overflow those have on long exponents and long integers.
namespace NumberText
{
// The number at the start of the text, read as the framework reads it: white space
// first, an optional sign, "nan" and "inf", digits with at most one point and an
// optional exponent; anything after it is ignored and text without a number reads
// as 0. An exponent beyond double's range gives infinity (or zero when negative).
double readLeadingNumber (const juce::String& text);

// The value a Boolean parameter takes from a text: "on", "yes" and "true" are on,
// "off", "no" and "false" are off (any case), and other text is on when its leading
// integer is not 0.
bool readSwitch (const juce::String& text);
} // namespace NumberText
