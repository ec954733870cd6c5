#include "engine/dsp/TubeTapeStages.h"

#include <gtest/gtest.h>

#include <cmath>

// The tape stage against a plain, sample-by-sample model written from its
// formulas: the level stage, the level blend, the emphasis, the soft knee, the
// drive law with its weaker negative half, the upper-band cubic, the wet blend
// with its compensation, the post chain, the head bump and the level-dependent
// low-pass. Every constant of the model is the one the formulas give.
namespace
{
constexpr float sampleRate = 48000.0f;
constexpr int numSamples = 4096;

using Coefficients = juce::dsp::IIR::Coefficients<float>;

float gain (float decibels)
{
    return std::pow (10.0f, decibels * 0.05f);
}

float tanh27 (float x)
{
    const auto c = std::clamp (x, -3.0f, 3.0f);
    const auto square = c * c;
    return c * (27.0f + square) / (27.0f + 9.0f * square);
}

float tapeDriveCurve (float x)
{
    const auto knee = x < 0.5f ? 0.5f * x : 1.5f * (x - 0.5f) + 0.25f;
    return std::clamp (knee * 1.92f, 0.0f, 1.0f);
}

float onePole (float seconds)
{
    return std::exp (-1.0f / (seconds * sampleRate));
}

// The designs the stage's filters have for a tape amount and its drive curve.
struct TapeDesigns
{
    TapeDesigns (float tape, float curve)
    {
        const auto early = std::clamp (2.0f * tape, 0.0f, 1.0f);
        preEmphasis = Coefficients::makeHighShelf (sampleRate, 9500.0f, 0.707f, gain (1.5f + 2.0f * curve));
        deEmphasis = Coefficients::makeHighShelf (sampleRate, 9500.0f, 0.707f, gain (-(1.0f + 2.0f * curve)));
        splitHighPass = Coefficients::makeHighPass (sampleRate, 700.0f, 0.707f);
        shelf4k = Coefficients::makeHighShelf (sampleRate, 4000.0f, 0.707f, gain (4.0f * early));
        shelf10k = Coefficients::makeHighShelf (sampleRate, 10000.0f, 0.707f, gain (-4.0f * tape));
        midPeak = Coefficients::makePeakFilter (sampleRate, 752.0f, 0.5f, gain (2.0f * early));
        presenceDip = Coefficients::makePeakFilter (sampleRate, 5500.0f, 3.0f, gain (-2.0f * tape));
        lowBump = Coefficients::makePeakFilter (sampleRate, 50.0f, 1.0f, gain (4.0f * early));
    }

    Coefficients::Ptr preEmphasis, deEmphasis, splitHighPass, shelf4k, shelf10k, midPeak, presenceDip, lowBump;
};

// One channel's filters of the model.
struct ModelChannel
{
    explicit ModelChannel (const TapeDesigns& d)
        : preEmphasis (d.preEmphasis)
        , deEmphasis (d.deEmphasis)
        , splitHighPass (d.splitHighPass)
        , shelf4k (d.shelf4k)
        , shelf10k (d.shelf10k)
        , midPeak (d.midPeak)
        , presenceDip (d.presenceDip)
        , lowBump (d.lowBump)
        , headBump (juce::dsp::IIR::Coefficients<double>::makePeakFilter (sampleRate, 80.0, 0.3, std::pow (10.0, 0.3)))
    {
    }

    juce::dsp::IIR::Filter<float> preEmphasis, deEmphasis, splitHighPass, shelf4k, shelf10k, midPeak, presenceDip, lowBump;
    juce::dsp::IIR::Filter<double> headBump;
    float envelope = 0.0f;
    float lowpass = 0.0f;
};

struct Model
{
    Model (float tapeAmount, float drift)
        : tape (tapeAmount)
        , curve (tapeDriveCurve (tapeAmount))
        , driftSmoothed (drift)
        , designs (tapeAmount, curve)
        , channels { ModelChannel (designs), ModelChannel (designs) }
    {
    }

    // Once per sample: the tape's share, held at 1 by its activity, and the level
    // stage, one detector on the channel average.
    void level (float left, float right)
    {
        activity = (1.0f - onePole (0.01f)) * 1.0f + onePole (0.01f) * activity;

        const auto d = (left + right) / 2.0f;
        const auto y = (d + dcOut - dcIn) * std::exp (-2.0f * juce::MathConstants<float>::pi * 90.0f / sampleRate);
        dcIn = d;
        dcOut = y;

        const auto r = std::abs (y);

        if (r > levelEnvelope)
        {
            levelEnvelope = (1.0f - onePole (0.004f)) * r + onePole (0.004f) * levelEnvelope;
        }
        else
        {
            const auto p = std::clamp ((reductionDb - 1.0f) / 5.0f, 0.0f, 1.0f);
            const auto release = onePole (0.05f) + (onePole (0.2f) - onePole (0.05f)) * p * p * (3.0f - 2.0f * p);
            levelEnvelope = (1.0f - release) * r + release * levelEnvelope;
        }

        const auto levelDb = levelEnvelope > 0.0f ? std::max (-160.0f, 20.0f * std::log10 (levelEnvelope)) : -160.0f;
        const auto thresholdDb = -12.0f - 28.0f * tape;
        reductionDb = levelDb > thresholdDb ? (levelDb - thresholdDb) * 0.75f : 0.0f;
        // The reduction and its make-up, in one power of ten.
        levelGain = gain (std::min (2.0f * curve, reductionDb / 2.0f) - reductionDb);
    }

    float sample (int index, float x)
    {
        auto& c = channels[(size_t) index];

        const auto t = x * levelGain;
        const auto x0 = x + (t - 0.07f * curve * t * t * t - x) * 0.5f * activity;

        const auto e = c.preEmphasis.processSample (x0);
        const auto k = std::abs (e) > 0.25f ? e - 0.006f * e * e * e : e;
        auto u = (4.0f * curve + 1.0f) * k + 0.0005f * driftSmoothed;

        if (u <= 0.0f)
            u *= 0.8f;

        const auto s = tanh27 (u);
        const auto h = c.splitHighPass.processSample (s);
        const auto b = std::clamp (0.1f * curve * (1.0f + 0.002f * driftSmoothed), 0.0f, 0.15f);
        const auto w = (h - 0.04f * h * h * h) * b + (1.0f - b) * h + (s - h);

        const auto m = std::abs (w);
        c.envelope += (m - c.envelope) * (1.0f - (m > c.envelope ? onePole (0.0005f) : onePole (0.01f)));
        const auto amount = c.envelope > 0.3f ? std::clamp ((c.envelope - 0.3f) * 0.3f * std::pow (curve, 1.5f), 0.0f, 0.08f) : 0.0f;

        auto z = ((1.0f - curve) * e + curve * w) * gain (-8.5f * tape);

        for (auto* filter : { &c.deEmphasis, &c.shelf4k, &c.midPeak, &c.shelf10k, &c.presenceDip, &c.lowBump })
            z = filter->processSample (z);

        const auto j = z + ((float) c.headBump.processSample (z) - z) * tape;

        const auto cutoff = 18000.0f - (amount / 0.08f) * 6000.0f;
        const auto g = -6.2831855f * cutoff / sampleRate;
        const auto q = ((((g + 20.0f) * g + 180.0f) * g + 840.0f) * g + 1680.0f) / ((((g - 20.0f) * g + 180.0f) * g - 840.0f) * g + 1680.0f);
        c.lowpass += (1.0f - q) * (j - c.lowpass);
        const auto y = (1.0f - amount) * j + amount * c.lowpass;
        return x0 + (y - x0) * activity;
    }

    float tape, curve, driftSmoothed;
    TapeDesigns designs;
    std::array<ModelChannel, 2> channels;
    float activity = 1.0f, dcIn = 0.0f, dcOut = 0.0f, levelEnvelope = 0.0f, reductionDb = 0.0f, levelGain = 1.0f;
};

// A loud, asymmetric programme: both half-waves, the knee, the low-pass range and
// the level stage all come into play; the channels differ.
std::array<std::vector<float>, 2> programme()
{
    std::array<std::vector<float>, 2> signal;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto phase = juce::MathConstants<float>::twoPi * (float) i / sampleRate;
        const auto swell = 0.2f + 0.8f * (float) i / numSamples;
        signal[0].push_back (swell * (0.8f * std::sin (220.0f * phase) + 0.25f * std::sin (3100.0f * phase)));
        signal[1].push_back (swell * (0.6f * std::sin (330.0f * phase + 1.0f) - 0.3f * std::sin (5200.0f * phase)));
    }

    return signal;
}

// Runs the stage itself, the tape engaged and fully faded in, the tube off.
std::array<std::vector<float>, 2> runStage (float tapeAmount, float drift, std::array<std::vector<float>, 2> signal)
{
    const TapeDesigns designs (tapeAmount, tapeDriveCurve (tapeAmount));
    TubeTapePass pass;
    pass[TubeTapePass::tapePreEmphasis].setCoefficients (designs.preEmphasis);
    pass[TubeTapePass::tapeDeEmphasis].setCoefficients (designs.deEmphasis);
    pass[TubeTapePass::tapeSplitHighPass].setCoefficients (designs.splitHighPass);
    pass[TubeTapePass::tapeHighShelf4k].setCoefficients (designs.shelf4k);
    pass[TubeTapePass::tapeHighShelf10k].setCoefficients (designs.shelf10k);
    pass[TubeTapePass::tapeMidPeak].setCoefficients (designs.midPeak);
    pass[TubeTapePass::tapePresenceDip].setCoefficients (designs.presenceDip);
    pass[TubeTapePass::tapeLowBump].setCoefficients (designs.lowBump);
    pass.headBump.setDesign (juce::dsp::IIR::ArrayCoefficients<double>::makePeakFilter (sampleRate, 80.0, 0.3, std::pow (10.0, 0.3)));
    pass.state.driftWalk = pass.state.driftWalkSmoothed = drift;

    TubeTapeBlockInputs inputs;
    inputs.numSamples = numSamples;
    inputs.numChannels = 2;
    inputs.tapeEngaged = true;
    inputs.tapeActiveF = 1.0f;
    inputs.sampleRate = sampleRate;

    juce::SmoothedValue<float> tube, tape;
    tape.setCurrentAndTargetValue (tapeAmount);
    float activity = 1.0f;

    TubeTapeStages::TimeConstants constants;
    constants.tapeRise = onePole (0.0005f);
    constants.tapeFall = onePole (0.01f);
    constants.driftSmooth = onePole (1.0f);
    constants.levelAttack = onePole (0.004f);
    constants.levelReleaseFast = onePole (0.05f);
    constants.levelReleaseSlow = onePole (0.2f);
    constants.dcBlock = std::exp (-2.0f * juce::MathConstants<float>::pi * 90.0f / sampleRate);
    constants.tapeActivity = onePole (0.01f);

    TubeTapeStages stages (pass, inputs, { tube, tape, activity, constants });
    float* channels[] = { signal[0].data(), signal[1].data() };
    stages.process (channels);
    return signal;
}
} // namespace

TEST (TapeStage, FollowsItsFormulasSampleBySample)
{
    for (const auto tape : { 0.35f, 0.6f, 1.0f })
    {
        for (const auto drift : { 0.0f, 0.9f })
        {
            SCOPED_TRACE (juce::String ("tape ") + juce::String (tape) + ", drift " + juce::String (drift));
            const auto input = programme();
            const auto output = runStage (tape, drift, input);

            Model model (tape, drift);
            float largestDifference = 0.0f;

            for (int i = 0; i < numSamples; ++i)
            {
                model.level (input[0][(size_t) i], input[1][(size_t) i]);

                for (int channel = 0; channel < 2; ++channel)
                    largestDifference = std::max (largestDifference, std::abs (output[(size_t) channel][(size_t) i] - model.sample (channel, input[(size_t) channel][(size_t) i])));
            }

            // The model rounds as the stage does; the margin is for compilers that
            // contract or reorder differently.
            EXPECT_LT (largestDifference, 2.0e-6f);
        }
    }
}

TEST (TapeStage, TimeConstantsFollowTheirTimes)
{
    for (const auto rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        const auto constants = TubeTapeStages::TimeConstants::at (rate);
        const auto pole = [rate] (float seconds)
        { return std::exp (-1.0f / (seconds * rate)); };

        EXPECT_FLOAT_EQ (constants.tapeRise, pole (0.0005f)) << rate;
        EXPECT_FLOAT_EQ (constants.tapeFall, pole (0.01f)) << rate;
        EXPECT_FLOAT_EQ (constants.driftSmooth, pole (1.0f)) << rate;
        EXPECT_FLOAT_EQ (constants.levelAttack, pole (0.004f)) << rate;
        EXPECT_FLOAT_EQ (constants.levelReleaseFast, pole (0.05f)) << rate;
        EXPECT_FLOAT_EQ (constants.levelReleaseSlow, pole (0.2f)) << rate;
        EXPECT_FLOAT_EQ (constants.dcBlock, std::exp (-2.0f * juce::MathConstants<float>::pi * 90.0f / rate)) << rate;
        EXPECT_FLOAT_EQ (constants.tapeActivity, pole (0.01f)) << rate;
    }
}

// The darkening low-pass's pole is e^G, G = -2 pi cut-off / rate, by an
// approximation whose smallest value is 0.0051: within 0.006 of it at every rate
// the plug-in takes. Where the cut-off passes Nyquist, e^G is near 0 and the
// low-pass stays open. Before, the approximation climbed back towards 1 below
// 18.5 kHz: at 1 kHz the 18 kHz cut-off gave a pole of 0.70, a low-pass at 57 Hz.
TEST (TapeStage, TheLowPassPoleFollowsTheExponentialAtEveryRate)
{
    for (const auto rate : { 1000.0f, 1234.5678f, 8000.0f, 12345.678f, 18000.0f, 22050.0f, 32000.0f, 48000.0f, 192000.0f, 1536000.0f })
    {
        for (const auto cutoff : { 12000.0f, 15000.0f, 18000.0f })
        {
            const auto exact = std::exp (-2.0 * juce::MathConstants<double>::pi * cutoff / rate);
            EXPECT_NEAR (TubeTapeStages::tapeLowpassPole (cutoff, rate), exact, 0.006) << cutoff << " Hz at " << rate << " Hz";
        }
    }
}
