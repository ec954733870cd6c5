#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// The five inputs every colouring filter design follows: the sample rate and slow
// copies of the tone tilt (0..100), the tape drive curve, the tape amount and the
// tube amount (each 0..1).
struct FilterDesignInputs
{
    float sampleRate = 0.0f;
    float tilt = 50.0f;
    float tapeCurve = 0.0f;
    float tape = 0.0f;
    float tube = 0.0f;
};

// True when an input moved beyond its tolerance since the last design, or when
// either value is not finite.
bool filterDesignInputsChanged (const FilterDesignInputs& last, const FilterDesignInputs& next);

// The slow copies of the controls that the designs follow, each a linear ramp.
struct FilterDesignSmoothers
{
    juce::SmoothedValue<float> tiltSmoother, tapeCurveDesignSmoother, tapeDesignSmoother, tubeDesignSmoother;

    bool isSmoothing() const noexcept;

    // Advances all four and returns the design inputs where they arrive.
    FilterDesignInputs advance (int numSamples, float sampleRate) noexcept;
};

// Second-order designs in the framework's array form, normalised by a0 when
// assigned to a coefficients object. Fixed frequencies are held at 0.45 of the
// sample rate where they would pass it, so that every design stays stable at any
// rate the plug-in takes.
namespace FilterDesigns
{
using Design = std::array<float, 6>;

// Not normalised, for a filter that runs in double precision.
using PreciseDesign = std::array<double, 6>;

Design tiltLowShelf (const FilterDesignInputs&);
Design tiltHighShelf (const FilterDesignInputs&);
Design tiltPresencePeak (const FilterDesignInputs&);
Design tubeInputPeak (const FilterDesignInputs&);
Design tubeOutputPeak (const FilterDesignInputs&);
Design tapeLowBump (const FilterDesignInputs&);
Design safetyLowPass (const FilterDesignInputs&);
Design tapePreEmphasis (const FilterDesignInputs&);
Design tapeDeEmphasis (const FilterDesignInputs&);
Design tapeSplitHighPass (const FilterDesignInputs&);
Design tapeHighShelf4k (const FilterDesignInputs&);
Design tapeHighShelf10k (const FilterDesignInputs&);
Design tapeMidPeak (const FilterDesignInputs&);
Design tapePresenceDip (const FilterDesignInputs&);

// Designs that do not follow the controls; their low frequencies need double
// precision, and they are held below Nyquist at any sample rate.
PreciseDesign tapeHeadBump (double sampleRate);
PreciseDesign transformerBump (double sampleRate);
PreciseDesign safetyHighPass (double sampleRate);

// The tone tilt in dB of each of its three filters.
float tiltLowShelfDb (float tilt);
float tiltHighShelfDb (float tilt);
float tiltPresencePeakDb (float tilt);
} // namespace FilterDesigns
