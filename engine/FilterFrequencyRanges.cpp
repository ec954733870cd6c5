/*
 * Converts between the two cut filters' normalised travel, their frequencies and their texts. Low
 * cut is off at the bottom of its travel, high cut at the top, and every path rounds to whole
 * hertz by the same rule, so a value, its snapped form, its normalised position and its text agree
 * on whether the filter is off. A lenient number reader turns typed text into a number for the
 * text parsers.
 */
#include "FilterFrequencyRanges.h"

#include "NumberText.h"

#include <cmath>

using namespace FilterFrequencyRanges;

namespace
{
float clamp01 (float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// The linear half runs from 10 Hz to the centre, the exponential half from the
// centre to 20 kHz; t is the position inside the live zone, 0..1.
float frequencyFromLivePosition (float t, float centreHz)
{
    if (t <= 0.5f)
        return lowestHz + (2.0f * t) * (centreHz - lowestHz);

    // With a 200 Hz centre, t = 0.75 gives 200 × 100^0.5 = 2000 Hz and t = 1 reaches 20 kHz.
    return (float) ((double) centreHz * std::pow ((double) (highestHz / centreHz), (double) ((t - 0.5f) * 2.0f)));
}

float linearShare (float frequency, float centreHz, float liveZone)
{
    // The max guard keeps a centre at 10 Hz from dividing by zero; a frequency at the centre fills
    // the whole linear half, 0.49 when the live zone is 0.98.
    return (frequency - lowestHz) / std::max (centreHz - lowestHz, 0.0001f) * (liveZone * 0.5f);
}

float exponentialShare (float frequency, float centreHz)
{
    return (float) (std::log ((double) (frequency / centreHz)) / std::log ((double) (highestHz / centreHz)));
}

bool isOffText (const juce::String& text)
{
    return text.trim().equalsIgnoreCase ("off");
}
} // namespace

float lowCutFromNormalised (float, float, float normalised, float centreHz, float zone)
{
    const auto x = clamp01 (normalised);

    // With zone 0.02 and a 200 Hz centre, 0.01 is off and 0.51 gives t = 0.5, the centre, 200 Hz.
    if (x <= zone)
        return lowCutOffValue;

    return frequencyFromLivePosition ((x - zone) / (1.0f - zone), centreHz);
}

float highCutFromNormalised (float, float, float normalised, float centreHz, float zone)
{
    const auto x = clamp01 (normalised);

    // Here the off zone is the top: 0.98 and above is off, and 0.49 gives the 2 kHz centre.
    if (x >= 1.0f - zone)
        return highCutOffValue;

    return frequencyFromLivePosition (x / (1.0f - zone), centreHz);
}

float lowCutToNormalised (float, float, float raw, float centreHz, float zone)
{
    // Rounding first matches snapLowCut, so 9.6 Hz counts as 10 Hz and stays live while 9.4 Hz
    // lands at 0, inside the off zone.
    auto f = std::round (raw);

    if (f < lowestHz)
        return 0.0f;

    f = std::min (f, highestHz);

    if (f <= centreHz)
        return zone + linearShare (f, centreHz, 1.0f - zone);

    // Above the centre the position lies in the upper half of the live zone: 20 kHz gives (1 × 0.5
    // + 0.5) × 0.98 + 0.02 = 1.
    const auto y = (exponentialShare (f, centreHz) * 0.5f + 0.5f) * (1.0f - zone) + zone;
    return y < zone ? zone : std::min (y, 1.0f);
}

float highCutToNormalised (float, float, float raw, float centreHz, float zone)
{
    auto f = std::round (raw);

    if (f > highestHz)
        return 1.0f;

    f = std::max (f, lowestHz);

    if (f <= centreHz)
        return linearShare (f, centreHz, 1.0f - zone);

    const auto y = (exponentialShare (f, centreHz) * 0.5f + 0.5f) * (1.0f - zone);
    // The cap stays below the off zone, so a live frequency never reads back as off.
    return y < 0.0f ? 0.0f : std::min (y, 1.0f - zone);
}

float snapLowCut (float, float, float raw)
{
    const auto f = std::round (raw);
    return f < lowestHz ? lowCutOffValue : std::min (f, highestHz);
}

float snapHighCut (float, float, float raw)
{
    const auto f = std::round (raw);
    // 20000.6 rounds to 20001 and turns the filter off; anything under 10 Hz is raised to 10 Hz,
    // because this filter's off end is the top.
    return f > highestHz ? highCutOffValue : juce::jlimit (lowestHz, highestHz, f);
}

namespace
{
using Conversion = float (*) (float start, float end, float value, float centreHz, float offZone);
using Snap = float (*) (float start, float end, float value);

// Each range carries its centre frequency and the off zone into its conversions.
juce::NormalisableRange<float> makeCutoffRange (float start,
                                                float end,
                                                float centreHz,
                                                Conversion fromNormalised,
                                                Conversion toNormalised,
                                                Snap snap)
{
    // The conversions get centre and zone as copies and ignore the start and end the range passes
    // them.
    const auto zone = offZone;

    return { start,
             end,
             [=] (float s, float e, float n)
             { return fromNormalised (s, e, n, centreHz, zone); },
             [=] (float s, float e, float v)
             { return toNormalised (s, e, v, centreHz, zone); },
             snap };
}
} // namespace

juce::NormalisableRange<float> makeLowCutRange()
{
    return makeCutoffRange (lowCutOffValue, highestHz, lowCutCentreHz, lowCutFromNormalised, lowCutToNormalised, snapLowCut);
}

juce::NormalisableRange<float> makeHighCutRange()
{
    return makeCutoffRange (lowestHz, highCutOffValue, highCutCentreHz, highCutFromNormalised, highCutToNormalised, snapHighCut);
}

juce::String lowCutToText (float raw, int)
{
    if (std::round (raw) < lowestHz)
        return "OFF";

    return juce::String (juce::roundToInt (raw));
}

juce::String highCutToText (float raw, int)
{
    if (std::round (raw) > highestHz)
        return "OFF";

    return juce::String (juce::roundToInt (raw));
}

float lowCutFromText (const juce::String& text)
{
    if (isOffText (text))
        return lowCutOffValue;

    // Unreadable text parses as 0, which snaps to off here but to 10 Hz for the high cut.
    return snapLowCut (0.0f, 0.0f, parseNumber (text));
}

float highCutFromText (const juce::String& text)
{
    if (isOffText (text))
        return highCutOffValue;

    return snapHighCut (0.0f, 0.0f, parseNumber (text));
}

namespace
{
juce::String withoutUnitSuffix (juce::String s)
{
    if (s.endsWith ("%"))
        return s.dropLastCharacters (1).trim();

    // Only one suffix is removed, tested in this order, so "ms" and "sec" are caught before the
    // bare "s": "250 ms" becomes "250".
    for (auto* suffix : { "db", "ms", "sec", "s", "x" })
        if (s.endsWithIgnoreCase (suffix))
            return s.dropLastCharacters ((int) std::strlen (suffix)).trim();

    return s;
}

bool isPlainDecimal (const juce::String& s)
{
    auto sawDigit = false;
    auto sawPoint = false;
    auto isFirst = true;

    // A sign is accepted only as the first character and a point only once: "-.5" passes, while
    // ".", "+", "1e3" and "1.2.3" fail.
    for (auto c : s)
    {
        const auto isLeadingSign = isFirst && (c == '+' || c == '-');
        const auto isFirstPoint = c == '.' && ! sawPoint;

        if (! (juce::CharacterFunctions::isDigit (c) || isLeadingSign || isFirstPoint))
            return false;

        sawDigit = sawDigit || juce::CharacterFunctions::isDigit (c);
        sawPoint = sawPoint || c == '.';
        isFirst = false;
    }

    return sawDigit;
}
} // namespace

float parseNumber (const juce::String& text)
{
    const auto s = withoutUnitSuffix (text.trim());

    if (s.isEmpty() || ! isPlainDecimal (s))
        return 0.0f;

    // A value beyond float's range would become infinity: treat it as unreadable.
    const auto value = (float) NumberText::readLeadingNumber (s);
    return std::isfinite (value) ? value : 0.0f;
}
