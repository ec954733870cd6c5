/*
 * Checks that NumberText::readLeadingNumber returns the same double as the framework's
 * String::getDoubleValue, that exponents of any length saturate to infinity or zero, and which
 * texts readSwitch takes as on.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (NumberText, OrdinaryNumbersReadAsTheFrameworkReadsThem)
{
    // The inputs reach past everyday use: hex and comma texts, partial exponents such as "1e+",
    // the largest double, subnormals, a 24-digit integer and leading tabs.
    for (const auto* text : { "0", "12", " -3.5 dB", "+7", "50 %", "0.00", "1e1", "2.5E-3", "1e", "1e+", ".5", "5.", "-0.0", "11.59000015258789", "5887.57275390625", "-5.364418029785156e-7", "20001.0", "123456789012345678901234", "0.000000000000000000000012345", "1.7976931348623157e308", "4.9e-324", "1e-320", "abc", "", "-", ".", "0x10", "12,5", "1.2.3", "007", "\t42\n" })
    {
        const juce::String s (text);
        EXPECT_EQ (NumberText::readLeadingNumber (s), s.getDoubleValue()) << "'" << text << "'";
    }
}

TEST (NumberText, ExponentsOfAnyLengthGiveInfinityOrZero)
{
    const auto infinity = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* text;
        double expected;
    };

    // Exponents too long for any integer still saturate by sign; 9e-310, below the smallest normal
    // double, reads as 0 while 1e-307 is kept.
    const Case cases[] = {
        { "1e3999998999", infinity },
        { "-1e9999999999", -infinity },
        { "1e-9999999999", 0.0 },
        { "1e310", infinity },
        { "1e-400", 0.0 },
        { "0.5e99999999999999999999999999", infinity },
        { "inf", infinity },
        { "-Inf", -infinity },
        { "1e308", 1e308 },
        { "1e-307", 1e-307 },
        { "9e-310", 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberText::readLeadingNumber (c.text), c.expected) << c.text;

    EXPECT_TRUE (std::isnan (NumberText::readLeadingNumber ("nan")));
    EXPECT_TRUE (std::isnan (NumberText::readLeadingNumber (" -NaN")));
    EXPECT_EQ (NumberText::readLeadingNumber (juce::String::repeatedString ("9", 5000)), infinity)
        << "digits past the eighteenth count towards the exponent";
}

TEST (NumberText, SwitchTexts)
{
    struct Case
    {
        const char* text;
        bool on;
    };

    // Words are read in any case; a number counts as on when it is nonzero, even at the int
    // minimum or past int range, but a leading plus sign reads as off.
    const Case cases[] = {
        { "on", true },
        { "YES", true },
        { "True", true },
        { "off", false },
        { "No", false },
        { "FALSE", false },
        { "1", true },
        { " 2", true },
        { "-1", true },
        { "0", false },
        { "000", false },
        { "", false },
        { "maybe", false },
        { "-2147483648", true },
        { "99999999999999999999", true },
        { "+1", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberText::readSwitch (c.text), c.on) << c.text;
}
