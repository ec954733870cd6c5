/*
 * Drives the crossfade that moves the output from one tone order to the other. update requests an
 * order, blend mixes the second pass into the main buffer with a per-sample weight, and
 * finishBlock reports whether the fade completed, is still running or was abandoned. The helper
 * blends 0 into 1, so the output is the weight itself. prepare sets the starting order and the
 * fade length, and adoptPendingOrder switches without any fade.
 */
#include "engine/dsp/ToneOrderFade.h"

#include <gtest/gtest.h>

namespace
{
// Blends a main signal of 0 into a second signal of 1 for n samples: the output
// is the weight of the second pass.
std::vector<float> weights (ToneOrderFade& fade, int numSamples)
{
    std::vector<float> main ((size_t) numSamples, 0.0f), second ((size_t) numSamples, 1.0f);
    float* mainChannels[] = { main.data() };
    const float* secondChannels[] = { second.data() };
    fade.blend (mainChannels, secondChannels, 1, numSamples);
    return main;
}
} // namespace

TEST (ToneOrderFade, FadeLastsFifteenMilliseconds)
{
    // The expected lengths sit just under 15 ms: at 48 kHz, 0.015 × 48000 = 720 samples, against
    // 719.
    for (auto [sampleRate, length] : { std::pair { 44100.0, 661 }, { 48000.0, 719 }, { 96000.0, 1439 } })
    {
        ToneOrderFade fade;
        fade.prepare (sampleRate, false);
        EXPECT_EQ (fade.getFadeLengthInSamples(), length);

        EXPECT_TRUE (fade.update (true));
        EXPECT_TRUE (fade.isFading());
        const auto w = weights (fade, length);

        // A smoothstep of a linear ramp, rising to exactly 1 at the last sample.
        for (int i = 0; i < length; ++i)
        {
            // e runs from 1/length up to exactly 1, so the last weight is 1: at length 719, i =
            // 718 gives e = 1 and (3 − 2)·1 = 1.
            const auto e = (float) (i + 1) / (float) length;
            ASSERT_NEAR (w[(size_t) i], (3.0f - 2.0f * e) * e * e, 1.0e-4f) << i;
        }

        EXPECT_EQ (w.back(), 1.0f);
        // The active order only switches when finishBlock sees the finished ramp; until then the
        // old order is still reported.
        EXPECT_FALSE (fade.getActiveOrder());
        EXPECT_EQ (fade.finishBlock(), ToneOrderFade::Outcome::completed);
        EXPECT_TRUE (fade.getActiveOrder());
        EXPECT_FALSE (fade.isFading());
        EXPECT_FALSE (fade.update (true));
    }
}

TEST (ToneOrderFade, ToggleBackInsideTheFadeReturnsOverAFullRamp)
{
    ToneOrderFade fade;
    fade.prepare (48000.0, true);
    ASSERT_TRUE (fade.update (false));
    const auto rising = weights (fade, 300);
    EXPECT_EQ (fade.finishBlock(), ToneOrderFade::Outcome::fading);

    // Back to the active order: no restart, and the weight turns round.
    EXPECT_FALSE (fade.update (true));
    // Toggling back mid-fade ramps the weight down from where it stood to 0 over a full 719
    // samples, and finishBlock then reports abandoned.
    const auto falling = weights (fade, 719);
    EXPECT_LT (falling.front(), rising.back());
    EXPECT_GT (falling[700], 0.0f);
    EXPECT_EQ (falling.back(), 0.0f);
    EXPECT_EQ (fade.finishBlock(), ToneOrderFade::Outcome::abandoned);
    EXPECT_TRUE (fade.getActiveOrder());
    EXPECT_TRUE (fade.getPendingOrder());
    EXPECT_FALSE (fade.isFading());
}

TEST (ToneOrderFade, ChangeDuringTheReturnHeadsBackWithoutRestarting)
{
    ToneOrderFade fade;
    fade.prepare (48000.0, false);
    ASSERT_TRUE (fade.update (true));
    weights (fade, 400);
    // After 400 samples the request returns to the old order, so the weight turns down without a
    // restart; asking for true again turns it back up, and 719 samples bring it to 1.
    EXPECT_FALSE (fade.update (false));
    weights (fade, 200);
    EXPECT_FALSE (fade.update (true)); // the second pass already runs this order
    const auto w = weights (fade, 719);
    EXPECT_EQ (w.back(), 1.0f);
    EXPECT_EQ (fade.finishBlock(), ToneOrderFade::Outcome::completed);
    EXPECT_TRUE (fade.getActiveOrder());
}

TEST (ToneOrderFade, DryOutputAdoptsTheOrderAtOnce)
{
    ToneOrderFade fade;
    fade.prepare (48000.0, false);
    // Nothing has been requested yet, so there is nothing to adopt.
    EXPECT_FALSE (fade.adoptPendingOrder());

    ASSERT_TRUE (fade.update (true));
    EXPECT_TRUE (fade.adoptPendingOrder());
    EXPECT_TRUE (fade.getActiveOrder());
    EXPECT_FALSE (fade.isFading());
    EXPECT_EQ (weights (fade, 4).front(), 1.0f);
}
