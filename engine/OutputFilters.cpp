/*
 * Runs a high-pass and then a low-pass state-variable filter over the output, one filter object
 * per channel for each. A cut-off value that rounds below the lowest or above the highest
 * frequency switches its filter off. The on/off state crossfades between dry and filtered signal
 * through a 0..1 smoother, while the cut-off frequencies glide through separate smoothers. prepare
 * must run before setTargets and process: setTargets moves the smoothers' targets, and process
 * steps them per sample and retunes the filters only when a cut-off has moved.
 */
#include "OutputFilters.h"

#include "FilterFrequencyRanges.h"

#include <cmath>

namespace
{
constexpr float resonance = 0.707f;
// Cut-offs stay below 49% of the sample rate, just under Nyquist; at 44100 Hz that is 21609 Hz.
constexpr float highestStableFraction = 0.49f;

// Ramp lengths in seconds; the frequency ramps are single-precision constants.
constexpr float highPassFreqRamp = 0.04f;
constexpr float lowPassFreqRamp = 0.025f;
constexpr double highPassOnRamp = 0.04;
constexpr double lowPassOnRamp = 0.03;

// A cut-off change smaller than this does not retune the filters.
constexpr float cutoffTolerance = 1.0e-4f;
} // namespace

// Rounds to whole hertz. Anything below the lowest frequency becomes the off value, and anything
// above the highest is pulled down to it.
float snapLowCutFrequency (float value) noexcept
{
    const auto rounded = std::round (value);

    if (rounded < FilterFrequencyRanges::lowestHz)
        return FilterFrequencyRanges::lowCutOffValue;

    return juce::jmin (rounded, FilterFrequencyRanges::highestHz);
}

float snapHighCutFrequency (float value) noexcept
{
    const auto rounded = std::round (value);

    if (rounded > FilterFrequencyRanges::highestHz)
        return FilterFrequencyRanges::highCutOffValue;

    return juce::jmax (rounded, FilterFrequencyRanges::lowestHz);
}

bool isLowCutActive (float value) noexcept
{
    return snapLowCutFrequency (value) >= FilterFrequencyRanges::lowestHz;
}

bool isHighCutActive (float value) noexcept
{
    return snapHighCutFrequency (value) <= FilterFrequencyRanges::highestHz;
}

float effectiveLowCutFrequency (float value, float sampleRate) noexcept
{
    // An off filter is still tuned to an edge frequency, so it keeps running while its wet share
    // is 0.
    const auto frequency = isLowCutActive (value) ? snapLowCutFrequency (value) : FilterFrequencyRanges::lowestHz;
    // For example, 20000 Hz requested at a 32000 Hz rate gives min(15680, 20000) = 15680 Hz.
    return juce::jmin (highestStableFraction * sampleRate, frequency);
}

float effectiveHighCutFrequency (float value, float sampleRate) noexcept
{
    const auto frequency = isHighCutActive (value) ? snapHighCutFrequency (value) : FilterFrequencyRanges::highestHz;
    return juce::jmin (highestStableFraction * sampleRate, frequency);
}

// Resets the filter state and jumps every smoother to its target, so no glide or fade follows a
// prepare. The last cut-offs are recorded, so the first process does not retune needlessly.
void OutputFilters::prepare (double newSampleRate, int maximumBlockSize, float lowCutValue, float highCutValue)
{
    sampleRate = (float) newSampleRate;

    // One channel per spec, since each filter object serves a single channel.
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

    lastHighPassCutoff = highPassCutoff;
    lastLowPassCutoff = lowPassCutoff;

    highPassFreqSmoother.reset (newSampleRate, (double) highPassFreqRamp);
    lowPassFreqSmoother.reset (newSampleRate, (double) lowPassFreqRamp);
    highPassOnSmoother.reset (newSampleRate, highPassOnRamp);
    lowPassOnSmoother.reset (newSampleRate, lowPassOnRamp);

    highPassFreqSmoother.setCurrentAndTargetValue (highPassCutoff);
    lowPassFreqSmoother.setCurrentAndTargetValue (lowPassCutoff);
    highPassOnSmoother.setCurrentAndTargetValue (isLowCutActive (lowCutValue) ? 1.0f : 0.0f);
    lowPassOnSmoother.setCurrentAndTargetValue (isHighCutActive (highCutValue) ? 1.0f : 0.0f);
}

void OutputFilters::setTargets (float lowCutValue, float highCutValue) noexcept
{
    const auto lowCutActive = isLowCutActive (lowCutValue);
    const auto highCutActive = isHighCutActive (highCutValue);

    // An off filter keeps its last frequency target, so it fades out at its tuned cut-off instead
    // of sweeping to an edge while it fades.
    if (lowCutActive)
        highPassFreqSmoother.setTargetValue (effectiveLowCutFrequency (lowCutValue, sampleRate));

    if (highCutActive)
        lowPassFreqSmoother.setTargetValue (effectiveHighCutFrequency (highCutValue, sampleRate));

    highPassOnSmoother.setTargetValue (lowCutActive ? 1.0f : 0.0f);
    lowPassOnSmoother.setTargetValue (highCutActive ? 1.0f : 0.0f);
}

void OutputFilters::setCutoffs (float highPassCutoff, float lowPassCutoff) noexcept
{
    // Retuning is skipped only when both cut-offs are within tolerance; if either one moved, both
    // are set.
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
    // The flags are read once per block, so a smoother that reaches its target mid-block is still
    // stepped to the block's end and holds its target.
    const auto freqMoving = highPassFreqSmoother.isSmoothing() || lowPassFreqSmoother.isSmoothing();
    const auto highPassOnMoving = highPassOnSmoother.isSmoothing();
    const auto lowPassOnMoving = lowPassOnSmoother.isSmoothing();

    // With no glide, the current values are applied once, and setCutoffs returns early when they
    // match, so steady blocks cost no retune. The values pass again through the effective
    // functions, which round them to whole hertz and re-apply the sample-rate limit.
    if (! freqMoving)
        setCutoffs (effectiveLowCutFrequency (highPassFreqSmoother.getCurrentValue(), sampleRate),
                    effectiveHighCutFrequency (lowPassFreqSmoother.getCurrentValue(), sampleRate));

    auto highPassOn = highPassOnSmoother.getCurrentValue();
    auto lowPassOn = lowPassOnSmoother.getCurrentValue();

    for (int i = 0; i < numSamples; ++i)
    {
        // During a glide both filters are retuned every sample, so the sweep has no block-sized
        // steps.
        if (freqMoving)
            setCutoffs (effectiveLowCutFrequency (highPassFreqSmoother.getNextValue(), sampleRate),
                        effectiveHighCutFrequency (lowPassFreqSmoother.getNextValue(), sampleRate));

        if (highPassOnMoving)
            highPassOn = highPassOnSmoother.getNextValue();

        if (lowPassOnMoving)
            lowPassOn = lowPassOnSmoother.getNextValue();

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& sample = channels[channel][i];
            const auto x = sample;
            // Crossfade: with highPassOn at 0 the output is x, and at 1 it is the filter output.
            // The filter processes x either way, so its state is current when it fades in.
            const auto y = x + (outputHighPass[(size_t) channel].processSample (0, x) - x) * highPassOn;
            // The low-pass takes the high-pass stage's output, so the two run in series.
            sample = y + (outputLowPass[(size_t) channel].processSample (0, y) - y) * lowPassOn;
        }
    }

    // Only the channels processed in this block are healed.
    healFilters (numChannels);
}

void OutputFilters::healFilters (int numChannels) noexcept
{
    // Flushes denormals, and a NaN that a non-finite input left in the state.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        outputHighPass[(size_t) channel].snapToZero();
        outputLowPass[(size_t) channel].snapToZero();
    }
}

// Moves the frequency glides on by a block's length without touching audio; the on/off smoothers
// are not advanced.
void OutputFilters::skipFrequencySmoothers (int numSamples) noexcept
{
    highPassFreqSmoother.skip (numSamples);
    lowPassFreqSmoother.skip (numSamples);
}
