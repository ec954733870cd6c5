/*
 * Reads typed decimal text into a double without the process locale: a character check allows only
 * digits, a sign in first place and at most one separator, a comma becomes a point, and
 * std::from_chars must take the whole rest and give a finite number; anything else returns the
 * default ParsedNumber, with ok false.
 */
#include "DecimalNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace
{
bool hasOnlyDecimalCharacters (const std::string& text)
{
    auto points = 0, commas = 0;

    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = text[i];

        if (c >= '0' && c <= '9')
            continue;

        if (c == '.')
            ++points;
        else if (c == ',')
            ++commas;
        else if (! ((c == '+' || c == '-') && i == 0))
            return false;
    }

    // So "1,5" passes but "1.000,5" fails.
    return points <= 1 && commas <= 1 && points + commas <= 1;
}
} // namespace

ParsedNumber parseDecimalNumber (const juce::String& text)
{
    auto digits = text.trim().toStdString();

    if (digits.empty() || ! hasOnlyDecimalCharacters (digits))
        return {};

    std::replace (digits.begin(), digits.end(), ',', '.');

    // The converter takes no plus sign of its own.
    const auto* first = digits.data() + (digits.front() == '+' ? 1 : 0);
    const auto* last = digits.data() + digits.size();

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);

    if (error != std::errc() || end != last || ! std::isfinite (value))
        return {};

    return { value, true };
}
