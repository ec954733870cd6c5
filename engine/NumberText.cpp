/*
 * Parses numeric and switch text by hand. readLeadingNumber copies at most eighteen significant
 * digits and the point into a fixed buffer, folds surplus integer digits and a clamped exponent
 * into one int, cuts off exponents far outside double's range early, and then lets std::from_chars
 * do the rounding. readSwitch checks two word lists and then scans a leading integer's digits
 * without building the number.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText
{
namespace
{
// Enough significant digits to round correctly, and an exponent that stops
// growing once the number is out of double's range either way.
constexpr int maxSignificantDigits = 17 + 1;
// Both exponent readers saturate here, so their int sums stay far from overflow; 100000 is well
// past double's decimal range, so a clamped value still ends as zero or infinity.
constexpr int exponentCeiling = 100000;

// Stops at the first mismatch; the string's terminator never equals a letter, so a short text
// returns false before it is read past.
bool matchesWordIgnoringCase (juce::String::CharPointerType p, const char* lowerCaseWord)
{
    for (; *lowerCaseWord != 0; ++lowerCaseWord, ++p)
        if (juce::CharacterFunctions::toLowerCase (*p) != (juce::juce_wchar) *lowerCaseWord)
            return false;

    return true;
}

// Called with p on the 'e'. If no digit follows the optional sign, p goes back to the 'e' and 0 is
// returned, so "1e" and "1e-" both read as 1.
int readExponent (juce::String::CharPointerType& p)
{
    const auto start = p;
    auto negative = false;

    if (*++p == '-' || *p == '+')
        negative = *p++ == '-';

    const auto digitsStart = p;
    auto exponent = 0;

    for (; p.isDigit(); ++p)
        exponent = std::min (exponent * 10 + (int) (*p - '0'), exponentCeiling);

    if (p == digitsStart)
        p = start;

    return negative ? -exponent : exponent;
}
} // namespace

double readLeadingNumber (const juce::String& text)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    auto p = text.getCharPointer().findEndOfWhitespace();
    const auto negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    if (matchesWordIgnoringCase (p, "nan"))
        return std::numeric_limits<double>::quiet_NaN();

    if (matchesWordIgnoringCase (p, "inf"))
        return negative ? -infinity : infinity;

    // The significant digits and the point go into a short buffer; digits past the
    // eighteenth only move the exponent (before the point) or are dropped (after it).
    char buffer[maxSignificantDigits + 8] = {};
    auto length = 0;
    auto significantDigits = 0;
    auto extraExponent = 0;
    auto sawPoint = false;

    for (;; ++p)
    {
        if (p.isDigit())
        {
            const auto digit = (char) *p;

            // Past eighteen digits, each further integer digit multiplies the value by ten, so it
            // only raises extraExponent; fraction digits that far down are dropped. A 20-digit
            // integer keeps 18 digits with extraExponent 2.
            if (significantDigits >= maxSignificantDigits)
            {
                if (! sawPoint)
                    extraExponent = std::min (extraExponent + 1, exponentCeiling);
            }
            else if (sawPoint || significantDigits > 0 || digit != '0')
            {
                buffer[length++] = digit;
                ++significantDigits;
            }
        }
        else if (*p == '.' && ! sawPoint)
        {
            buffer[length++] = '.';
            sawPoint = true;
        }
        else
        {
            break;
        }
    }

    // No digit at all, as in ".", "-" or "abc", reads as 0.
    if (significantDigits == 0)
        return 0.0;

    const auto exponent = extraExponent + ((*p == 'e' || *p == 'E') ? readExponent (p) : 0);

    if (exponent < std::numeric_limits<double>::min_exponent10 - 1)
        return negative ? -0.0 : 0.0;

    if (exponent > std::numeric_limits<double>::max_exponent10 + 1)
        return negative ? -infinity : infinity;

    buffer[length++] = 'e';
    const auto written = std::to_chars (buffer + length, buffer + sizeof (buffer), exponent);
    double value = 0.0;

    // On a range error from_chars leaves value unchanged, so the sign of the exponent picks
    // infinity or zero.
    if (std::from_chars (buffer, written.ptr, value).ec == std::errc::result_out_of_range)
        value = exponent > 0 ? infinity : 0.0;

    return negative ? -value : value;
}

bool readSwitch (const juce::String& text)
{
    const auto lower = text.toLowerCase();

    for (auto* word : { "on", "yes", "true" })
        if (lower == word)
            return true;

    for (auto* word : { "off", "no", "false" })
        if (lower == word)
            return false;

    // A leading integer is non-zero when any of its digits is.
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-')
        ++p;

    for (; p.isDigit(); ++p)
        if (*p != '0')
            return true;

    return false;
}
} // namespace NumberText
