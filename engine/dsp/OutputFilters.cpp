/*
 * Runs a high-pass and then a low-pass state-variable filter on each channel, each mixed with its
 * own input by a smoothed on weight. prepare sets the filters and smoothers straight to the
 * starting parameters. setTargets moves the targets once per block. process glides the cut-offs
 * sample by sample while a frequency smoother moves, otherwise applies them once, and at the end
 * clears any channel whose filters went non-finite.
 */
#include "engine/dsp/OutputFilters.h"

#include "engine/dsp/SmootherRamps.h"

#include <cmath>

namespace
{
// About 1/√2, the Q of a second-order section with a flat passband and no peak at the cut-off.
constexpr float resonance = 0.707f;

// Cut-off changes no larger than this leave the filters as they are, sparing a retune on every
// sample.
constexpr float cutoffTolerance = 1.0e-4f;
} // namespace

void OutputFilters::prepare (double newSampleRate, int maximumBlockSize, float lowCutValue, float highCutValue)
{
    sampleRate = (float) newSampleRate;

    // Each filter object serves a single channel, so the spec has one channel and process always
    // passes channel 0 to processSample.
    const juce::dsp::ProcessSpec spec { newSampleRate, (juce::uint32) maximumBlockSize, 1 };
    const auto highPassCutoff = effectiveLowCutFrequency (lowCutValue, sampleRate);
    const auto lowPassCutoff = effectiveHighCutFrequency (highCutValue, sampleRate);

    for (auto& filter : outputHighPass)
    {
        filter.prepare (spec);
        filter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
        filter.setResonance (resonance);
        filter.setCutoffFrequency (highPassCutoff);
    }

    for (auto& filter : outputLowPass)
    {
        filter.prepare (spec);
        filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        filter.setResonance (resonance);
        filter.setCutoffFrequency (lowPassCutoff);
    }

    // Recorded so that the first setCutoffs with the same values returns early.
    lastHighPassCutoff = highPassCutoff;
    lastLowPassCutoff = lowPassCutoff;

    highPassFreqSmoother.reset (newSampleRate, SmootherRamps::highPassFrequency);
    lowPassFreqSmoother.reset (newSampleRate, SmootherRamps::lowPassFrequency);
    highPassOnSmoother.reset (newSampleRate, SmootherRamps::highPassOn);
    lowPassOnSmoother.reset (newSampleRate, SmootherRamps::lowPassOn);

    highPassFreqSmoother.setCurrentAndTargetValue (highPassCutoff);
    lowPassFreqSmoother.setCurrentAndTargetValue (lowPassCutoff);
    highPassOnSmoother.setCurrentAndTargetValue (isLowCutActive (lowCutValue) ? 1.0f : 0.0f);
    lowPassOnSmoother.setCurrentAndTargetValue (isHighCutActive (highCutValue) ? 1.0f : 0.0f);
}

void OutputFilters::setTargets (float lowCutValue, float highCutValue) noexcept
{
    const auto lowCutActive = isLowCutActive (lowCutValue);
    const auto highCutActive = isHighCutActive (highCutValue);

    // Left alone while inactive, because retargeting would sweep a fading high-pass down to its 10
    // Hz rest.
    if (lowCutActive)
        highPassFreqSmoother.setTargetValue (effectiveLowCutFrequency (lowCutValue, sampleRate));

    if (highCutActive)
        lowPassFreqSmoother.setTargetValue (effectiveHighCutFrequency (highCutValue, sampleRate));

    highPassOnSmoother.setTargetValue (lowCutActive ? 1.0f : 0.0f);
    lowPassOnSmoother.setTargetValue (highCutActive ? 1.0f : 0.0f);
}

void OutputFilters::setCutoffs (float highPassCutoff, float lowPassCutoff) noexcept
{
    // Skips only when both cut-offs stay within tolerance; if either moved, both sets of filters
    // are retuned.
    if (std::abs (highPassCutoff - lastHighPassCutoff) <= cutoffTolerance && std::abs (lowPassCutoff - lastLowPassCutoff) <= cutoffTolerance)
        return;

    // Both channels, so that a mono block does not leave the right filter behind.
    for (auto& filter : outputHighPass)
        filter.setCutoffFrequency (highPassCutoff);

    for (auto& filter : outputLowPass)
        filter.setCutoffFrequency (lowPassCutoff);

    lastHighPassCutoff = highPassCutoff;
    lastLowPassCutoff = lowPassCutoff;
}

void OutputFilters::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    // Read once per block: a smoother that settles mid-block is still stepped to the block's end,
    // with getNextValue then returning its target.
    const auto freqMoving = highPassFreqSmoother.isSmoothing() || lowPassFreqSmoother.isSmoothing();
    const auto highPassOnMoving = highPassOnSmoother.isSmoothing();
    const auto lowPassOnMoving = lowPassOnSmoother.isSmoothing();

    // Settled smoothers already hold effective values, which pass through unchanged, so setCutoffs
    // normally returns early here.
    if (! freqMoving)
        setCutoffs (effectiveLowCutFrequency (highPassFreqSmoother.getCurrentValue(), sampleRate),
                    effectiveHighCutFrequency (lowPassFreqSmoother.getCurrentValue(), sampleRate));

    auto highPassOn = highPassOnSmoother.getCurrentValue();
    auto lowPassOn = lowPassOnSmoother.getCurrentValue();

    for (int i = 0; i < numSamples; ++i)
    {
        // During a glide the smoothed values are rounded to whole hertz again, so the filters
        // retune in 1 Hz steps, and samples where neither rounded value changed skip the retune.
        if (freqMoving)
            setCutoffs (effectiveLowCutFrequency (highPassFreqSmoother.getNextValue(), sampleRate),
                        effectiveHighCutFrequency (lowPassFreqSmoother.getNextValue(), sampleRate));

        if (highPassOnMoving)
            highPassOn = highPassOnSmoother.getNextValue();

        if (lowPassOnMoving)
            lowPassOn = lowPassOnSmoother.getNextValue();

        for (int channel = 0; channel < numChannels; ++channel)
        {
            // The filters run even at weight 0, so their state stays current for a later fade-in;
            // weight 1 gives the filter's output alone.
            auto& sample = channels[channel][i];
            const auto x = sample;
            const auto highPassed = outputHighPass[(size_t) channel].processSample (0, x);
            const auto y = x + (highPassed - x) * highPassOn;
            const auto lowPassed = outputLowPass[(size_t) channel].processSample (0, y);
            sample = y + (lowPassed - y) * lowPassOn;
            // Only the block's last sample survives, and a non-finite output from either filter
            // makes the sum non-finite.
            lastFilterOutputs[(size_t) channel] = highPassed + lowPassed;
        }
    }

    resetNonFiniteFilters (numChannels);
}

void OutputFilters::resetNonFiniteFilters (int numChannels) noexcept
{
    // A filter whose state went non-finite gives non-finite output from then on,
    // so its last output tells. Finite states are left alone: touching them would
    // make the output depend on where the host's blocks end.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        if (! std::isfinite (lastFilterOutputs[(size_t) channel]))
        {
            // Both filters of the channel are cleared, since the sum cannot tell which one failed.
            outputHighPass[(size_t) channel].reset();
            outputLowPass[(size_t) channel].reset();
            lastFilterOutputs[(size_t) channel] = 0.0f;
        }
    }
}

void OutputFilters::skipFrequencySmoothers (int numSamples) noexcept
{
    // The filters are not retuned here; the next process picks up the smoothers' new values.
    highPassFreqSmoother.skip (numSamples);
    lowPassFreqSmoother.skip (numSamples);
}

void OutputFilters::reset() noexcept
{
    for (auto* filters : { &outputHighPass, &outputLowPass })
        for (auto& filter : *filters)
            filter.reset();

    lastFilterOutputs = {};
}
