/*
 * Limits each channel's peaks with a gain that drops at once to threshold/|x| and recovers along
 * an exponential release, then mixes the result with the input by a smoothed on weight. Gains
 * carry across blocks in limiterGain. Once the limiter is fully faded out, blocks pass untouched
 * with the gains at 1.
 */
#include "engine/dsp/OutputLimiter.h"

#include "engine/dsp/SmootherRamps.h"

#include <cmath>

namespace
{
constexpr float safeReleaseSeconds = 0.15f;
constexpr float aggroReleaseSeconds = 0.01f;

// Ideal gain reduction for |x|, approached from below by the release so that a
// faded-in limiter never lets a sample past the threshold.
inline float limitSample (float x, float& gain, float release, float on) noexcept
{
    const auto magnitude = std::abs (x);
    // For example, |x| = 1.5 gives a target near 0.666; at or below the threshold the target is 1.
    const auto target = magnitude > OutputLimiter::threshold ? OutputLimiter::threshold / magnitude : 1.0f;

    // A lower target is taken at once; otherwise the gain moves a fraction 1 - release of the way
    // towards it per sample.
    if (gain > target)
        gain = target;
    else
        gain = (1.0f - release) * target + release * gain;

    const auto limited = juce::jlimit (-OutputLimiter::ceiling, OutputLimiter::ceiling, x * gain);
    return x + (limited - x) * on;
}
} // namespace

float OutputLimiter::releaseCoefficient (int mode, float rate) noexcept
{
    const auto seconds = mode == (int) LimiterMode::aggro ? aggroReleaseSeconds : safeReleaseSeconds;
    // At 48 kHz and 150 ms this is exp(-1/7200) ≈ 0.99986; rates below 1 count as 1, which keeps
    // the exponent finite at rate 0.
    return std::exp (-1.0f / (juce::jmax (1.0f, rate) * seconds));
}

void OutputLimiter::prepare (double newSampleRate, int mode)
{
    sampleRate = (float) newSampleRate;
    limiterGain = { 1.0f, 1.0f };
    limiterReleaseCoeff = releaseCoefficient (mode, sampleRate);
    lastClipMode = mode;

    clipOnSmoother.reset (newSampleRate, SmootherRamps::clipOn);
    releaseCoeffSmoother.reset (newSampleRate, SmootherRamps::releaseCoefficient);
    clipOnSmoother.setCurrentAndTargetValue (mode != (int) LimiterMode::off ? 1.0f : 0.0f);
    releaseCoeffSmoother.setCurrentAndTargetValue (limiterReleaseCoeff);
}

void OutputLimiter::setMode (int mode) noexcept
{
    clipOnSmoother.setTargetValue (mode != (int) LimiterMode::off ? 1.0f : 0.0f);

    if (mode != lastClipMode)
    {
        // The off mode gets the 150 ms coefficient, so switching between safe and off leaves the
        // release where it is.
        limiterReleaseCoeff = releaseCoefficient (mode, sampleRate);
        releaseCoeffSmoother.setTargetValue (limiterReleaseCoeff);
        lastClipMode = mode;
    }
}

bool OutputLimiter::isFadedOut() const noexcept
{
    // A fade still running, or a fade-in just asked for, keeps the limiter processing.
    return clipOnSmoother.getCurrentValue() <= 0.0f && clipOnSmoother.getTargetValue() <= 0.0f;
}

void OutputLimiter::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (isFadedOut())
    {
        limiterGain = { 1.0f, 1.0f };
        clipOnSmoother.skip (numSamples);
        // The release smoother is skipped as well, so a mode change made while faded out has
        // finished gliding by the next fade-in.
        releaseCoeffSmoother.skip (numSamples);
        return;
    }

    const auto stereo = numChannels > 1;
    const auto releaseMoving = releaseCoeffSmoother.isSmoothing();
    auto release = releaseCoeffSmoother.getCurrentValue();
    auto gainLeft = limiterGain[0];
    // A mono block leaves the right channel's stored gain as it was.
    auto gainRight = stereo ? limiterGain[1] : 1.0f;
    auto* left = channels[0];
    auto* right = stereo ? channels[1] : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto on = clipOnSmoother.getNextValue();

        if (releaseMoving)
            release = releaseCoeffSmoother.getNextValue();

        left[i] = limitSample (left[i], gainLeft, release, on);

        if (stereo)
            right[i] = limitSample (right[i], gainRight, release, on);
    }

    limiterGain[0] = gainLeft;

    if (stereo)
        limiterGain[1] = gainRight;
}

void OutputLimiter::reset() noexcept
{
    limiterGain = { 1.0f, 1.0f };
}

void OutputLimiter::skip (int numSamples) noexcept
{
    clipOnSmoother.skip (numSamples);

    // Only the on weight advances here, so a release glide resumes from where it stopped.
    if (isFadedOut())
        limiterGain = { 1.0f, 1.0f };
}
