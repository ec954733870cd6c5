/*
 * Runs one block of audio through an optional tube shaper and an optional tape path, both scaled
 * by per-sample amounts taken from the processor's smoothers. Each block is cut into chunks of up
 * to chunkSize samples. For each chunk the per-sample values are filled first, then the tube stage
 * runs on every channel, then one level detector runs on the channel average, and then the tape
 * stage runs per channel. Everything kept between blocks lives in the pass: its filters, its state
 * and the head bump. A tape activity value fades the level and tape stages in and out, and
 * healState clears that state after a block if a non-finite value reached it.
 */
#include "engine/dsp/TubeTapeStages.h"

#include "engine/dsp/Shapers.h"

#include <algorithm>
#include <cmath>

// Each coefficient is e^(-1/(seconds·rate)), the weight a one-pole smoother keeps per sample for
// that time constant. For example, 10 ms at 48 kHz gives exp(-1/480) ≈ 0.9979. The set depends
// only on the rate, so it has to be rebuilt when the rate changes.
TubeTapeStages::TimeConstants TubeTapeStages::TimeConstants::at (float sampleRate)
{
    const auto onePole = [sampleRate] (float seconds)
    { return std::exp (-1.0f / (seconds * sampleRate)); };

    TimeConstants constants;
    constants.tapeRise = onePole (0.0005f);
    constants.tapeFall = onePole (0.01f);
    constants.driftSmooth = onePole (1.0f);
    constants.levelAttack = onePole (0.004f);
    constants.levelReleaseFast = onePole (0.05f);
    constants.levelReleaseSlow = onePole (0.2f);
    // The 90 Hz corner becomes the feedback coefficient of the detector's DC blocker, about 0.9883
    // at 48 kHz.
    constants.dcBlock = std::exp (-juce::MathConstants<float>::twoPi * 90.0f / sampleRate);
    constants.tapeActivity = onePole (0.01f);
    return constants;
}

namespace
{
// At or below this tape activity the level and tape stages leave a sample as it is. process skips
// the whole block when, in addition, neither stage is on.
constexpr float activityThreshold = 1.0e-4f;
// The walk is held to [-1, 1], so the smoothed drift that scales the tape bias and the upper-band
// share stays in that range too.
constexpr float driftWalkLimit = 1.0f;

// Output trims per unit of amount: a full tube amount gives -10 dB (about 0.316 in gain), and full
// tape gives -8.5 dB (about 0.376).
constexpr float tubeCompPerAmountDb = -10.0f;
constexpr float tapeCompPerAmountDb = -8.5f;

// Level stage.
constexpr float levelFloorDb = -160.0f;
// The level threshold falls with the tape amount: -12 dB at 0, -26 dB at 0.5 and -40 dB at 1.
constexpr float thresholdAtNoTapeDb = -12.0f;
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
constexpr float lowpassHighestHz = 18000.0f;
constexpr float lowpassRangeHz = 6000.0f;
constexpr float lowestLowpassExponent = -6.1f;

inline float gainOfDb (float db) noexcept
{
    return juce::Decibels::decibelsToGain (db);
}

// Picks one channel's filter from a filter pair of the pass. The chunk loops only pass channel 0,
// and channel 1 only in stereo.
FilterPair::Filter& filterOf (TubeTapePass& pass, TubeTapePass::Pair pair, int channel) noexcept
{
    return pass[pair][channel];
}
} // namespace

// state is bound to the pass's own state, so the envelopes and filter memories outlive this
// object, which is made for one block.
TubeTapeStages::TubeTapeStages (TubeTapePass& p, const TubeTapeBlockInputs& in, Controls c) noexcept
    : pass (p)
    , state (p.state)
    , inputs (in)
    , controls (c)
{
}

TubeTapeStages::TubeValues TubeTapeStages::makeTubeValues (float tube) noexcept
{
    // The tube amount gives the shaper drive and an output trim that grows more negative as the
    // amount rises.
    return { tubeDriveCurve (tube), gainOfDb (tubeCompPerAmountDb * tube) };
}

TubeTapeStages::TapeValues TubeTapeStages::makeTapeValues (float tape) noexcept
{
    // The drive curve never falls below 0, so its 1.5th power is curve * sqrt (curve).
    const auto curve = tapeDriveCurve (tape);
    return { tape, curve, curve * std::sqrt (curve), gainOfDb (tapeCompPerAmountDb * tape) };
}

float TubeTapeStages::tapeLowpassPole (float cutoff, float sampleRate) noexcept
{
    // The [4/4] Pade approximation of e^G: stays inside the unit circle for every
    // negative G, so the pole is stable at any sample rate. Below its lowest
    // value, at G = -6.1 (a cut-off near the sample rate), it climbs back towards
    // 1, which would turn a cut-off past Nyquist into a low-pass deep in the band:
    // G is held there, and the low-pass stays open.
    const auto g = std::max (-6.2831855f * cutoff / sampleRate, lowestLowpassExponent);
    return ((((g + 20.0f) * g + 180.0f) * g + 840.0f) * g + 1680.0f) / ((((g - 20.0f) * g + 180.0f) * g - 840.0f) * g + 1680.0f);
}

void TubeTapeStages::process (float* const* channels) noexcept
{
    auto& tubeSmoother = controls.tubeSmoother;
    auto& tapeSmoother = controls.tapeSmoother;
    auto& tapeActivity = controls.tapeActivity;

    // With both stages off and the tape fade finished, the block passes untouched. The smoothers
    // are still skipped by the block length so they land on their targets on time, and the
    // activity is set to exactly 0 so the next block starts from silence.
    if (! inputs.tubeActive && ! inputs.tapeEngaged && tapeActivity <= activityThreshold)
    {
        tubeSmoother.skip (inputs.numSamples);
        tapeSmoother.skip (inputs.numSamples);
        tapeActivity = 0.0f;
        return;
    }

    processSamples (channels);

    // processSamples advances a smoother only while its stage is active, so an inactive one is
    // skipped here to stay in step with the audio.
    if (! inputs.tubeActive)
        tubeSmoother.skip (inputs.numSamples);

    if (! inputs.tapeEngaged)
        tapeSmoother.skip (inputs.numSamples);

    healState();
}

void TubeTapeStages::advanceDriftWalk() noexcept
{
    if (! inputs.tapeEngaged)
    {
        // A stage switched off starts again from rest.
        state = {};
        return;
    }

    const auto k = controls.timeConstants.driftSmooth;
    state.driftWalk = juce::jlimit (-driftWalkLimit, driftWalkLimit, state.driftWalk + inputs.driftStep);
    state.driftWalkSmoothed = (1.0f - k) * state.driftWalk + k * state.driftWalkSmoothed;
}

void TubeTapeStages::processSamples (float* const* channels) noexcept
{
    auto& tubeSmoother = controls.tubeSmoother;
    auto& tapeSmoother = controls.tapeSmoother;

    // Decided once per call. When a smoother reaches its target mid-block, its last value simply
    // repeats for the rest of the block.
    const auto tubeSmoothing = inputs.tubeActive && tubeSmoother.isSmoothing();
    const auto tapeSmoothing = inputs.tapeEngaged && tapeSmoother.isSmoothing();
    // The fade keeps running after tape is switched off until the activity falls under the
    // threshold, and it also runs whenever the input asks it to rise.
    const auto activityRuns = inputs.tapeEngaged || controls.tapeActivity > activityThreshold || inputs.tapeActiveF > 0.0f;

    // These are the block's starting values, which fillChunkValues copies into every sample while
    // the stage is not smoothing. An inactive stage gets the neutral defaults: drive 0, comp 1 and
    // tape 0.
    tubeNow = inputs.tubeActive ? makeTubeValues (tubeSmoother.getCurrentValue()) : TubeValues {};
    tapeNow = inputs.tapeEngaged ? makeTapeValues (tapeSmoother.getCurrentValue()) : TapeValues {};
    // Worked out once per call; this is the pole used on samples where loudness adds no darkening.
    restingLowpassPole = tapeLowpassPole (lowpassHighestHz, inputs.sampleRate);

    const auto stereo = inputs.numChannels > 1;
    ChunkValues values;

    // A block of 150 samples runs as chunks of 64, 64 and 22.
    for (int start = 0; start < inputs.numSamples; start += chunkSize)
    {
        const auto numSamples = juce::jmin (chunkSize, inputs.numSamples - start);
        float* left = channels[0] + start;
        // right stays null in mono; every use below checks stereo first.
        float* right = stereo ? channels[1] + start : nullptr;

        fillChunkValues (values, numSamples, tubeSmoothing, tapeSmoothing, activityRuns);

        // Both channels pass the tube stage before the shared detector reads them, because the
        // detector averages their tube output.
        if (inputs.tubeActive)
        {
            processTubeChunk (0, left, numSamples, values);

            if (stereo)
                processTubeChunk (1, right, numSamples, values);
        }

        // One detector on the channel average, after the tube stage.
        for (int i = 0; i < numSamples; ++i)
        {
            // At low activity the detector does not advance, and the default result (gain 1, cubic
            // 0) is stored; processTapeChunk ignores it at that activity anyway.
            const auto level = values.activity[(size_t) i] > activityThreshold
                ? processTapeLevel (stereo ? (left[i] + right[i]) / 2.0f : left[i], values.tapeAt ((size_t) i))
                : LevelResult {};
            values.levelGain[(size_t) i] = level.levelGain;
            values.levelCubic[(size_t) i] = level.levelCubic;
        }

        processTapeChunk (0, left, numSamples, values);

        if (stereo)
            processTapeChunk (1, right, numSamples, values);
    }
}

void TubeTapeStages::fillChunkValues (ChunkValues& values, int numSamples, bool tubeSmoothing, bool tapeSmoothing, bool activityRuns) noexcept
{
    // For each sample, an active smoother advances and its derived values go into the chunk
    // arrays, and the activity moves one 10 ms step towards tapeActiveF. When the fade is not
    // running the activity is 0, which turns the level and tape stages into pass-through.
    const auto k = controls.timeConstants.tapeActivity;
    auto& tapeActivity = controls.tapeActivity;

    for (size_t i = 0; i < (size_t) numSamples; ++i)
    {
        if (tubeSmoothing)
            tubeNow = makeTubeValues (controls.tubeSmoother.getNextValue());

        if (tapeSmoothing)
            tapeNow = makeTapeValues (controls.tapeSmoother.getNextValue());

        values.tubeDrive[i] = tubeNow.drive;
        values.tubeComp[i] = tubeNow.comp;
        values.tape[i] = tapeNow.tape;
        values.curve[i] = tapeNow.curve;
        values.curve15[i] = tapeNow.curve15;
        values.tapeComp[i] = tapeNow.tapeComp;

        if (activityRuns)
            tapeActivity = (1.0f - k) * inputs.tapeActiveF + k * tapeActivity;

        values.activity[i] = activityRuns ? tapeActivity : 0.0f;
    }
}

void TubeTapeStages::runFilter (TubeTapePass::Pair pair, int channel, float* samples, int numSamples) noexcept
{
    // Wraps one channel's samples in a one-channel block so the pair's filter for that channel
    // processes them in place.
    float* channelData[] = { samples };
    juce::dsp::AudioBlock<float> block (channelData, 1, (size_t) numSamples);
    filterOf (pass, pair, channel).process (juce::dsp::ProcessContextReplacing<float> (block));
}

void TubeTapeStages::processTubeChunk (int channel, float* samples, int numSamples, const ChunkValues& values) noexcept
{
    std::array<float, chunkSize> shaped;
    // The filtered copy feeds the shaper, while samples keeps the unfiltered input for the dry
    // share.
    std::copy (samples, samples + numSamples, shaped.begin());
    runFilter (TubeTapePass::tubeInputPeak, channel, shaped.data(), numSamples);

    // The drive sets the gain into the shaper and the shaped share; the dry part
    // is the unfiltered input.
    withShaper (inputs.useTanh27, [&] (auto shape)
                {
                    for (size_t i = 0; i < (size_t) numSamples; ++i)
                    {
                        const auto drive = values.tubeDrive[i];
                        // With drive 0.5 the gain into the shaper is 6 and the result is half
                        // shaped, half dry. With drive 0 the input passes on as it is, and only
                        // the output peak then acts on it.
                        shaped[i] = drive * shape (shaped[i] * (10.0f * drive + 1.0f)) + (1.0f - drive) * samples[i];
                    } });

    runFilter (TubeTapePass::tubeOutputPeak, channel, shaped.data(), numSamples);

    for (size_t i = 0; i < (size_t) numSamples; ++i)
        samples[i] = shaped[i] * values.tubeComp[i];
}

TubeTapeStages::LevelResult TubeTapeStages::processTapeLevel (float detectorInput, const TapeValues& values) noexcept
{
    const auto& constants = controls.timeConstants;

    // A one-pole DC blocker on the detector input only; the audio itself is not filtered here.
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
        const auto r = fast + (constants.levelReleaseSlow - fast) * p * p * (3.0f - 2.0f * p);
        state.levelEnvelope = (1.0f - r) * magnitude + r * state.levelEnvelope;
    }

    // A zero envelope (silence) maps to the floor instead of taking log10 of 0.
    const auto levelDb = state.levelEnvelope > 0.0f ? juce::jmax (levelFloorDb, 20.0f * std::log10 (state.levelEnvelope))
                                                    : levelFloorDb;
    const auto thresholdDb = thresholdAtNoTapeDb + thresholdRangeDb * values.tape;
    // With tape 0.5 the threshold is -26 dB, so an envelope at -14 dB overshoots by 12 dB and the
    // reduction is 9 dB.
    state.levelReductionDb = levelDb > thresholdDb ? (levelDb - thresholdDb) * levelRatio : 0.0f;

    // Make-up of half the reduction, at most 2 dB times the drive curve, applied
    // in the same power of ten as the reduction.
    const auto reduction = state.levelReductionDb;
    // Continuing with curve 0.5: the make-up is min(1, 4.5) = 1 dB, so the gain is 10^((1 - 9)/20)
    // ≈ 0.398. With no reduction the make-up is 0 for any non-negative curve and the gain is 1.
    // From 100 dB of reduction up the gain is 0.
    const auto makeUpDb = juce::jmin (2.0f * values.curve, reduction / 2.0f);
    const auto levelGain = reduction <= 0.0f ? gainOfDb (juce::jmin (0.0f, makeUpDb))
        : reduction >= 100.0f                ? 0.0f
                                             : std::pow (10.0f, (makeUpDb - reduction) * 0.05f);

    // The soft-clip strength handed to processTapeChunk is 0.07 at curve 1 and 0 at curve 0.
    return { levelGain, levelCubicPerCurve * values.curve };
}

void TubeTapeStages::processTapeChunk (int channel, float* samples, int numSamples, const ChunkValues& values) noexcept
{
    const auto n = (size_t) numSamples;
    std::array<float, chunkSize> dry, emphasised, shaped, upper, lowpassAmount, wet;

    // The level stage's compression, faded in with the tape activity.
    for (size_t i = 0; i < n; ++i)
    {
        const auto x = samples[i];
        const auto activity = values.activity[i];

        if (activity > activityThreshold)
        {
            const auto t = x * values.levelGain[i];
            // At full activity the result is the mean of the input and its gained, cubic-clipped
            // copy, so the level stage never makes up more than half of the mix.
            dry[i] = x + (t - values.levelCubic[i] * t * t * t - x) * 0.5f * activity;
        }
        else
        {
            dry[i] = x;
        }
    }

    // While tape is off but still fading out, only the level stage applies. The tape filters, the
    // envelope and the low-pass state are left as they are.
    if (! inputs.tapeEngaged)
    {
        std::copy (dry.begin(), dry.begin() + numSamples, samples);
        return;
    }

    std::copy (dry.begin(), dry.begin() + numSamples, emphasised.begin());
    runFilter (TubeTapePass::tapePreEmphasis, channel, emphasised.data(), numSamples);

    const auto bias = driftBias * state.driftWalkSmoothed;

    withShaper (inputs.useTanh27, [&] (auto shape)
                {
                    for (size_t i = 0; i < n; ++i)
                    {
                        const auto e = emphasised[i];
                        // The knee only acts past 0.25. At e = 0.5 it takes off 0.006 · 0.125 =
                        // 0.00075.
                        const auto kneed = std::abs (e) > kneeStart ? e - kneeCubic * e * e * e : e;

                        // The negative half-wave is driven less, which adds even harmonics.
                        const auto drive = (4.0f * values.curve[i] + 1.0f) * kneed + bias;
                        // The gain into the shaper runs from 1 at curve 0 to 5 at curve 1. The
                        // drift bias shifts the zero point by at most 0.0005.
                        shaped[i] = shape (drive > 0.0f ? drive : drive * negativeDrive);
                    } });

    // A little cubic on the band above 700 Hz only.
    std::copy (shaped.begin(), shaped.begin() + numSamples, upper.begin());
    runFilter (TubeTapePass::tapeSplitHighPass, channel, upper.data(), numSamples);

    auto& envelope = state.tapeEnvelope[(size_t) channel];
    const auto& constants = controls.timeConstants;
    // Drift moves the upper-band share by at most 0.2 percent either way.
    const auto driftShare = 1.0f + upperBandDrift * state.driftWalkSmoothed;

    auto& shapedUpper = upper;

    for (size_t i = 0; i < n; ++i)
    {
        const auto h = upper[i];
        const auto upperShare = juce::jlimit (0.0f, upperBandLimit, upperBandShare * values.curve[i] * driftShare);
        // h is the band above the split and shaped minus h is the rest, so w is the shaped signal
        // with only its upper band partly bent by the cubic; at a share of 0, w equals shaped.
        const auto w = (h - upperBandCubic * h * h * h) * upperShare + (1.0f - upperShare) * h + (shaped[i] - h);
        shapedUpper[i] = w;

        // The dry share is the pre-emphasised signal.
        wet[i] = ((1.0f - values.curve[i]) * emphasised[i] + values.curve[i] * w) * values.tapeComp[i];
    }

    for (size_t i = 0; i < n; ++i)
    {
        const auto m = std::abs (shapedUpper[i]);
        // The per-channel envelope of the shaped signal rises in 0.5 ms and falls in 10 ms, and it
        // carries over between blocks in the pass state.
        envelope += (m - envelope) * (1.0f - (m > envelope ? constants.tapeRise : constants.tapeFall));

        // Example: an envelope of 0.5 with curve15 at 1 gives (0.5 - 0.3) · 0.3 = 0.06, under the
        // 0.08 limit.
        lowpassAmount[i] = envelope > lowpassEnvelopeStart
            ? juce::jlimit (0.0f, lowpassLimit, (envelope - lowpassEnvelopeStart) * lowpassDepth * values.curve15[i])
            : 0.0f;
    }

    // Each filter runs over the whole chunk before the next one starts, in this order.
    for (auto pair : { TubeTapePass::tapeDeEmphasis,
                       TubeTapePass::tapeHighShelf4k,
                       TubeTapePass::tapeMidPeak,
                       TubeTapePass::tapeHighShelf10k,
                       TubeTapePass::tapePresenceDip,
                       TubeTapePass::tapeLowBump })
        runFilter (pair, channel, wet.data(), numSamples);

    // The head bump grows with the tape amount.
    auto& bumped = shaped;
    std::copy (wet.begin(), wet.begin() + numSamples, bumped.begin());
    // The head bump runs on a copy, so wet keeps the unbumped signal for the blend below.
    pass.headBump.processChannel (channel, bumped.data(), numSamples);

    auto& lowpass = state.tapeLowpassState[(size_t) channel];

    for (size_t i = 0; i < n; ++i)
    {
        // Tape 0 leaves out the bump entirely; tape 1 takes all of it.
        const auto j = wet[i] + (bumped[i] - wet[i]) * values.tape[i];

        // Loud passages darken: the low-pass slides from 18 kHz towards 12 kHz.
        const auto amount = lowpassAmount[i];
        // Continuing the example: an amount of 0.06 gives 18000 - 0.75 · 6000 = 13500 Hz, with the
        // pole worked out again for that sample. The low-passed share is never more than 8
        // percent.
        const auto pole = amount > 0.0f ? tapeLowpassPole (lowpassHighestHz - (amount / lowpassLimit) * lowpassRangeHz, inputs.sampleRate)
                                        : restingLowpassPole;
        // The low-pass runs even at amount 0, so when darkening begins its state already follows
        // the signal.
        lowpass += (1.0f - pole) * (j - lowpass);
        const auto y = (1.0f - amount) * j + amount * lowpass;

        // The activity fades the whole tape path against the level-stage output, so a fade-out
        // ends on dry.
        samples[i] = dry[i] + (y - dry[i]) * values.activity[i];
    }
}

void TubeTapeStages::healState() noexcept
{
    // A non-finite input would otherwise stay in the envelopes for good.
    const float values[] = { state.tapeEnvelope[0], state.tapeEnvelope[1], state.tapeLowpassState[0], state.tapeLowpassState[1], state.levelEnvelope, state.levelReductionDb, state.dcBlockIn, state.dcBlockOut };

    for (auto v : values)
    {
        if (! std::isfinite (v))
        {
            // The reset clears every envelope and filter memory in the state but keeps the drift
            // walk, so the drift does not jump back to rest.
            const auto walk = state.driftWalk;
            const auto smoothed = state.driftWalkSmoothed;
            state = {};
            state.driftWalk = walk;
            state.driftWalkSmoothed = smoothed;
            break;
        }
    }
}
