/*
 * Checks the cut-off helpers from both directions: the low-cut and high-cut ranges map normalised
 * positions to whole hertz and back, the snap functions choose off or a live frequency, the text
 * functions print and read OFF or hertz, and parseNumber reads a plain decimal with at most one
 * unit. The off values are 0 Hz for the low cut and 20001 Hz for the high cut, just outside the
 * live span of 10 to 20000 Hz.
 */
#include "engine/FilterFrequencyRanges.h"

#include <gtest/gtest.h>

namespace
{
struct NormalisedCase
{
    float normalised;
    float lowCut;
    float highCut;
};

class CutoffRanges : public ::testing::Test
{
protected:
    juce::NormalisableRange<float> lowCut = makeLowCutRange();
    juce::NormalisableRange<float> highCut = makeHighCutRange();

    // What a parameter does with a normalised value: convert, then snap.
    float lowCutRaw (float n) const { return lowCut.snapToLegalValue (lowCut.convertFrom0to1 (n)); }
    float highCutRaw (float n) const { return highCut.snapToLegalValue (highCut.convertFrom0to1 (n)); }
};
} // namespace

TEST_F (CutoffRanges, NormalisedPositionsGiveTheTabledFrequencies)
{
    // The rows pin the off edges: the low cut reads 0 up to 0.02 and 10 Hz from 0.021, while the
    // high cut reads 19991 Hz at 0.9799 and its off value 20001 from 0.98. The last two rows show
    // that positions below 0 or above 1 land on the ends of each range.
    const NormalisedCase cases[] = {
        { 0.0f, 0, 10 },
        { 0.02f, 0, 91 },
        { 0.021f, 10, 95 },
        { 0.1f, 41, 416 },
        { 0.25f, 99, 1025 },
        { 0.5f, 196, 2096 },
        { 0.6f, 466, 3354 },
        { 0.75f, 1908, 6786 },
        { 0.9f, 7814, 13733 },
        { 0.97f, 15086, 19082 },
        { 0.98f, 16573, 20001 },
        { 1.0f, 20000, 20001 },
        { 0.0201f, 10, 92 },
        { 0.9799f, 16557, 19991 },
        { -0.5f, 0, 10 },
        { 1.5f, 20000, 20001 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (lowCutRaw (c.normalised), c.lowCut) << "n = " << c.normalised;
        EXPECT_EQ (highCutRaw (c.normalised), c.highCut) << "n = " << c.normalised;
    }
}

// The reverse mapping puts 10 Hz of the low cut at exactly 0.02 and 20000 Hz of the high cut at
// exactly 0.98, the same positions the table above sends to off.
TEST_F (CutoffRanges, FrequenciesGiveTheTabledNormalisedValues)
{
    EXPECT_FLOAT_EQ (lowCut.convertTo0to1 (10.0f), 0.02f);
    EXPECT_NEAR (lowCut.convertTo0to1 (100.0f), 0.2521f, 1e-4);
    EXPECT_FLOAT_EQ (lowCut.convertTo0to1 (200.0f), 0.51f);
    EXPECT_NEAR (lowCut.convertTo0to1 (1000.0f), 0.6812f, 1e-4);
    EXPECT_FLOAT_EQ (lowCut.convertTo0to1 (20000.0f), 1.0f);
    EXPECT_FLOAT_EQ (lowCut.convertTo0to1 (0.0f), 0.0f);

    EXPECT_FLOAT_EQ (highCut.convertTo0to1 (10.0f), 0.0f);
    EXPECT_NEAR (highCut.convertTo0to1 (100.0f), 0.0222f, 1e-4);
    EXPECT_FLOAT_EQ (highCut.convertTo0to1 (2000.0f), 0.49f);
    EXPECT_NEAR (highCut.convertTo0to1 (5000.0f), 0.6850f, 1e-4);
    EXPECT_FLOAT_EQ (highCut.convertTo0to1 (20000.0f), 0.98f);
    EXPECT_FLOAT_EQ (highCut.convertTo0to1 (20001.0f), 1.0f);
}

// The low cut runs from 11 Hz and the high cut stops at 19999 Hz, because 10 and 20000 Hz land on
// the off edges checked at the end; ASSERT_EQ ends the test at the first miss instead of flooding
// the log.
TEST_F (CutoffRanges, EveryWholeFrequencyRoundTripsExceptTheBoundaries)
{
    for (int f = 11; f <= 20000; ++f)
        ASSERT_EQ (lowCutRaw (lowCut.convertTo0to1 ((float) f)), (float) f) << f << " Hz";

    for (int f = 10; f <= 19999; ++f)
        ASSERT_EQ (highCutRaw (highCut.convertTo0to1 ((float) f)), (float) f) << f << " Hz";

    EXPECT_EQ (lowCutRaw (lowCut.convertTo0to1 (0.0f)), 0.0f);
    EXPECT_EQ (highCutRaw (highCut.convertTo0to1 (20001.0f)), 20001.0f);

    // Both boundary frequencies sit exactly on the edge of the off zone.
    EXPECT_EQ (lowCutRaw (lowCut.convertTo0to1 (10.0f)), 0.0f);
    EXPECT_EQ (highCutRaw (highCut.convertTo0to1 (20000.0f)), 20001.0f);
}

TEST (CutoffSnapping, SwitchesOffOutsideTheLiveFrequencies)
{
    // The low cut rounds half up to whole hertz: 9.4 Hz falls below 10 and turns off, 9.5 Hz
    // becomes 10 and stays live, 123.5 becomes 124, and anything above 20000 is held there.
    EXPECT_EQ (snapLowCut (0, 0, 9.4f), 0.0f);
    EXPECT_EQ (snapLowCut (0, 0, 9.5f), 10.0f);
    EXPECT_EQ (snapLowCut (0, 0, 25000.0f), 20000.0f);
    EXPECT_EQ (snapLowCut (0, 0, 123.5f), 124.0f);
    // The high cut only switches off at the top, from 20000.5 Hz; at the bottom it has no off
    // value, so 3 Hz and -50 Hz are held at 10.
    EXPECT_EQ (snapHighCut (0, 0, 20000.4f), 20000.0f);
    EXPECT_EQ (snapHighCut (0, 0, 20000.5f), 20001.0f);
    EXPECT_EQ (snapHighCut (0, 0, 3.0f), 10.0f);
    EXPECT_EQ (snapHighCut (0, 0, -50.0f), 10.0f);
}

TEST (CutoffTexts, ShowOffOrWholeHertz)
{
    EXPECT_EQ (lowCutToText (9.4f, 0), "OFF");
    EXPECT_EQ (lowCutToText (0.0f, 0), "OFF");
    EXPECT_EQ (lowCutToText (150.0f, 0), "150");
    EXPECT_EQ (lowCutToText (10.0f, 0), "10");
    // 20000.4 still prints as 20000 while 20000.5 prints OFF, the same edge snapHighCut uses.
    EXPECT_EQ (highCutToText (20000.4f, 0), "20000");
    EXPECT_EQ (highCutToText (20000.5f, 0), "OFF");
    EXPECT_EQ (highCutToText (20001.0f, 0), "OFF");
    EXPECT_EQ (highCutToText (440.0f, 0), "440");
}

TEST (CutoffTexts, ParseTypedText)
{
    struct Case
    {
        const char* text;
        float lowCut;
        float highCut;
    };

    // "off" is read in any case and with surrounding spaces; numbers are snapped as the snap
    // functions do, so "5" gives 0 and 10 and "199.5" gives 200. Texts with a unit, a suffix,
    // letters, an exponent or nothing at all read like 0, leaving the low cut off and the high cut
    // at its 10 Hz floor.
    const Case cases[] = {
        { "off", 0, 20001 },
        { "  OfF ", 0, 20001 },
        { "OFF", 0, 20001 },
        { "250", 250, 250 },
        { "5", 0, 10 },
        { "25000", 20000, 20001 },
        { "250 Hz", 0, 10 },
        { "2k", 0, 10 },
        { "abc", 0, 10 },
        { "", 0, 10 },
        { "1e3", 0, 10 },
        { "199.5", 200, 200 },
        { "-300", 0, 10 },
        { "20000.4", 20000, 20000 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (lowCutFromText (c.text), c.lowCut) << '"' << c.text << '"';
        EXPECT_EQ (highCutFromText (c.text), c.highCut) << '"' << c.text << '"';
    }
}

TEST (ParseNumber, ReadsPlainDecimalsWithOneUnit)
{
    struct Case
    {
        const char* text;
        float value;
    };

    // Only a sign, digits with at most one dot and one trailing unit (%, dB, x, ms, sec or s, any
    // case, space optional) are read; anything else gives 0, including exponents, nan, inf and the
    // 49-digit number, far past the largest float of about 3.4e38.
    const Case cases[] = {
        { "42 %", 42.0f },
        { "42%", 42.0f },
        { "-3.5dB", -3.5f },
        { "-3.5 DB", -3.5f },
        { "+2x", 2.0f },
        { "+2 X", 2.0f },
        { "12 ms", 12.0f },
        { "1.5 sec", 1.5f },
        { "1.5s", 1.5f },
        { "  7.25  ", 7.25f },
        { ".5", 0.5f },
        { "5.", 5.0f },
        { "1e3", 0.0f },
        { "1.2.3", 0.0f },
        { ".", 0.0f },
        { "-", 0.0f },
        { "+", 0.0f },
        { "", 0.0f },
        { "   ", 0.0f },
        { "1 2", 0.0f },
        { "3-", 0.0f },
        { "12 %%", 0.0f },
        { "nan", 0.0f },
        { "inf", 0.0f },
        { "5 dB %", 0.0f },
        { "1000000000000000000000000000000000000000000000000", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseNumber (c.text), c.value) << '"' << c.text << '"';
}
