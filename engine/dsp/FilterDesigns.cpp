/*
 * Builds the second-order coefficient arrays for the tilt, tube and tape filters from
 * FilterDesignInputs. Each passes through stable, which normalises by a0 and nudges the feedback
 * terms into the stability triangle. The fixed bumps and the safety high-pass come from
 * double-precision designs without that step. filterDesignInputsChanged uses per-input tolerances
 * to decide when a redesign is due, and FilterDesignSmoothers supplies the slow inputs by skipping
 * a whole block at a time.
 */
#include "engine/dsp/FilterDesigns.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>

namespace
{
using Makers = juce::dsp::IIR::ArrayCoefficients<float>;
using PreciseMakers = juce::dsp::IIR::ArrayCoefficients<double>;

constexpr float butterworthQ = 0.707f;

bool movedBeyond (float last, float next, float tolerance)
{
    // A non-finite value on either side always counts as a change.
    return ! std::isfinite (last) || ! std::isfinite (next) || std::abs (next - last) > tolerance;
}

float gainOf (float decibels)
{
    return juce::Decibels::decibelsToGain (decibels);
}

// A fixed design frequency, held at 0.45 of the sample rate where that is lower.
float belowNyquist (float frequency, float sampleRate)
{
    // At 8 kHz, for example, a 9500 Hz design is made at 3600 Hz.
    return std::min (0.45f * sampleRate, frequency);
}

// The design normalised by a0, as the coefficients object stores it, with its
// feedback terms moved inside the stability triangle where single-precision
// rounding pushed them out: a pole pair within a few ulps of z = 1 can otherwise
// land outside the unit circle. A design that is not finite passes the signal.
FilterDesigns::Design stable (FilterDesigns::Design design)
{
    // The array runs b0, b1, b2, a0, a1, a2, so index 3 is a0; an a0 of zero gives infinities that
    // the finiteness check catches.
    const auto a0Inverse = 1.0f / design[3];

    for (auto& value : design)
        value *= a0Inverse;

    // A non-finite coefficient turns the filter into a plain pass, with b0 and a0 at 1 and every
    // other term at 0.
    if (! std::all_of (design.begin(), design.end(), [] (float value)
                       { return std::isfinite (value); }))
        return { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

    design[3] = 1.0f;
    auto& a1 = design[4];
    auto& a2 = design[5];

    // Stability needs |a2| < 1 and |a1| < 1 + a2; a2 is first pulled strictly inside its bound.
    a2 = std::clamp (a2, std::nextafter (-1.0f, 0.0f), std::nextafter (1.0f, 0.0f));

    // One step to the edge, then at most a few ulps for the rounding of 1 + a2.
    if (std::abs (a1) >= 1.0f + a2)
        a1 = std::copysign (std::nextafter (1.0f + a2, 0.0f), a1);

    // For example, a2 = 0.9 with a1 = -1.95 first becomes -1.9 moved one ulp towards zero, then
    // steps further only while the rounded sum still fails.
    for (int step = 0; step < 4 && std::abs (a1) >= 1.0f + a2; ++step)
        a1 = std::nextafter (a1, 0.0f);

    return design;
}

double preciseBelowNyquist (double frequency, double sampleRate)
{
    return std::min (0.45 * sampleRate, frequency);
}

float amount (float value)
{
    return std::clamp (value, 0.0f, 1.0f);
}

// The tape's low and mid voicing reaches its full depth at half the tape amount.
float earlyTapeAmount (const FilterDesignInputs& in)
{
    // Tape 0.25 already gives 0.5, and any tape from 0.5 up gives 1.
    return amount (2.0f * in.tape);
}
} // namespace

bool filterDesignInputsChanged (const FilterDesignInputs& last, const FilterDesignInputs& next)
{
    return movedBeyond (last.sampleRate, next.sampleRate, 0.5f) || movedBeyond (last.tilt, next.tilt, 0.02f) || movedBeyond (last.tapeCurve, next.tapeCurve, 2.0e-4f) || movedBeyond (last.tape, next.tape, 1.0e-4f) || movedBeyond (last.tube, next.tube, 5.0e-4f);
}

bool FilterDesignSmoothers::isSmoothing() const noexcept
{
    return tiltSmoother.isSmoothing() || tapeCurveDesignSmoother.isSmoothing() || tapeDesignSmoother.isSmoothing() || tubeDesignSmoother.isSmoothing();
}

FilterDesignInputs FilterDesignSmoothers::advance (int numSamples, float sampleRate) noexcept
{
    // skip returns the value reached after the block; the braces follow the struct's field order
    // of sampleRate, tilt, tapeCurve, tape and tube.
    return { sampleRate,
             tiltSmoother.skip (numSamples),
             tapeCurveDesignSmoother.skip (numSamples),
             tapeDesignSmoother.skip (numSamples),
             tubeDesignSmoother.skip (numSamples) };
}

namespace FilterDesigns
{
float tiltLowShelfDb (float tilt)
{
    // Tilt 0 boosts the low shelf by 24 dB and tilt 25 by 12 dB; from 50 up it is flat.
    return tilt < 50.0f ? (50.0f - tilt) * 24.0f / 50.0f : 0.0f;
}

float tiltHighShelfDb (float tilt)
{
    // Tilt 100 gives 12 dB at 3 kHz and tilt 75 gives 6 dB.
    return tilt > 50.0f ? (tilt - 50.0f) * 12.0f / 50.0f : 0.0f;
}

float tiltPresencePeakDb (float tilt)
{
    return tilt > 50.0f ? 7.5f * amount ((tilt - 50.0f) / 50.0f) : 0.0f;
}

Design tiltLowShelf (const FilterDesignInputs& in)
{
    return stable (Makers::makeLowShelf (in.sampleRate, belowNyquist (100.0f, in.sampleRate), butterworthQ, gainOf (tiltLowShelfDb (in.tilt))));
}

Design tiltHighShelf (const FilterDesignInputs& in)
{
    return stable (Makers::makeHighShelf (in.sampleRate, belowNyquist (3000.0f, in.sampleRate), butterworthQ, gainOf (tiltHighShelfDb (in.tilt))));
}

Design tiltPresencePeak (const FilterDesignInputs& in)
{
    return stable (Makers::makePeakFilter (in.sampleRate, belowNyquist (1500.0f, in.sampleRate), butterworthQ, gainOf (tiltPresencePeakDb (in.tilt))));
}

Design tubeInputPeak (const FilterDesignInputs& in)
{
    return stable (Makers::makePeakFilter (in.sampleRate, belowNyquist (1500.0f, in.sampleRate), butterworthQ, gainOf (4.0f * amount (in.tube))));
}

Design tubeOutputPeak (const FilterDesignInputs& in)
{
    // Tube 1 cuts 2 dB at 5.5 kHz, against the 4 dB boost at 1.5 kHz ahead of the shaper.
    return stable (Makers::makePeakFilter (in.sampleRate, belowNyquist (5500.0f, in.sampleRate), 3.0f, gainOf (-2.0f * amount (in.tube))));
}

Design tapeLowBump (const FilterDesignInputs& in)
{
    return stable (Makers::makePeakFilter (in.sampleRate, belowNyquist (50.0f, in.sampleRate), 1.0f, gainOf (4.0f * earlyTapeAmount (in))));
}

Design safetyLowPass (const FilterDesignInputs& in)
{
    // At 32 kHz the cutoff is 0.49 × 32000 = 15680 Hz; from about 40.8 kHz up it stays at 20 kHz.
    return stable (Makers::makeLowPass (in.sampleRate, std::min (0.49f * in.sampleRate, 20000.0f), butterworthQ));
}

Design tapePreEmphasis (const FilterDesignInputs& in)
{
    return stable (Makers::makeHighShelf (in.sampleRate, belowNyquist (9500.0f, in.sampleRate), butterworthQ, gainOf (1.5f + 2.0f * in.tapeCurve)));
}

Design tapeDeEmphasis (const FilterDesignInputs& in)
{
    // The cut is 0.5 dB smaller than the boost, so at curve 0 the pair leaves a net 0.5 dB lift at
    // the top.
    return stable (Makers::makeHighShelf (in.sampleRate, belowNyquist (9500.0f, in.sampleRate), butterworthQ, gainOf (-(1.0f + 2.0f * in.tapeCurve))));
}

Design tapeSplitHighPass (const FilterDesignInputs& in)
{
    return stable (Makers::makeHighPass (in.sampleRate, belowNyquist (700.0f, in.sampleRate), butterworthQ));
}

Design tapeHighShelf4k (const FilterDesignInputs& in)
{
    return stable (Makers::makeHighShelf (in.sampleRate, belowNyquist (4000.0f, in.sampleRate), butterworthQ, gainOf (4.0f * earlyTapeAmount (in))));
}

Design tapeHighShelf10k (const FilterDesignInputs& in)
{
    return stable (Makers::makeHighShelf (in.sampleRate, belowNyquist (10000.0f, in.sampleRate), butterworthQ, gainOf (-4.0f * amount (in.tape))));
}

Design tapeMidPeak (const FilterDesignInputs& in)
{
    return stable (Makers::makePeakFilter (in.sampleRate, belowNyquist (752.0f, in.sampleRate), 0.5f, gainOf (2.0f * earlyTapeAmount (in))));
}

Design tapePresenceDip (const FilterDesignInputs& in)
{
    return stable (Makers::makePeakFilter (in.sampleRate, belowNyquist (5500.0f, in.sampleRate), 3.0f, gainOf (-2.0f * amount (in.tape))));
}

PreciseDesign tapeHeadBump (double sampleRate)
{
    // 10^0.3 is about 1.995, close to 6 dB; the transformer bump's 10^0.075 is about 1.5 dB.
    return PreciseMakers::makePeakFilter (sampleRate, preciseBelowNyquist (80.0, sampleRate), 0.3, std::pow (10.0, 0.3));
}

PreciseDesign transformerBump (double sampleRate)
{
    return PreciseMakers::makePeakFilter (sampleRate, preciseBelowNyquist (90.0, sampleRate), 0.5, std::pow (10.0, 0.075));
}

PreciseDesign safetyHighPass (double sampleRate)
{
    return PreciseMakers::makeHighPass (sampleRate, preciseBelowNyquist (10.0, sampleRate), 0.707);
}
} // namespace FilterDesigns
