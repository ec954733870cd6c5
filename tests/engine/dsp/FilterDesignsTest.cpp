/*
 * Tests the filter design laws. Each law turns a FilterDesignInputs (sample rate, tilt, tape
 * curve, tape, tube, in that order) into six biquad coefficients laid out b0, b1, b2, a0, a1, a2.
 * The fixed designs tapeHeadBump, transformerBump and safetyHighPass take only a rate and return a
 * double-precision PreciseDesign. Most checks compare magnitude responses with those of JUCE's own
 * coefficient makers, so a design passes if it sounds the same even when its coefficients are
 * scaled differently. The file also covers stability across host rates, holding frequencies below
 * Nyquist, and the tolerance test that decides when a redesign is due.
 */
#include "engine/dsp/FilterDesigns.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

namespace
{
using Design = FilterDesigns::Design;
using DesignLaw = Design (*) (const FilterDesignInputs&);

// Every law that takes FilterDesignInputs, listed by name so that loops can report which one
// failed; the three rate-only designs are checked separately.
const std::pair<const char*, DesignLaw> designLaws[] {
    { "tiltLowShelf", FilterDesigns::tiltLowShelf },
    { "tiltHighShelf", FilterDesigns::tiltHighShelf },
    { "tiltPresencePeak", FilterDesigns::tiltPresencePeak },
    { "tubeInputPeak", FilterDesigns::tubeInputPeak },
    { "tubeOutputPeak", FilterDesigns::tubeOutputPeak },
    { "tapeLowBump", FilterDesigns::tapeLowBump },
    { "safetyLowPass", FilterDesigns::safetyLowPass },
    { "tapePreEmphasis", FilterDesigns::tapePreEmphasis },
    { "tapeDeEmphasis", FilterDesigns::tapeDeEmphasis },
    { "tapeSplitHighPass", FilterDesigns::tapeSplitHighPass },
    { "tapeHighShelf4k", FilterDesigns::tapeHighShelf4k },
    { "tapeHighShelf10k", FilterDesigns::tapeHighShelf10k },
    { "tapeMidPeak", FilterDesigns::tapeMidPeak },
    { "tapePresenceDip", FilterDesigns::tapePresenceDip },
};

// Both poles inside the unit circle: the stability triangle of 1 + a1/z + a2/z^2.
template <typename Value>
bool isStable (const std::array<Value, 6>& design)
{
    // Dividing by a0 (design[3]) normalises the denominator. Example: a1 = -1.9, a2 = 0.95 passes,
    // since 1.9 < 1.95. The strict comparisons count poles lying on the unit circle as unstable.
    const auto a1 = design[4] / design[3];
    const auto a2 = design[5] / design[3];
    return std::abs (a2) < Value (1) && std::abs (a1) < Value (1) + a2;
}

double magnitude (const Design& design, double frequency, double rate)
{
    // Builds JUCE coefficients from the six values, so the magnitude comes from JUCE's own
    // evaluation of the design.
    const juce::dsp::IIR::Coefficients<float> coefficients (design);
    return coefficients.getMagnitudeForFrequency (frequency, rate);
}

// Overload for reference filters made by JUCE's coefficient makers.
double magnitude (const juce::dsp::IIR::Coefficients<float>::Ptr& coefficients, double frequency, double rate)
{
    return coefficients->getMagnitudeForFrequency (frequency, rate);
}

// Common host rates from 8 kHz to 192 kHz.
constexpr double hostRates[] { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
} // namespace

TEST (FilterDesigns, EveryDesignIsStableAtEveryHostRate)
{
    for (const auto rate : hostRates)
    {
        // Extreme 0 gives tilt 0 with curve, tape and tube at 0; extreme 1 gives tilt 100 with all
        // three at 1. These are the corners of the input ranges.
        for (const auto extreme : { 0.0f, 1.0f })
        {
            // Fields in order: sample rate, tilt, tape curve, tape, tube.
            const FilterDesignInputs inputs { (float) rate, 100.0f * extreme, extreme, extreme, extreme };

            for (const auto& [name, law] : designLaws)
                EXPECT_TRUE (isStable (law (inputs))) << name << " at " << rate << " Hz";

            EXPECT_TRUE (isStable (FilterDesigns::tapeHeadBump (rate))) << rate;
            EXPECT_TRUE (isStable (FilterDesigns::transformerBump (rate))) << rate;
            EXPECT_TRUE (isStable (FilterDesigns::safetyHighPass (rate))) << rate;
        }
    }
}

// At tilt 50 with no tape curve, tape or tube, each voicing filter must have unity gain within
// 1e-5.
TEST (FilterDesigns, CentreTiltWithoutTubeOrTapeIsFlatExceptTheEmphasis)
{
    constexpr double rate = 48000.0;
    const FilterDesignInputs centre { (float) rate, 50.0f, 0.0f, 0.0f, 0.0f };

    for (const auto& [name, law] : designLaws)
    {
        const juce::String designName (name);

        // These are skipped: the safety low-pass and tape split high-pass cut by design, and the
        // emphasis pair keeps a fixed gain at curve 0 (checked below).
        if (designName == "safetyLowPass" || designName == "tapeSplitHighPass" || designName.startsWith ("tapePre") || designName.startsWith ("tapeDe"))
            continue;

        for (const auto frequency : { 20.0, 100.0, 1500.0, 5500.0, 15000.0 })
            EXPECT_NEAR (magnitude (law (centre), frequency, rate), 1.0, 1.0e-5) << name << " at " << frequency;
    }

    // The tape's emphasis pair stays at +1.5 dB and -1 dB at curve 0.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (magnitude (FilterDesigns::tapePreEmphasis (centre), 20000.0, rate)), 1.5, 0.05);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (magnitude (FilterDesigns::tapeDeEmphasis (centre), 20000.0, rate)), -1.0, 0.05);
}

// The cases trace three linear laws. The low shelf falls 0.48 dB per tilt unit from 24 dB at 0 to
// 0 at 50. Above 50, the high shelf rises 0.24 dB per unit to 12 dB at 100, and the presence peak
// rises 0.15 dB per unit to 7.5 dB. Example: tilt 49.99 gives 0.01 × 0.48 = 0.0048 dB.
TEST (FilterDesigns, TiltLawsMoveLinearlyFromTheCentre)
{
    struct Case
    {
        float tilt;
        float lowDb;
        float highDb;
        float presenceDb;
    };

    const Case cases[] {
        { 0.0f, 24.0f, 0.0f, 0.0f },
        { 25.0f, 12.0f, 0.0f, 0.0f },
        { 49.99f, 0.0048f, 0.0f, 0.0f },
        { 50.0f, 0.0f, 0.0f, 0.0f },
        { 50.01f, 0.0f, 0.0024f, 0.0015f },
        { 75.0f, 0.0f, 6.0f, 3.75f },
        { 100.0f, 0.0f, 12.0f, 7.5f },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (FilterDesigns::tiltLowShelfDb (c.tilt), c.lowDb, 1.0e-4f) << c.tilt;
        EXPECT_NEAR (FilterDesigns::tiltHighShelfDb (c.tilt), c.highDb, 1.0e-4f) << c.tilt;
        EXPECT_NEAR (FilterDesigns::tiltPresencePeakDb (c.tilt), c.presenceDb, 1.0e-4f) << c.tilt;
    }
}

// At 22.05 kHz the 10 kHz shelf is held at 0.45 × 22050 = 9922.5 Hz and the safety low-pass at
// 0.49 × 22050 = 10804.5 Hz. The 1500 Hz peaks are low enough to stay where they are.
TEST (FilterDesigns, HighFrequenciesAreHeldBelowNyquist)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    constexpr double rate = 22050.0;
    // Maximum settings: tilt 100 gives the 7.5 dB presence peak, tube 1 gives the 4 dB input peak,
    // and tape 1 gives the -4 dB 10 kHz shelf.
    const FilterDesignInputs inputs { (float) rate, 100.0f, 1.0f, 1.0f, 1.0f };

    struct Case
    {
        const char* name;
        Design design;
        Coefficients::Ptr expected;
    };

    const Case cases[] {
        { "presence peak stays at 1500 Hz", FilterDesigns::tiltPresencePeak (inputs), Coefficients::makePeakFilter (rate, 1500.0f, 0.707f, std::pow (10.0f, 7.5f / 20.0f)) },
        { "tube input peak stays at 1500 Hz", FilterDesigns::tubeInputPeak (inputs), Coefficients::makePeakFilter (rate, 1500.0f, 0.707f, std::pow (10.0f, 4.0f / 20.0f)) },
        { "10 kHz shelf moves to 9922.5 Hz", FilterDesigns::tapeHighShelf10k (inputs), Coefficients::makeHighShelf (rate, 9922.5f, 0.707f, std::pow (10.0f, -4.0f / 20.0f)) },
        { "safety low-pass moves to 10804.5 Hz", FilterDesigns::safetyLowPass (inputs), Coefficients::makeLowPass (rate, 10804.5f, 0.707f) },
    };

    // A magnitude ratio of 1 within 1e-5 at every probe frequency means the two responses match.
    for (const auto& c : cases)
        for (const auto frequency : { 100.0, 1500.0, 5000.0, 9000.0, 10500.0 })
            EXPECT_NEAR (magnitude (c.design, frequency, rate) / magnitude (c.expected, frequency, rate), 1.0, 1.0e-5) << c.name << " at " << frequency;

    // At 8 kHz the fixed 9.5 kHz emphasis shelves sit at 0.45 of the rate.
    const FilterDesignInputs lowRate { 8000.0f, 50.0f, 0.5f, 0.5f, 0.5f };
    // 0.45 × 8000 = 3600 Hz. At curve 0.5 the pre-emphasis is 2.5 dB: it is 1.5 dB at curve 0 and
    // 2.3 dB at curve 0.4 in the next test, so it rises 2 dB per unit of curve.
    const auto shelf = Coefficients::makeHighShelf (8000.0, 3600.0f, 0.707f, std::pow (10.0f, 2.5f / 20.0f));
    EXPECT_NEAR (magnitude (FilterDesigns::tapePreEmphasis (lowRate), 1000.0, 8000.0) / magnitude (shelf, 1000.0, 8000.0), 1.0, 1.0e-5);
}

// Each voicing design must match its reference shape at each probe frequency within 1e-4.
TEST (FilterDesigns, VoicingFollowsTheAmountsWithItsFrequenciesAndQs)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    constexpr double rate = 48000.0;

    // Tilt 30, curve 0.4, tape 0.3 (so the early tape amount is 0.6), tube 0.7.
    const FilterDesignInputs inputs { (float) rate, 30.0f, 0.4f, 0.3f, 0.7f };
    const auto factor = [] (float decibels)
    { return std::pow (10.0f, decibels / 20.0f); };

    struct Case
    {
        const char* name;
        Design design;
        Coefficients::Ptr expected;
    };

    const Case cases[] {
        { "tilt low shelf", FilterDesigns::tiltLowShelf (inputs), Coefficients::makeLowShelf (rate, 100.0f, 0.707f, factor (9.6f)) },
        { "tube input peak", FilterDesigns::tubeInputPeak (inputs), Coefficients::makePeakFilter (rate, 1500.0f, 0.707f, factor (2.8f)) },
        { "tube output peak", FilterDesigns::tubeOutputPeak (inputs), Coefficients::makePeakFilter (rate, 5500.0f, 3.0f, factor (-1.4f)) },
        { "tape low bump", FilterDesigns::tapeLowBump (inputs), Coefficients::makePeakFilter (rate, 50.0f, 1.0f, factor (2.4f)) },
        { "tape pre-emphasis", FilterDesigns::tapePreEmphasis (inputs), Coefficients::makeHighShelf (rate, 9500.0f, 0.707f, factor (2.3f)) },
        { "tape de-emphasis", FilterDesigns::tapeDeEmphasis (inputs), Coefficients::makeHighShelf (rate, 9500.0f, 0.707f, factor (-1.8f)) },
        { "tape 4 kHz shelf", FilterDesigns::tapeHighShelf4k (inputs), Coefficients::makeHighShelf (rate, 4000.0f, 0.707f, factor (2.4f)) },
        { "tape 10 kHz shelf", FilterDesigns::tapeHighShelf10k (inputs), Coefficients::makeHighShelf (rate, 10000.0f, 0.707f, factor (-1.2f)) },
        { "tape mid peak", FilterDesigns::tapeMidPeak (inputs), Coefficients::makePeakFilter (rate, 752.0f, 0.5f, factor (1.2f)) },
        { "tape presence dip", FilterDesigns::tapePresenceDip (inputs), Coefficients::makePeakFilter (rate, 5500.0f, 3.0f, factor (-0.6f)) },
    };

    for (const auto& c : cases)
        for (const auto frequency : { 30.0, 50.0, 100.0, 300.0, 752.0, 1500.0, 3000.0, 4000.0, 5500.0, 8000.0, 9500.0, 12000.0, 18000.0 })
            EXPECT_NEAR (magnitude (c.design, frequency, rate) / magnitude (c.expected, frequency, rate), 1.0, 1.0e-4) << c.name << " at " << frequency;

    // The fixed bumps: the head bump at 80 Hz, Q 0.3, factor 10^0.3; the
    // transformer's at 90 Hz, Q 0.5, factor 10^0.075.
    const auto preciseMagnitude = [] (const FilterDesigns::PreciseDesign& design, double frequency)
    { return juce::dsp::IIR::Coefficients<double> (design).getMagnitudeForFrequency (frequency, rate); };
    using PreciseCoefficients = juce::dsp::IIR::Coefficients<double>;
    const auto headBump = PreciseCoefficients::makePeakFilter (rate, 80.0, 0.3, std::pow (10.0, 0.3));
    const auto transformerBump = PreciseCoefficients::makePeakFilter (rate, 90.0, 0.5, std::pow (10.0, 0.075));

    for (const auto frequency : { 10.0, 30.0, 80.0, 90.0, 200.0, 1000.0 })
    {
        EXPECT_NEAR (preciseMagnitude (FilterDesigns::tapeHeadBump (rate), frequency) / headBump->getMagnitudeForFrequency (frequency, rate), 1.0, 1.0e-9) << frequency;
        EXPECT_NEAR (preciseMagnitude (FilterDesigns::transformerBump (rate), frequency) / transformerBump->getMagnitudeForFrequency (frequency, rate), 1.0, 1.0e-9) << frequency;
    }
}

TEST (FilterDesigns, FixedDesignsAreHeldBelowNyquistAtAbsurdRates)
{
    using Makers = juce::dsp::IIR::ArrayCoefficients<double>;

    for (const auto rate : { 20.0, 100.0, 179.0, 200.0 })
    {
        // Each fixed frequency that would pass 0.45 of the rate sits there instead.
        const auto heldAt = [rate] (double frequency)
        { return std::min (frequency, 0.45 * rate); };

        // EXPECT_EQ on the arrays requires bit-identical coefficients, so each fixed design must
        // come from the same ArrayCoefficients maker with the same arguments.
        EXPECT_EQ (FilterDesigns::tapeHeadBump (rate), Makers::makePeakFilter (rate, heldAt (80.0), 0.3, std::pow (10.0, 0.3))) << rate;
        EXPECT_EQ (FilterDesigns::transformerBump (rate), Makers::makePeakFilter (rate, heldAt (90.0), 0.5, std::pow (10.0, 0.075))) << rate;
        EXPECT_EQ (FilterDesigns::safetyHighPass (rate), Makers::makeHighPass (rate, heldAt (10.0), 0.707)) << rate;

        for (const auto& design : { FilterDesigns::tapeHeadBump (rate), FilterDesigns::transformerBump (rate), FilterDesigns::safetyHighPass (rate) })
            EXPECT_TRUE (isStable (design)) << rate;

        const FilterDesignInputs inputs { (float) rate, 100.0f, 1.0f, 1.0f, 1.0f };

        for (const auto& [name, law] : designLaws)
        {
            const auto design = law (inputs);
            EXPECT_TRUE (isStable (design)) << name << " at " << rate << " Hz";
            // At the largest inputs every law must still return finite coefficients, even when the
            // rate is far below its nominal frequencies.
            EXPECT_TRUE (std::all_of (design.begin(), design.end(), [] (float value)
                                      { return std::isfinite (value); }))
                << name << " at " << rate;
        }
    }
}

// filterDesignInputsChanged reports a change only when some field moves past its own tolerance:
// 0.99 of the tolerance is not a change, 1.5 of it is. A NaN on either side always counts as a
// change, because NaN fails every comparison and could otherwise look unchanged.
TEST (FilterDesigns, RedesignWaitsUntilAnInputMovesBeyondItsTolerance)
{
    const FilterDesignInputs last { 48000.0f, 50.0f, 0.5f, 0.5f, 0.5f };

    struct Case
    {
        const char* name;
        // A pointer to member lets one loop perturb each field of a copy in turn.
        float FilterDesignInputs::*input;
        float tolerance;
    };

    const Case cases[] {
        { "sample rate", &FilterDesignInputs::sampleRate, 0.5f },
        { "tilt", &FilterDesignInputs::tilt, 0.02f },
        { "tape curve", &FilterDesignInputs::tapeCurve, 2.0e-4f },
        { "tape", &FilterDesignInputs::tape, 1.0e-4f },
        { "tube", &FilterDesignInputs::tube, 5.0e-4f },
    };

    EXPECT_FALSE (filterDesignInputsChanged (last, last));

    for (const auto& c : cases)
    {
        auto next = last;
        next.*c.input = last.*c.input + c.tolerance * 0.99f;
        EXPECT_FALSE (filterDesignInputsChanged (last, next)) << c.name;

        next.*c.input = last.*c.input + c.tolerance * 1.5f;
        EXPECT_TRUE (filterDesignInputsChanged (last, next)) << c.name;

        next.*c.input = std::numeric_limits<float>::quiet_NaN();
        EXPECT_TRUE (filterDesignInputsChanged (last, next)) << c.name;
        EXPECT_TRUE (filterDesignInputsChanged (next, last)) << c.name;
    }
}
