#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Decides which tone order each of the two tube/tape passes runs and blends them
// while the order changes. The main pass keeps the old order while the second pass
// runs the new one; a 15 ms smoothstep moves the output from one to the other.
class ToneOrderFade
{
public:
    // What the caller must do with the passes after finishBlock().
    enum class Outcome
    {
        fading, // keep running both passes
        completed, // the second pass has taken over: swap the passes' roles
        abandoned // the order went back: the main pass carries on alone
    };

    void prepare (double sampleRate, bool tonePost);

    // Once per block with the wanted order. Returns true when the second pass must
    // start afresh from the main pass's running state (a fade towards a new order).
    bool update (bool tonePost) noexcept;

    bool isFading() const noexcept { return toneOrderState == fading; }
    bool getActiveOrder() const noexcept { return activeToneOrder; }
    bool getPendingOrder() const noexcept { return pendingToneOrder; }

    // Blends the second pass into the main signal, sample by sample.
    void blend (float* const* mainChannels, const float* const* secondChannels, int numChannels, int numSamples) noexcept;

    // After blend(): ends the change once the fade has arrived at either end.
    Outcome finishBlock() noexcept;

    // For blocks without a fade.
    void skip (int numSamples) noexcept { toneOrderFade.skip (numSamples); }

    // While the output is fully dry a pending order needs no fade. Returns true when
    // the order changed, so the caller restarts its second pass.
    bool adoptPendingOrder() noexcept;

    int getFadeLengthInSamples() const noexcept { return fadeLength; }

private:
    enum State
    {
        idle = 0,
        fading = 1
    };

    void settle() noexcept;

    bool activeToneOrder = false;
    bool pendingToneOrder = false;
    int toneOrderState = idle;
    int fadeLength = 0;
    juce::SmoothedValue<float> toneOrderFade { 1.0f };
};
