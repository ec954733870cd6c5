/*
 * Runs the tube and tape colouring in place on one block, through a TubeTapeStages object that
 * borrows a pass's filters and persistent state and the processor's smoothers for that block.
 * process first moves the drift walk once per block. It then either fast-forwards the smoothers
 * when nothing is audible or runs processSamples, which per sample drives the tube shaper, feeds
 * the channel average to the level detector and sends each channel through the tape chain. The
 * tape activity value cross-fades between the input and the tape result, so the tape fades in and
 * out rather than switching. After the block, healState clears non-finite state and flushes the
 * filters.
 */
#include "TubeTapeStages.h"

#include "Shapers.h"

#include <cmath>

namespace
{
constexpr float activityThreshold = 1.0e-4f;
constexpr float driftWalkLimit = 1.0f;

constexpr float tubeCompPerAmountDb = -10.0f;
constexpr float tapeCompPerAmountDb = -8.5f;

// Level stage.
constexpr float levelFloorDb = -160.0f;
constexpr float thresholdAtNoTapeDb = -12.0f;
// The detector threshold falls with the tape amount, from -12 dB at 0 to -40 dB at 1.
constexpr float thresholdRangeDb = -28.0f;
constexpr float levelRatio = 0.75f; // share of the overshoot taken off
constexpr float levelCubicPerCurve = 0.07f;

// Tape stage.
constexpr float kneeStart = 0.25f;
constexpr float kneeCubic = 0.006f;
constexpr float driftBias = 0.0005f;
constexpr float negativeDrive = 0.8f;
constexpr float upperBandCubic = 0.04f;
constexpr float upperBandShare = 0.1f;
constexpr float upperBandDrift = 0.002f;
constexpr float upperBandLimit = 0.15f;
constexpr float lowpassEnvelopeStart = 0.3f;
constexpr float lowpassDepth = 0.3f;
constexpr float lowpassLimit = 0.08f;
// The low-pass cutoff moves down from 18 kHz by up to 6 kHz, reaching 12 kHz when lowpassAmount
// hits lowpassLimit.
constexpr float lowpassHighestHz = 18000.0f;
constexpr float lowpassRangeHz = 6000.0f;

inline float gainOfDb (float db) noexcept
{
    return juce::Decibels::decibelsToGain (db);
}

inline FilterPair::Filter& filterOf (TubeTapePass& pass, TubeTapePass::Pair pair, int channel) noexcept
{
    return pass[pair][channel];
}
} // namespace

// Holds only references, so the pass, the block inputs and the borrowed controls must outlive this
// object; state aliases the pass's state, so what it writes carries over to the next block.
TubeTapeStages::TubeTapeStages (TubeTapePass& p, const TubeTapeBlockInputs& in, Controls c) noexcept
    : pass (p)
    , state (p.state)
    , inputs (in)
    , controls (c)
{
}

TubeTapeStages::TubeValues TubeTapeStages::makeTubeValues (float tube) noexcept
{
    // Tube 0.5, for example, gives a compensation of -5 dB, a gain of about 0.562.
    return { tubeDriveCurve (tube), gainOfDb (tubeCompPerAmountDb * tube) };
}

TubeTapeStages::TapeValues TubeTapeStages::makeTapeValues (float tape) noexcept
{
    const auto curve = tapeDriveCurve (tape);
    // The curve is floored at zero before the power of 1.5 so a negative curve cannot give NaN; a
    // curve of 0.25 gives curve15 = 0.125.
    return { tape, curve, std::pow (juce::jmax (curve, 0.0f), 1.5f), gainOfDb (tapeCompPerAmountDb * tape) };
}

float TubeTapeStages::tapeLowpassPole (float cutoff, float sampleRate) noexcept
{
    // The [4/4] Pade approximation of e^G: stays inside the unit circle for every
    // negative G, so the pole is stable at any sample rate.
    const auto g = -6.2831855f * cutoff / sampleRate;
    // At 18 kHz and 48 kHz, g is about -2.356 and the ratio comes to about 0.0948, matching e^g;
    // the result is the feedback coefficient of a one-pole low-pass.
    return ((((g + 20.0f) * g + 180.0f) * g + 840.0f) * g + 1680.0f) / ((((g - 20.0f) * g + 180.0f) * g - 840.0f) * g + 1680.0f);
}

void TubeTapeStages::process (float* const* channels) noexcept
{
    // Runs before the early return, so disengaging the tape resets the state even on a block that
    // is skipped.
    advanceDriftWalk();

    auto& tubeSmoother = controls.tubeSmoother;
    auto& tapeSmoother = controls.tapeSmoother;
    auto& tapeActivity = controls.tapeActivity;

    // Taken only when both stages are off and the fade-out has decayed; the smoothers are still
    // skipped by the block length so they stay in step with time, and the residual activity is
    // zeroed.
    if (! inputs.tubeActive && ! inputs.tapeEngaged && tapeActivity <= activityThreshold)
    {
        tubeSmoother.skip (inputs.numSamples);
        tapeSmoother.skip (inputs.numSamples);
        tapeActivity = 0.0f;
        return;
    }

    processSamples (channels);

    // processSamples advances a smoother per sample only while its stage is active, so an inactive
    // stage's smoother is moved on here by the whole block.
    if (! inputs.tubeActive)
        tubeSmoother.skip (inputs.numSamples);

    if (! inputs.tapeEngaged)
        tapeSmoother.skip (inputs.numSamples);

    healState();
}

void TubeTapeStages::advanceDriftWalk() noexcept
{
    // Resets the whole pass state, envelopes and low-pass memories included, not only the drift.
    if (! inputs.tapeEngaged)
    {
        // A stage switched off starts again from rest.
        state = {};
        return;
    }

    const auto k = controls.timeConstants.driftSmooth;
    state.driftWalk = juce::jlimit (-driftWalkLimit, driftWalkLimit, state.driftWalk + inputs.driftStep);
    // A k near 1 keeps most of the previous smoothed value, so the smoothed drift follows the walk
    // slowly, one step per block.
    state.driftWalkSmoothed = (1.0f - k) * state.driftWalk + k * state.driftWalkSmoothed;
}

void TubeTapeStages::processSamples (float* const* channels) noexcept
{
    auto& tubeSmoother = controls.tubeSmoother;
    auto& tapeSmoother = controls.tapeSmoother;
    auto& tapeActivity = controls.tapeActivity;
    const auto& constants = controls.timeConstants;

    const auto stereo = inputs.numChannels > 1;
    const auto tubeSmoothing = inputs.tubeActive && tubeSmoother.isSmoothing();
    const auto tapeSmoothing = inputs.tapeEngaged && tapeSmoother.isSmoothing();
    // The activity follower runs while the tape is engaged, still fading or has a nonzero target;
    // otherwise activity stays 0 for the whole block.
    const auto activityRuns = inputs.tapeEngaged || tapeActivity > activityThreshold || inputs.tapeActiveF > 0.0f;

    auto tube = inputs.tubeActive ? makeTubeValues (tubeSmoother.getCurrentValue()) : TubeValues {};
    auto tape = inputs.tapeEngaged ? makeTapeValues (tapeSmoother.getCurrentValue()) : TapeValues {};

    // Computed once per block and used for every sample whose low-pass amount is zero, which
    // avoids the per-sample Pade evaluation.
    restingLowpassPole = tapeLowpassPole (lowpassHighestHz, inputs.sampleRate);

    auto* left = channels[0];
    auto* right = stereo ? channels[1] : nullptr;

    for (int i = 0; i < inputs.numSamples; ++i)
    {
        if (tubeSmoothing)
            tube = makeTubeValues (tubeSmoother.getNextValue());

        if (tapeSmoothing)
            tape = makeTapeValues (tapeSmoother.getNextValue());

        auto activity = 0.0f;

        if (activityRuns)
        {
            const auto k = constants.tapeActivity;
            // A one-pole towards tapeActiveF; with k close to 1 it takes many samples to get
            // there, which gives the fade.
            tapeActivity = (1.0f - k) * inputs.tapeActiveF + k * tapeActivity;
            activity = tapeActivity;
        }

        if (inputs.tubeActive)
        {
            left[i] = processTubeSample (0, left[i], tube);

            if (stereo)
                right[i] = processTubeSample (1, right[i], tube);
        }

        LevelResult level;

        if (activity > activityThreshold)
            level = processTapeLevel (stereo ? (left[i] + right[i]) / 2.0f : left[i], tape);

        // Runs even with the tape disengaged, since a fading activity still applies the level
        // stage.
        left[i] = processTapeSample (0, left[i], tape, activity, level);

        if (stereo)
            right[i] = processTapeSample (1, right[i], tape, activity, level);
    }
}

float TubeTapeStages::processTubeSample (int channel, float x, const TubeValues& values) noexcept
{
    // Drive 0.5, for example, multiplies the filtered input by 6 before shaping.
    const auto driven = filterOf (pass, TubeTapePass::tubeInputPeak, channel).processSample (x) * (10.0f * values.drive + 1.0f);
    const auto blended = values.drive * applyShaper (driven, inputs.useTanh27) + (1.0f - values.drive) * x;
    return filterOf (pass, TubeTapePass::tubeOutputPeak, channel).processSample (blended) * values.comp;
}

TubeTapeStages::LevelResult TubeTapeStages::processTapeLevel (float detectorInput, const TapeValues& values) noexcept
{
    const auto& constants = controls.timeConstants;

    // A one-pole DC blocker: the input difference plus the previous output, scaled by the
    // coefficient.
    const auto blocked = (detectorInput + state.dcBlockOut - state.dcBlockIn) * constants.dcBlock;
    state.dcBlockIn = detectorInput;
    state.dcBlockOut = blocked;

    const auto magnitude = std::abs (blocked);

    if (magnitude > state.levelEnvelope)
    {
        const auto a = constants.levelAttack;
        state.levelEnvelope = (1.0f - a) * magnitude + a * state.levelEnvelope;
    }
    else
    {
        // The release slides from fast to slow as the reduction grows from 1 to 6 dB.
        const auto p = juce::jlimit (0.0f, 1.0f, (state.levelReductionDb - 1.0f) / 5.0f);
        const auto fast = constants.levelReleaseFast;
        // Smoothstep p²(3 - 2p): at 3.5 dB of reduction p is 0.5 and r lies midway between the
        // fast and slow coefficients.
        const auto r = fast + (constants.levelReleaseSlow - fast) * p * p * (3.0f - 2.0f * p);
        state.levelEnvelope = (1.0f - r) * magnitude + r * state.levelEnvelope;
    }

    const auto levelDb = state.levelEnvelope > 0.0f ? juce::jmax (levelFloorDb, 20.0f * std::log10 (state.levelEnvelope))
                                                    : levelFloorDb;
    const auto thresholdDb = thresholdAtNoTapeDb + thresholdRangeDb * values.tape;
    // At tape 0.5 the threshold is -26 dB, so a level of -18 dB gives 8 × 0.75 = 6 dB of
    // reduction.
    state.levelReductionDb = levelDb > thresholdDb ? (levelDb - thresholdDb) * levelRatio : 0.0f;

    // Make-up of half the reduction, at most 2 dB times the drive curve.
    const auto makeUpDb = juce::jmin (2.0f * values.curve, state.levelReductionDb / 2.0f);
    // With curve 1 and 6 dB of reduction the make-up is min(2, 3) = 2 dB, so the returned gain is
    // -4 dB, about 0.631.
    return { gainOfDb (-state.levelReductionDb) * gainOfDb (makeUpDb), levelCubicPerCurve * values.curve };
}

float TubeTapeStages::processTapeSample (int channel, float x, const TapeValues& values, float activity, LevelResult level) noexcept
{
    auto x0 = x;

    if (activity > activityThreshold)
    {
        const auto t = x * level.levelGain;
        // At full activity x0 lies halfway between the input and the compressed, cubic-bent t;
        // lower activity moves it back towards x.
        x0 = x + (t - level.levelCubic * t * t * t - x) * 0.5f * activity;
    }

    // With the tape disengaged only the level stage, fading with activity, is applied, and the
    // tape chain's filters are not run.
    if (! inputs.tapeEngaged)
        return x0;

    const auto curve = values.curve;
    const auto emphasised = filterOf (pass, TubeTapePass::tapePreEmphasis, channel).processSample (x0);
    const auto kneed = std::abs (emphasised) > kneeStart ? emphasised - kneeCubic * emphasised * emphasised * emphasised : emphasised;

    // The negative half-wave is driven less, which adds even harmonics.
    auto drive = (4.0f * curve + 1.0f) * kneed + driftBias * state.driftWalkSmoothed;

    // Written as a negation so that zero and NaN also take this branch; scaling them leaves them
    // as they are.
    if (! (drive > 0.0f))
        drive *= negativeDrive;

    const auto shaped = applyShaper (drive, inputs.useTanh27);

    // A little cubic on the band above 700 Hz only.
    const auto upper = filterOf (pass, TubeTapePass::tapeSplitHighPass, channel).processSample (shaped);
    const auto upperShare = juce::jlimit (0.0f, upperBandLimit, upperBandShare * curve * (1.0f + upperBandDrift * state.driftWalkSmoothed));
    // The band below 700 Hz (shaped minus upper) passes untouched; the upper band gets its cubic
    // at a share of 0.1 at curve 1 with no drift, capped at 0.15.
    const auto wet = (upper - upperBandCubic * upper * upper * upper) * upperShare + (1.0f - upperShare) * upper + (shaped - upper);

    auto& envelope = state.tapeEnvelope[(size_t) channel];
    const auto m = std::abs (wet);
    const auto& constants = controls.timeConstants;
    envelope += (m - envelope) * (1.0f - (m > envelope ? constants.tapeRise : constants.tapeFall));

    // Envelope 0.5 with curve15 at 1 gives (0.5 - 0.3) × 0.3 = 0.06, under the 0.08 cap.
    const auto lowpassAmount = envelope > lowpassEnvelopeStart
        ? juce::jlimit (0.0f, lowpassLimit, (envelope - lowpassEnvelopeStart) * lowpassDepth * values.curve15)
        : 0.0f;

    // At curve 0 only the emphasised dry path remains; the tape compensation gain applies to both
    // paths.
    auto z = ((1.0f - curve) * emphasised + curve * wet) * values.tapeComp;

    // De-emphasis comes first, undoing the pre-emphasis shelf before the voicing filters.
    for (auto pair : { TubeTapePass::tapeDeEmphasis,
                       TubeTapePass::tapeHighShelf4k,
                       TubeTapePass::tapeMidPeak,
                       TubeTapePass::tapeHighShelf10k,
                       TubeTapePass::tapePresenceDip,
                       TubeTapePass::tapeLowBump })
        z = filterOf (pass, pair, channel).processSample (z);

    const auto bumped = z + (filterOf (pass, TubeTapePass::tapeHeadBump, channel).processSample (z) - z) * values.tape;

    // Loud passages darken: the low-pass slides from 18 kHz towards 12 kHz.
    const auto pole = lowpassAmount > 0.0f ? tapeLowpassPole (lowpassHighestHz - (lowpassAmount / lowpassLimit) * lowpassRangeHz, inputs.sampleRate)
                                           : restingLowpassPole;
    auto& lowpass = state.tapeLowpassState[(size_t) channel];
    // A one-pole low-pass with the pole as feedback; at lowpassAmount 0.04 the cutoff was 18000 -
    // 0.5 × 6000 = 15000 Hz.
    lowpass += (1.0f - pole) * (bumped - lowpass);
    const auto y = (1.0f - lowpassAmount) * bumped + lowpassAmount * lowpass;

    // Cross-fades from x0 to the full tape result by activity, so at activity 0 the output is x0.
    return x0 + (y - x0) * activity;
}

void TubeTapeStages::healState() noexcept
{
    // A non-finite input would otherwise stay in the envelopes for good.
    const float values[] = { state.tapeEnvelope[0], state.tapeEnvelope[1], state.tapeLowpassState[0], state.tapeLowpassState[1], state.levelEnvelope, state.levelReductionDb, state.dcBlockIn, state.dcBlockOut };

    for (auto v : values)
    {
        if (! std::isfinite (v))
        {
            const auto walk = state.driftWalk;
            const auto smoothed = state.driftWalkSmoothed;
            // The drift walk survives the reset, so the tape's wander carries on.
            state = {};
            state.driftWalk = walk;
            state.driftWalkSmoothed = smoothed;
            break;
        }
    }

    // The per-sample filters never see a block process, so flush them here.
    for (auto& pair : pass.pairs)
        for (auto& filter : pair.filters)
            filter.snapToZero();
}
