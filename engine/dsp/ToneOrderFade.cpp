/*
 * Has two states. While idle, one order runs; update starts a fade when the wanted order differs,
 * and steers the smoother back to 0 if the order returns mid-fade. blend mixes the passes by a
 * smoothstep of the position, and finishBlock commits or drops the change once the smoother rests
 * near an end.
 */
#include "engine/dsp/ToneOrderFade.h"

#include "engine/dsp/SmootherRamps.h"

namespace
{
constexpr float arrivedAtSecond = 0.9999f;
constexpr float arrivedAtMain = 1.0e-4f;
} // namespace

void ToneOrderFade::prepare (double sampleRate, bool tonePost)
{
    activeToneOrder = pendingToneOrder = tonePost;
    toneOrderFade.reset (sampleRate, SmootherRamps::toneOrderFade);
    fadeLength = (int) std::floor (SmootherRamps::toneOrderFade * sampleRate);
    settle();
}

void ToneOrderFade::settle() noexcept
{
    toneOrderState = idle;
    toneOrderFade.setCurrentAndTargetValue (1.0f);
}

bool ToneOrderFade::update (bool tonePost) noexcept
{
    if (toneOrderState == idle)
    {
        if (tonePost != activeToneOrder)
        {
            pendingToneOrder = tonePost;
            toneOrderState = fading;
            // Starts from 0, where the main pass alone is heard.
            toneOrderFade.setCurrentAndTargetValue (0.0f);
            toneOrderFade.setTargetValue (1.0f);
            return true;
        }

        if (pendingToneOrder != activeToneOrder)
        {
            pendingToneOrder = activeToneOrder;
            settle();
        }

        return false;
    }

    // The order went back to the active one mid-fade: glide back to the main pass without
    // restarting the second.
    if (tonePost == activeToneOrder)
    {
        toneOrderFade.setTargetValue (0.0f);
        return false;
    }

    toneOrderFade.setTargetValue (1.0f);

    if (tonePost == pendingToneOrder)
        return false;

    pendingToneOrder = tonePost;
    return true;
}

void ToneOrderFade::blend (float* const* mainChannels, const float* const* secondChannels, int numChannels, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto e = juce::jlimit (0.0f, 1.0f, toneOrderFade.getNextValue());
        // This is 3e² − 2e³: e = 0.25 gives 0.15625 and e = 0.5 gives 0.5, with zero slope at both
        // ends.
        const auto weight = (3.0f - 2.0f * e) * e * e;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& sample = mainChannels[channel][i];
            sample += (secondChannels[channel][i] - sample) * weight;
        }
    }
}

ToneOrderFade::Outcome ToneOrderFade::finishBlock() noexcept
{
    // Nothing is decided while the position still moves.
    if (toneOrderFade.isSmoothing())
        return Outcome::fading;

    const auto position = toneOrderFade.getCurrentValue();

    if (position >= arrivedAtSecond)
    {
        activeToneOrder = pendingToneOrder;
        settle();
        return Outcome::completed;
    }

    if (position <= arrivedAtMain)
    {
        pendingToneOrder = activeToneOrder;
        settle();
        return Outcome::abandoned;
    }

    return Outcome::fading;
}

bool ToneOrderFade::adoptPendingOrder() noexcept
{
    // A fade cut short also counts as a change.
    const auto changed = toneOrderState == fading || activeToneOrder != pendingToneOrder;
    activeToneOrder = pendingToneOrder;
    settle();
    return changed;
}
