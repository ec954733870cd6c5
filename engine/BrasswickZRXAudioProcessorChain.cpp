// The processor's audio side: preparation for a sample rate and the chain every
// block runs through.

#include "BrasswickZRXAudioProcessor.h"

#include "engine/dsp/OutputCutoffs.h"
#include "engine/dsp/Shapers.h"
#include "engine/dsp/SmootherRamps.h"
#include "engine/dsp/StereoCrosstalk.h"

#include <bit>

namespace
{
// Long enough that hosts rarely need a block split, short enough to keep the
// working buffers small.
constexpr int minimumMaxBlockSize = 32768;

// While a design glides, the longest stretch that runs on one design: short
// enough that the glide sounds the same at any host block size.
constexpr int designGlideStep = 32;

// Scales every channel by a straight line that starts at start and moves toward end, so the next
// piece picks up exactly where this one stops. For example, with start 1, end 2 and 4 samples, the
// step is 0.25 and the gains are 1, 1.25, 1.5 and 1.75. Callers pass only pieces with at least one
// sample.
void applyGainRamp (juce::AudioBuffer<float>& buffer, float start, float end)
{
    const auto numSamples = buffer.getNumSamples();

    // A steady gain needs no per-sample work, and a gain of exactly one leaves the buffer
    // untouched.
    if (juce::exactlyEqual (start, end))
    {
        if (! juce::exactlyEqual (start, 1.0f))
            buffer.applyGain (start);

        return;
    }

    const auto step = (end - start) / (float) numSamples;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
            samples[i] *= start + (float) i * step;
    }
}

// A float whose exponent bits are all set is an infinity or a NaN. The flags are OR-ed over the
// whole run with no early exit, so the loop has no branch. An empty run counts as finite.
bool allFinite (const float* samples, int numSamples)
{
    constexpr std::uint32_t exponentBits = 0x7f800000u;
    std::uint32_t nonFinite = 0;

    for (int i = 0; i < numSamples; ++i)
        nonFinite |= (std::bit_cast<std::uint32_t> (samples[i]) & exponentBits) == exponentBits ? 1u : 0u;

    return nonFinite == 0;
}
} // namespace

//==============================================================================
void BrasswickZRXAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Blocks pass through untouched until the preparation is complete: a working
    // buffer that cannot be allocated throws std::bad_alloc out of here, and the host
    // may go on calling processBlock.
    maxBlockSize = 0;
    // On the first preparation only, the A/B slot that is not in use gets a copy of the current
    // state, so switching slots never lands on an empty one.
    fillInactiveSlotOnFirstPreparation();

    // The working size is the host's block size, but never below 32768 samples. Longer host blocks
    // are split in process.
    const auto newMaxBlockSize = std::max (samplesPerBlock, minimumMaxBlockSize);
    preparedSampleRate = sampleRate;

    // The smoothers, filters and limiter start at the current control values, so playback begins
    // without a glide from defaults.
    const auto controls = readBlockControls();
    const auto rate = (float) sampleRate;

    createFilterDesigns (sampleRate);
    outputFilters.prepare (sampleRate, newMaxBlockSize, controls.lowCut, controls.highCut);
    crossfadeBuffer = juce::AudioBuffer<float> (2, newMaxBlockSize); // not resized in place: see Transformer::prepare
    transformer.prepare (newMaxBlockSize);
    dryWetMixer.prepare (2, newMaxBlockSize);

    // Both passes drop whatever signal state they held at the previous sample rate.
    mainPass.state = {};
    crossfadePass.state = {};
    tapeTimeConstants = TubeTapeStages::TimeConstants::at (rate);
    resetSmoothers (controls, sampleRate);
    toneOrder.prepare (sampleRate, controls.tonePost);
    resetTapeActivity (controls.tape, rate);
    limiter.prepare (sampleRate, controls.limiterMode);

    // Undefined design inputs make the first block design every filter.
    lastDesignSampleRate = 0.0f;
    lastDesignTilt = lastDesignTapeCurve = lastDesignTape = lastDesignTube = std::numeric_limits<float>::quiet_NaN();
    startingPlayback = true;
    // Set last: until this store, process sees zero and passes blocks through. If an allocation
    // above throws, the chain stays off.
    maxBlockSize = newMaxBlockSize;
}

void BrasswickZRXAudioProcessor::reset()
{
    // The next block counts as the start of playback, so a host bypass that is already on makes it
    // dry from its first sample.
    startingPlayback = true;
}

void BrasswickZRXAudioProcessor::fillInactiveSlotOnFirstPreparation()
{
    // Later preparations leave both slots alone.
    if (stateInitialised)
        return;

    {
        // The slot state is shared with other threads, so reading and filling the slot happens
        // under the lock.
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        auto& inactiveSlot = isStateA ? slotStateB : slotStateA;

        if (inactiveSlot.isEmpty())
            storeCurrentStateInSlot (inactiveSlot);
    }

    stateInitialised = true;
}

void BrasswickZRXAudioProcessor::createFilterDesigns (double sampleRate)
{
    // Each design gets its own heap-allocated coefficient object. updateFilterCoefficients later
    // rewrites these objects in place, and it needs them to exist already.
    const auto make = [] (const FilterDesigns::Design& design)
    { return CoefficientsPtr (new juce::dsp::IIR::Coefficients<float> (design)); };

    // Neutral voicing until the first block designs for the controls.
    const FilterDesignInputs neutral { (float) sampleRate, 50.0f, 0.0f, 0.0f, 0.0f };

    // A tilt of 50 is flat, which updateToneHold also treats as no tone. Zero tube, tape and tape
    // curve give the neutral voicing.
    tiltLowShelf = make (FilterDesigns::tiltLowShelf (neutral));
    tiltHighShelf = make (FilterDesigns::tiltHighShelf (neutral));
    tiltPresencePeak = make (FilterDesigns::tiltPresencePeak (neutral));
    tubeInputPeak = make (FilterDesigns::tubeInputPeak (neutral));
    tubeOutputPeak = make (FilterDesigns::tubeOutputPeak (neutral));
    tapeLowBump = make (FilterDesigns::tapeLowBump (neutral));
    safetyLowPass = make (FilterDesigns::safetyLowPass (neutral));
    tapePreEmphasis = make (FilterDesigns::tapePreEmphasis (neutral));
    tapeDeEmphasis = make (FilterDesigns::tapeDeEmphasis (neutral));
    tapeSplitHighPass = make (FilterDesigns::tapeSplitHighPass (neutral));
    tapeHighShelf4k = make (FilterDesigns::tapeHighShelf4k (neutral));
    tapeHighShelf10k = make (FilterDesigns::tapeHighShelf10k (neutral));
    tapeMidPeak = make (FilterDesigns::tapeMidPeak (neutral));
    tapePresenceDip = make (FilterDesigns::tapePresenceDip (neutral));

    // These designs depend only on the sample rate, so they are set once here and never redesigned
    // per block.
    trafoFilter.setDesign (FilterDesigns::transformerBump (sampleRate));
    safetyHighPassFilter.setDesign (FilterDesigns::safetyHighPass (sampleRate));
    safetyLowPassFilter.setCoefficients (safetyLowPass);

    // Both passes point at the same coefficient objects. One redesign therefore changes both
    // passes, and only their filter state differs.
    for (auto* pass : { &mainPass, &crossfadePass })
    {
        assignPassCoefficients (*pass);
        pass->headBump.setDesign (FilterDesigns::tapeHeadBump (sampleRate));
    }
}

// The safety low-pass is left out on purpose: it belongs to safetyLowPassFilter, not to a pass.
// The list order must match the pairs' order in TubeTapePass.
void BrasswickZRXAudioProcessor::assignPassCoefficients (TubeTapePass& pass)
{
    // In the order of the pass's pairs.
    const std::array<const CoefficientsPtr*, TubeTapePass::numPairs> designs {
        &tiltLowShelf, &tiltHighShelf, &tiltPresencePeak, &tubeInputPeak, &tubeOutputPeak, &tapeLowBump, &tapePreEmphasis, &tapeDeEmphasis, &tapeSplitHighPass, &tapeHighShelf4k, &tapeHighShelf10k, &tapeMidPeak, &tapePresenceDip
    };

    for (size_t i = 0; i < designs.size(); ++i)
        pass.pairs[i].setCoefficients (*designs[i]);
}

void BrasswickZRXAudioProcessor::resetTapeActivity (float tape, float sampleRate)
{
    // The tape mix is a 0 to 1 share here, so 0.0015 means 0.15 %. At 48 kHz the 30 ms hold is
    // lround(1440) = 1440 samples, and it is at least one sample at any rate.
    tapeActive = tape >= 0.0015f;
    tapeHoldRemaining = tapeActive ? std::max (1, (int) std::lround (0.03f * sampleRate)) : 0;
    // The activity envelope jumps straight to its end value, so the first block does not fade the
    // tape in or out.
    tapeActivity = tapeActive ? 1.0f : 0.0f;
}

void BrasswickZRXAudioProcessor::resetSmoothers (const BlockControls& controls, double sampleRate)
{
    // Each smoother gets its ramp length for this rate and then jumps to its value, so the first
    // block does not glide.
    const auto reset = [sampleRate] (Smoother& smoother, double rampSeconds, float value)
    {
        smoother.reset (sampleRate, rampSeconds);
        smoother.setCurrentAndTargetValue (value);
    };

    reset (mixSmoother, SmootherRamps::mix, controls.wetShare());
    reset (tubeSmoother, SmootherRamps::tube, controls.tube);
    reset (tapeSmoother, SmootherRamps::tape, controls.tape);
    // The gains glide in linear terms: 0 dB starts the smoother at 1.
    reset (inputGainSmoother, SmootherRamps::inputGain, juce::Decibels::decibelsToGain (controls.inputGainDb));
    reset (outputGainSmoother, SmootherRamps::outputGain, juce::Decibels::decibelsToGain (controls.outputGainDb));
    reset (designSmoothers.tiltSmoother, SmootherRamps::tilt, controls.toneTilt);
    reset (designSmoothers.tubeDesignSmoother, SmootherRamps::design, controls.tube);
    reset (designSmoothers.tapeDesignSmoother, SmootherRamps::design, controls.tape);
    reset (designSmoothers.tapeCurveDesignSmoother, SmootherRamps::design, tapeDriveCurve (controls.tape));
    reset (trafoOnSmoother, SmootherRamps::trafoOn, controls.trafoOn ? 1.0f : 0.0f);
}

//==============================================================================
void BrasswickZRXAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, false);
}

void BrasswickZRXAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer, true);
}

void BrasswickZRXAudioProcessor::process (juce::AudioBuffer<float>& buffer, bool hostBypassed)
{
    // Denormal flushing stays on only for this call, which protects the recursive filters' decay
    // tails.
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    // An unprepared processor, or an empty buffer, leaves the host's audio untouched.
    if (maxBlockSize <= 0 || numSamples <= 0 || numChannels <= 0)
        return;

    // Only the stereo pair is processed; anything beyond it is silenced.
    if (! buffer.hasBeenCleared())
        for (int channel = 2; channel < numChannels; ++channel)
            buffer.clear (channel, 0, numSamples);

    // Playback that starts under the host's bypass is dry from its first sample:
    // only a bypass switched on while playing fades the chain out.
    if (startingPlayback.exchange (false) && hostBypassed)
        mixSmoother.setCurrentAndTargetValue (0.0f);

    // At most two channels reach the chain; the loop above has already silenced the rest.
    const auto processedChannels = std::min (numChannels, 2);

    // Long host blocks run as pieces that refer to the host's memory.
    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        // The piece points into the host's memory, so the samples are processed in place and never
        // copied. For example, 70000 samples with a working size of 32768 run as 32768, 32768 and
        // 4464.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), processedChannels, start, std::min (maxBlockSize, numSamples - start));
        processPiece (piece, hostBypassed);
    }
}

BrasswickZRXAudioProcessor::BlockControls BrasswickZRXAudioProcessor::readBlockControls() const
{
    // A control without a bound parameter reads its fallback. Tilt falls back to 50, which is
    // flat, and high cut to 20001, above the audible range.
    const auto value = [this] (RawParam param, float fallback)
    {
        const auto* raw = rawParamValues[(size_t) param];
        return raw != nullptr ? raw->load (std::memory_order_relaxed) : fallback;
    };

    BlockControls controls;
    controls.bypass = value (rawBypassOn, 0.0f) > 0.5f;
    controls.trafoOn = value (rawTrafoOn, 1.0f) > 0.5f;
    // The clip mode parameter is truncated toward zero to pick the limiter mode.
    controls.limiterMode = (int) value (rawClipMode, 0.0f);
    controls.inputGainDb = value (rawInputGain, 0.0f);
    controls.outputGainDb = value (rawOutputGain, 0.0f);
    controls.toneTilt = value (rawToneTilt, 50.0f);
    controls.lowCut = value (rawOutLowCutFreq, 0.0f);
    controls.highCut = value (rawOutHighCutFreq, 20001.0f);
    controls.globalMix = value (rawGlobalMix, 100.0f);
    controls.tonePost = value (rawTonePost, 0.0f) > 0.5f;
    // Tube and tape mixes are percentages and become 0 to 1 shares here.
    controls.tube = value (rawTubeMix, 0.0f) / 100.0f;
    controls.tape = value (rawTapeMix, 0.0f) / 100.0f;
    controls.useTanh27 = tanh27Enabled.load (std::memory_order_relaxed);
    controls.driftEnabled = v3Enabled.load (std::memory_order_relaxed);
    // Drift amount is held to 0..5 and reads as zero whenever drift is off.
    controls.driftAmount = controls.driftEnabled ? std::clamp (v3Amount.load (std::memory_order_relaxed), 0.0f, 5.0f) : 0.0f;
    return controls;
}

void BrasswickZRXAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, bool hostBypassed)
{
    const auto numSamples = buffer.getNumSamples();
    const auto sampleRate = (float) preparedSampleRate;
    // Controls are read again for each piece, so changes inside a long host block take effect at
    // piece boundaries.
    auto controls = readBlockControls();

    // Either bypass fades the wet signal out and the chain stops once it is gone.
    controls.bypass = controls.bypass || hostBypassed;

    // A change of tone order can start a crossfade. The crossfade pass is reseeded from the main
    // pass before any audio runs through it.
    updateToneOrder (controls.tonePost);
    const auto crossfading = toneOrder.isFading();

    setSmootherTargets (controls);
    updateTapeHold (controls.tape, sampleRate, numSamples);
    // Testing the target as well as the current value keeps the chain running while the wet share
    // fades in from zero.
    const auto mixActive = mixSmoother.getCurrentValue() > 0.0f || mixSmoother.getTargetValue() > 0.0f;

    // The designs glide through the block from where it starts (processPasses).
    const auto designStart = designSmoothers;
    designSmoothers.advance (numSamples, sampleRate);
    // The input ramp is advanced even for a dry piece, so the gain keeps pace with the host's
    // time.
    const auto inputRamp = advanceGainRamp (inputGainSmoother, numSamples);

    if (mixActive)
        processChain (buffer, controls, designStart, inputRamp, crossfading);
    else
        processFullyDry (numSamples);

    // The meter sees the final output whether the piece ran the chain or stayed dry.
    updateOutputMeter (buffer, buffer.getNumChannels(), numSamples);
}

void BrasswickZRXAudioProcessor::setSmootherTargets (const BlockControls& controls)
{
    inputGainSmoother.setTargetValue (juce::Decibels::decibelsToGain (controls.inputGainDb));
    outputGainSmoother.setTargetValue (juce::Decibels::decibelsToGain (controls.outputGainDb));
    outputFilters.setTargets (controls.lowCut, controls.highCut);
    designSmoothers.tiltSmoother.setTargetValue (controls.toneTilt);
    tubeSmoother.setTargetValue (controls.tube);
    tapeSmoother.setTargetValue (controls.tape);
    designSmoothers.tubeDesignSmoother.setTargetValue (controls.tube);
    designSmoothers.tapeDesignSmoother.setTargetValue (controls.tape);
    designSmoothers.tapeCurveDesignSmoother.setTargetValue (tapeDriveCurve (controls.tape));
    trafoOnSmoother.setTargetValue (controls.trafoOn ? 1.0f : 0.0f);
    mixSmoother.setTargetValue (controls.wetShare());
    limiter.setMode (controls.limiterMode);
}

// Hysteresis on the tape share. At or above 0.0015 the tape is on and the hold is refreshed.
// Between 0.0007 and 0.0015 the current state is kept, and the hold is refreshed if the tape is
// on. At or below 0.0007 the hold counts down, and the tape switches off on the first piece after
// it reaches zero.
void BrasswickZRXAudioProcessor::updateTapeHold (float tape, float sampleRate, int numSamples)
{
    const auto hold = std::max (1, (int) std::lround (0.03f * sampleRate));

    if (tape >= 0.0015f)
    {
        tapeActive = true;
        tapeHoldRemaining = hold;
    }
    else if (tape > 0.0007f)
    {
        if (tapeActive)
            tapeHoldRemaining = hold;
    }
    else if (tapeHoldRemaining > 0)
    {
        // For example, at 48 kHz with 512-sample pieces, the hold runs 1440, 928, 416 and 0, and
        // the next piece turns the tape off.
        tapeHoldRemaining = std::max (0, tapeHoldRemaining - numSamples);
    }
    else
    {
        tapeActive = false;
    }
}

// Returns the smoother's value before and after the piece, which are the two ends of the linear
// ramp applied by applyGainRamp.
BrasswickZRXAudioProcessor::GainRamp BrasswickZRXAudioProcessor::advanceGainRamp (Smoother& smoother, int numSamples)
{
    const auto start = smoother.getCurrentValue();
    return { start, smoother.skip (numSamples) };
}

void BrasswickZRXAudioProcessor::processFullyDry (int numSamples)
{
    // Every ramp moves as if the chain had run, so a later return to wet resumes at the values it
    // would have reached.
    for (auto* smoother : { &tubeSmoother, &tapeSmoother, &trafoOnSmoother, &outputGainSmoother, &mixSmoother })
        smoother->skip (numSamples);

    outputFilters.skipFrequencySmoothers (numSamples);
    limiter.skip (numSamples);
    toneOrder.skip (numSamples);

    // With nothing of the wet signal heard, a new tone order needs no fade.
    if (toneOrder.adoptPendingOrder())
        resetCrossfadePass();

    // Closed form of numSamples one-pole steps toward 0 or 1. For example, a coefficient of 0.999
    // over 512 samples gives a decay of about 0.599.
    const auto decay = std::pow (tapeTimeConstants.tapeActivity, (float) numSamples);
    tapeActivity = decay * tapeActivity + (1.0f - decay) * (tapeActive ? 1.0f : 0.0f);
}

void BrasswickZRXAudioProcessor::processChain (juce::AudioBuffer<float>& buffer,
                                               const BlockControls& controls,
                                               const FilterDesignSmoothers& designStart,
                                               GainRamp inputRamp,
                                               bool crossfading)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    // The dry copy is taken before the input gain, so the dry part of the mix keeps the host's
    // level.
    dryWetMixer.pushDrySamples (buffer, numChannels, numSamples, mixSmoother);
    applyGainRamp (buffer, inputRamp.start, inputRamp.end);
    runTransformer (buffer, numChannels, numSamples, controls.useTanh27);

    // Sets the tone hold for this piece; makePassInputs reads it next.
    const auto toneActive = updateToneHold ((float) preparedSampleRate, numSamples);
    const auto passInputs = makePassInputs (controls, toneActive, numChannels, numSamples);

    // The crossfade pass must start from the same input as the main pass, so the copy is made
    // before processPasses overwrites the buffer.
    if (crossfading)
        beginCrossfadePass (buffer, numChannels, numSamples);

    // Each pass's drift walk moves once per piece, before the design pieces run.
    advanceDriftWalks (passInputs, crossfading);
    processPasses (buffer, passInputs, designStart, crossfading);

    if (crossfading)
        finishCrossfadePass (buffer, passInputs);
    else
        toneOrder.skip (numSamples);

    const auto outputRamp = advanceGainRamp (outputGainSmoother, numSamples);
    // The output gain sits after the tube and tape passes and before drift, crosstalk, filters and
    // limiter.
    applyGainRamp (buffer, outputRamp.start, outputRamp.end);

    processOutputStages (buffer, controls, numChannels, numSamples);
    dryWetMixer.mixWetSamples (buffer, numChannels, numSamples, mixSmoother);
    // The check runs on the mixed output, so an infinity or NaN from either the dry or the wet
    // path triggers recovery.
    recoverFromNonFiniteOutput (buffer, numChannels, numSamples);
}

void BrasswickZRXAudioProcessor::runTransformer (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, bool useTanh27)
{
    // With the transformer fully off and staying off, its ramp is only advanced in time, and the
    // signal skips the stage.
    if (trafoOnSmoother.getCurrentValue() <= 0.0f && trafoOnSmoother.getTargetValue() <= 0.0f)
    {
        trafoOnSmoother.skip (numSamples);
        return;
    }

    transformer.process (buffer, numChannels, numSamples, trafoFilter, trafoOnSmoother, trafoAmount.load (std::memory_order_relaxed), useTanh27);
}

bool BrasswickZRXAudioProcessor::updateToneHold (float sampleRate, int numSamples)
{
    const auto& tilt = designSmoothers.tiltSmoother;
    // Tone counts as active while the tilt glides or while its current or target value is off the
    // flat value 50.
    const auto toneActive = tilt.isSmoothing() || std::abs (tilt.getCurrentValue() - 50.0f) > 1.0e-4f || std::abs (tilt.getTargetValue() - 50.0f) > 1.0e-4f;

    // The filters ring out for 23 ms after the tone returns to flat.
    if (toneActive)
        toneHoldRemaining = std::max (1, (int) std::lround (0.023 * (double) sampleRate));
    else if (toneHoldRemaining > 0)
        toneHoldRemaining = std::max (0, toneHoldRemaining - numSamples);

    return toneActive;
}

void BrasswickZRXAudioProcessor::updateFilterCoefficients (float sampleRate, float tilt, float tapeCurve, float tape, float tube)
{
    const FilterDesignInputs next { sampleRate, tilt, tapeCurve, tape, tube };

    // An unchanged design returns early, so coefficients are rebuilt only while a control or the
    // rate moves.
    if (! filterDesignInputsChanged ({ lastDesignSampleRate, lastDesignTilt, lastDesignTapeCurve, lastDesignTape, lastDesignTube }, next))
        return;

    lastDesignSampleRate = sampleRate;
    lastDesignTilt = tilt;
    lastDesignTapeCurve = tapeCurve;
    lastDesignTape = tape;
    lastDesignTube = tube;

    // Assigning an array rewrites the shared object in place: no allocation, and
    // every filter holding it keeps its state.
    *tiltLowShelf = FilterDesigns::tiltLowShelf (next);
    *tiltHighShelf = FilterDesigns::tiltHighShelf (next);
    *tiltPresencePeak = FilterDesigns::tiltPresencePeak (next);
    *tubeInputPeak = FilterDesigns::tubeInputPeak (next);
    *tubeOutputPeak = FilterDesigns::tubeOutputPeak (next);
    *tapeLowBump = FilterDesigns::tapeLowBump (next);
    *tapePreEmphasis = FilterDesigns::tapePreEmphasis (next);
    *tapeDeEmphasis = FilterDesigns::tapeDeEmphasis (next);
    *safetyLowPass = FilterDesigns::safetyLowPass (next);
    *tapeSplitHighPass = FilterDesigns::tapeSplitHighPass (next);
    *tapeHighShelf4k = FilterDesigns::tapeHighShelf4k (next);
    *tapeHighShelf10k = FilterDesigns::tapeHighShelf10k (next);
    *tapeMidPeak = FilterDesigns::tapeMidPeak (next);
    *tapePresenceDip = FilterDesigns::tapePresenceDip (next);
}

TubeTapeBlockInputs BrasswickZRXAudioProcessor::makePassInputs (const BlockControls& controls, bool toneActive, int numChannels, int numSamples)
{
    TubeTapeBlockInputs inputs;
    inputs.numSamples = numSamples;
    inputs.numChannels = numChannels;
    // The tone filters keep running through the hold after the tilt reaches flat, so their tails
    // decay instead of stopping.
    inputs.toneFiltersRun = toneActive || toneHoldRemaining > 0;
    inputs.tubeActive = controls.tube > 0.0f || tubeSmoother.getCurrentValue() > 0.0f;
    inputs.tapeEngaged = controls.tape > 0.0f || tapeSmoother.getCurrentValue() > 0.0f || tapeActivity > 1.0e-4f || tapeActive;
    // The drift step is uniform in ±0.0025 and drawn once per piece. It is drawn only while the
    // tape is engaged, so the random sequence moves only in those pieces.
    inputs.driftStep = inputs.tapeEngaged ? (2.0f * driftRandom.nextFloat() - 1.0f) * 0.0025f : 0.0f;
    inputs.tapeActiveF = tapeActive ? 1.0f : 0.0f;
    inputs.useTanh27 = controls.useTanh27;
    inputs.sampleRate = (float) preparedSampleRate;
    return inputs;
}

void BrasswickZRXAudioProcessor::advanceDriftWalks (const TubeTapeBlockInputs& inputs, bool crossfading)
{
    // A short-lived TubeTapeStages is built only to move the pass's drift walk. It is built from
    // the same shared ramps that processTubeTapeStages uses.
    const auto advance = [&] (TubeTapePass& pass)
    { TubeTapeStages (pass, inputs, { tubeSmoother, tapeSmoother, tapeActivity, tapeTimeConstants }).advanceDriftWalk(); };

    advance (mainPass);

    // The crossfade pass walks too, so its drift does not fall behind the main pass during the
    // fade.
    if (crossfading)
        advance (crossfadePass);
}

void BrasswickZRXAudioProcessor::processPasses (juce::AudioBuffer<float>& buffer, const TubeTapeBlockInputs& inputs, FilterDesignSmoothers designGlide, bool crossfading)
{
    // While a design smoother moves, the designs follow it inside the block, so that
    // a change sounds the same whatever blocks the host sends. At rest the block
    // runs in one piece on one design.
    auto pieceInputs = inputs;

    // The step is read after the body sets it, so each loop advances by the length of the piece
    // just run. For example, 100 samples during a glide run as 32, 32, 32 and 4. If the glide ends
    // partway, the rest runs as one piece.
    for (int start = 0; start < inputs.numSamples; start += pieceInputs.numSamples)
    {
        const auto remaining = inputs.numSamples - start;
        // Each piece's length is chosen before advancing, from whether the glide is still moving
        // at the piece's start.
        pieceInputs.numSamples = designGlide.isSmoothing() ? std::min (designGlideStep, remaining) : remaining;

        // designGlide is a copy taken at the block's start, so advancing it here leaves the member
        // smoothers as processPiece left them.
        const auto design = designGlide.advance (pieceInputs.numSamples, inputs.sampleRate);
        updateFilterCoefficients (design.sampleRate, design.tilt, design.tapeCurve, design.tape, design.tube);

        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), inputs.numChannels, start, pieceInputs.numSamples);
        processPassPiece (piece, start, pieceInputs, crossfading);
    }
}

void BrasswickZRXAudioProcessor::processPassPiece (juce::AudioBuffer<float>& piece, int start, const TubeTapeBlockInputs& inputs, bool crossfading)
{
    // The main pass moves the tube and tape smoothers and the tape activity, so their values from
    // before the main pass are saved for the second pass.
    const auto rampsBeforeMainPass = getStageRamps();
    processTubeTapeBlock (mainPass, piece, toneOrder.getActiveOrder(), inputs);

    if (! crossfading)
        return;

    // The second pass runs the same ramps as the main pass; the main pass's ramps
    // are the ones that go on.
    const auto rampsAfterMainPass = getStageRamps();
    setStageRamps (rampsBeforeMainPass);

    // Same offset into crossfadeBuffer as this piece has in the main buffer, so both passes line
    // up sample for sample.
    juce::AudioBuffer<float> crossfadePiece (crossfadeBuffer.getArrayOfWritePointers(), inputs.numChannels, start, inputs.numSamples);
    processTubeTapeBlock (crossfadePass, crossfadePiece, toneOrder.getPendingOrder(), inputs);

    // The main pass's ramp values are restored last; these values carry on into the next piece.
    setStageRamps (rampsAfterMainPass);
}

BrasswickZRXAudioProcessor::StageRamps BrasswickZRXAudioProcessor::getStageRamps() const
{
    return { tubeSmoother, tapeSmoother, tapeActivity };
}

void BrasswickZRXAudioProcessor::setStageRamps (const StageRamps& ramps)
{
    tubeSmoother = ramps.tube;
    tapeSmoother = ramps.tape;
    tapeActivity = ramps.tapeActivity;
}

void BrasswickZRXAudioProcessor::processTubeTapeBlock (TubeTapePass& pass, juce::AudioBuffer<float>& buffer, bool toneAfterStages, const TubeTapeBlockInputs& inputs)
{
    // toneAfterStages puts the tone filters after the tube and tape stages; otherwise they come
    // first.
    if (! toneAfterStages)
        pass.processToneFilters (buffer, inputs);

    processTubeTapeStages (pass, buffer, inputs);

    if (toneAfterStages)
        pass.processToneFilters (buffer, inputs);
}

void BrasswickZRXAudioProcessor::processTubeTapeStages (TubeTapePass& pass, juce::AudioBuffer<float>& buffer, const TubeTapeBlockInputs& inputs)
{
    TubeTapeStages stages (pass, inputs, { tubeSmoother, tapeSmoother, tapeActivity, tapeTimeConstants });
    stages.process (buffer.getArrayOfWritePointers());
}

void BrasswickZRXAudioProcessor::processOutputStages (juce::AudioBuffer<float>& buffer, const BlockControls& controls, int numChannels, int numSamples)
{
    auto* const* channels = buffer.getArrayOfWritePointers();

    // The order is drift saturation, crosstalk (stereo only), output cut filters, safety low-pass,
    // safety high-pass and the limiter last. The limiter therefore sees every change above.
    if (controls.driftEnabled)
        driftSaturation.process (channels, numChannels, numSamples, controls.driftAmount, controls.useTanh27);

    if (numChannels > 1)
        applyStereoCrosstalk (channels[0], channels[1], numSamples);

    outputFilters.process (channels, numChannels, numSamples);
    processFilterChannels (buffer, numSamples, numChannels, safetyLowPassFilter);
    safetyHighPassFilter.process (buffer, numSamples, numChannels);
    limiter.process (channels, numChannels, numSamples);
}

void BrasswickZRXAudioProcessor::updateOutputMeter (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    outputMeter.update (buffer.getArrayOfReadPointers(), numChannels, numSamples);
}

void BrasswickZRXAudioProcessor::recoverFromNonFiniteOutput (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        // The first bad channel stops the scan; the whole block is cleared and every channel goes
        // silent.
        if (! allFinite (buffer.getReadPointer (channel), numSamples))
        {
            // A non-finite input sample would ring in the recursive filters for good:
            // this block goes silent and the chain starts again from rest.
            resetSignalState();
            buffer.clear();
            return;
        }
    }
}

void BrasswickZRXAudioProcessor::resetSignalState()
{
    // Only signal state is cleared. The smoothers, tone order and tape hold keep their values, so
    // the controls do not jump after recovery.
    for (auto* pass : { &mainPass, &crossfadePass })
    {
        pass->resetFilters();
        pass->state = {};
    }

    resetFilterPair (safetyLowPassFilter);
    trafoFilter.reset();
    safetyHighPassFilter.reset();

    outputFilters.reset();
    limiter.reset();
}

//==============================================================================
void BrasswickZRXAudioProcessor::updateToneOrder (bool tonePost)
{
    // A change of order seeds the crossfade pass from the main pass and clears its filters, so the
    // fade starts from matching state.
    if (toneOrder.update (tonePost))
        resetCrossfadePass();
}

void BrasswickZRXAudioProcessor::beginCrossfadePass (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    // The copy starts at offset zero and takes only the processed channels.
    for (int channel = 0; channel < numChannels; ++channel)
        crossfadeBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);
}

void BrasswickZRXAudioProcessor::finishCrossfadePass (juce::AudioBuffer<float>& buffer, const TubeTapeBlockInputs& inputs)
{
    // The blend mixes the main pass output with the second pass output in place, in the main
    // buffer.
    toneOrder.blend (buffer.getArrayOfWritePointers(), crossfadeBuffer.getArrayOfReadPointers(), inputs.numChannels, inputs.numSamples);

    // Once the output is all second pass, that pass simply carries on as the main
    // one: resetting the main pass's tone filters here would click.
    if (toneOrder.finishBlock() == ToneOrderFade::Outcome::completed)
        std::swap (mainPass, crossfadePass);
}

void BrasswickZRXAudioProcessor::resetCrossfadePass()
{
    // The filters start from rest while the rest of the pass state copies the main pass, which
    // keeps the two passes' non-filter state in step.
    crossfadePass.resetFilters();
    crossfadePass.state = mainPass.state;
}

//==============================================================================
float BrasswickZRXAudioProcessor::getOutputLevelDb (int channel) const
{
    return outputMeter.getOutputLevelDb (channel);
}

int BrasswickZRXAudioProcessor::getMeterUpdateCount() const
{
    return outputMeter.getMeterUpdateCount();
}

void BrasswickZRXAudioProcessor::setDriftSeed (juce::int64 seed)
{
    // Seeding fixes the drift steps that makePassInputs draws, so the same seed and the same input
    // give the same output.
    driftRandom.setSeed (seed);
}
