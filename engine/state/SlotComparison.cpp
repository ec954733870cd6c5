/*
 * Turns parameter values into the short texts a user reads and decides sameness by comparing those
 * texts. ruleFor picks a snapping step and a text rule for each parameter id.
 * snapNormalisedForCompare clamps a normalised value, holds switches and choices at their steps,
 * and rounds the plain value to the rule's step inside the range. sameComparedValue and
 * displaysSameValue denormalise two values and compare their CompareText bytes. The noexcept
 * helpers write into CompareText's fixed buffer; formatValueForCompare is the one that builds a
 * juce::String from it.
 */
#include "engine/state/SlotComparison.h"

#include "engine/ParameterLayout.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace SlotComparison
{
namespace
{
bool isOneOf (const juce::String& id, const char* first, const char* second) noexcept
{
    return id == first || id == second;
}

// std::to_chars in fixed notation writes what printf ("%.2f") and the framework's
// two-decimal number text write.
CompareText twoDecimalText (double value) noexcept
{
    CompareText text;
    const auto result = std::to_chars (text.chars.data(), text.chars.data() + text.chars.size(), value, std::chars_format::fixed, 2);

    // A value whose fixed text does not fit 48 characters, such as 1e50, leaves the text empty,
    // and all such values compare equal.
    if (result.ec != std::errc())
        return text;

    text.length = (size_t) (result.ptr - text.chars.data());

    // A small negative value such as -0.004 writes "-0.00"; dropping the sign makes it equal to
    // the text of zero.
    if (text.length == 5 && std::memcmp (text.chars.data(), "-0.00", 5) == 0)
    {
        std::memmove (text.chars.data(), text.chars.data() + 1, 4);
        text.length = 4;
    }

    return text;
}

CompareText integerText (int value) noexcept
{
    CompareText text;
    const auto result = std::to_chars (text.chars.data(), text.chars.data() + text.chars.size(), value);
    // An int needs at most 11 characters, so this conversion always fits the buffer.
    text.length = (size_t) (result.ptr - text.chars.data());
    return text;
}

CompareText offText() noexcept
{
    CompareText text;
    std::memcpy (text.chars.data(), "OFF", 3);
    text.length = 3;
    return text;
}

// The framework's rounding for the integer texts (halves to even), kept clear of
// values no int can hold.
int roundedInteger (double value) noexcept
{
    // NaN and infinities read as 0, and values past the clamp read as its ends, e.g. 3e9 gives
    // 2000000000.
    if (! std::isfinite (value))
        return 0;

    return juce::roundToInt (juce::jlimit (-2.0e9, 2.0e9, value));
}
} // namespace

bool CompareText::operator== (const CompareText& other) const noexcept
{
    // Only the first length characters count; bytes after them are ignored.
    return length == other.length && std::memcmp (chars.data(), other.chars.data(), length) == 0;
}

Rule ruleFor (const juce::String& id) noexcept
{
    // Snapped to 0.0001 of the plain value, which is 0.01 percent: 0.12345 snaps to 0.1235 and
    // reads "12.35".
    if (isOneOf (id, ParameterIds::tubeMix, ParameterIds::tapeMix))
        return { 0.0001, TextRule::percentTwoDecimals };

    if (isOneOf (id, ParameterIds::toneTilt, ParameterIds::globalMix))
        return { 1.0, TextRule::integer };

    if (id == ParameterIds::outLowCutFreq)
        return { 1.0, TextRule::lowCutOrOff };

    if (id == ParameterIds::outHighCutFreq)
        return { 1.0, TextRule::highCutOrOff };

    // A step of 0 means no snapping beyond the step hold that heldNormalisedValue gives.
    if (isOneOf (id, ParameterIds::clipMode, ParameterIds::trafoOn))
        return { 0.0, TextRule::integer };

    // Any other id, including unknown ones, compares at two decimals without snapping.
    return { 0.0, TextRule::twoDecimals };
}

CompareText makeCompareText (TextRule rule, double value) noexcept
{
    switch (rule)
    {
        case TextRule::percentTwoDecimals:
            return twoDecimalText (value * 100.0);

        case TextRule::integer:
            return integerText (roundedInteger (value));

        case TextRule::lowCutOrOff:
            // The rounded value decides: 9.4 rounds to 9 and reads "OFF", while 9.5 rounds to 10
            // and reads "10".
            return std::round (value) < 10.0 ? offText() : integerText (roundedInteger (value));

        case TextRule::highCutOrOff:
            // Likewise 20000.4 reads "20000", while 20000.5 rounds to 20001 and reads "OFF".
            return std::round (value) > 20000.0 ? offText() : integerText (roundedInteger (value));

        case TextRule::twoDecimals:
            break;
    }

    // twoDecimals leaves the switch and is written here.
    return twoDecimalText (value);
}

double roundToStep (double value, double step) noexcept
{
    if (! std::isfinite (value) || ! std::isfinite (step) || step <= 0.0)
        return value;

    // For example, 0.12345 with step 0.0001 gives 1234.5, which rounds to 1235 and yields about
    // 0.1235.
    return std::round (value / step) * step;
}

float heldNormalisedValue (const juce::RangedAudioParameter& parameter, float normalised) noexcept
{
    return parameter.isDiscrete() ? parameter.convertTo0to1 (parameter.convertFrom0to1 (normalised)) : normalised;
}

float snapNormalisedForCompare (const juce::RangedAudioParameter& parameter, const Rule& rule, float normalised) noexcept
{
    // Clamping first keeps a host value outside 0..1 from reaching the range conversions.
    const auto held = heldNormalisedValue (parameter, juce::jlimit (0.0f, 1.0f, normalised));

    if (rule.step <= 0.0)
        return held;

    const auto& range = parameter.getNormalisableRange();
    // Rounding can step past an end of the range, e.g. 99.6 with step 1 gives 100 on a range
    // ending at 99.7, so the result is clamped to the range.
    const auto snapped = juce::jlimit ((double) range.start,
                                       (double) range.end,
                                       roundToStep ((double) range.convertFrom0to1 (held), rule.step));

    // Clamped again so the result is a normalised value whatever the range's conversion returns.
    return juce::jlimit (0.0f, 1.0f, range.convertTo0to1 ((float) snapped));
}

float snapNormalisedForCompare (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float normalised)
{
    if (auto* parameter = parameters.getParameter (id))
        return snapNormalisedForCompare (*parameter, ruleFor (id), normalised);

    return juce::jlimit (0.0f, 1.0f, normalised);
}

bool sameComparedValue (const juce::RangedAudioParameter& parameter, const Rule& rule, float a, float b) noexcept
{
    const auto& range = parameter.getNormalisableRange();
    // No snapping happens here; callers that want it pass values through snapNormalisedForCompare
    // first.
    return makeCompareText (rule.text, (double) range.convertFrom0to1 (a)) == makeCompareText (rule.text, (double) range.convertFrom0to1 (b));
}

juce::String formatValueForCompare (const juce::String& id, double value)
{
    // Takes a plain value, not a normalised one.
    const auto text = makeCompareText (ruleFor (id).text, value);
    return juce::String (text.chars.data(), text.length);
}

bool displaysSameValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float a, float b)
{
    if (auto* parameter = parameters.getParameter (id))
        return sameComparedValue (*parameter, ruleFor (id), a, b);

    return std::abs (a - b) <= 1.0e-6f;
}
} // namespace SlotComparison
