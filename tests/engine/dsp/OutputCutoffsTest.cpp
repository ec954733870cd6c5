/*
 * Tests how raw cutoff values become whole-hertz settings, an on/off state and the frequency the
 * filters actually use. Snapping rounds to the nearest hertz and clamps to the range 10 Hz to 20
 * kHz. A low cut that rounds below 10 snaps to 0, which means off. A high cut that rounds above
 * 20000 is off and falls back to 20 kHz, and the effective high cut is further held below the
 * rate's limit.
 */
#include "engine/dsp/OutputCutoffs.h"

#include <gtest/gtest.h>

TEST (OutputCutoffs, LowCutSnapsToWholeHertzAndSwitchesOffBelowTenHertz)
{
    struct Case
    {
        float value;
        float snapped;
        bool active;
        float effective;
    };

    // 9.49 rounds to 9, which is below 10, so it snaps to 0 and switches off; the effective low
    // cut still reports 10 Hz. 9.5 rounds up to 10 and is on.
    const Case cases[] {
        { 0.0f, 0.0f, false, 10.0f },
        { 9.49f, 0.0f, false, 10.0f },
        { 9.5f, 10.0f, true, 10.0f },
        { 120.5f, 121.0f, true, 121.0f },
        { 20000.4f, 20000.0f, true, 20000.0f },
        { 24000.0f, 20000.0f, true, 20000.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (snapLowCutFrequency (c.value), c.snapped) << c.value;
        EXPECT_EQ (isLowCutActive (c.value), c.active) << c.value;
        EXPECT_EQ (effectiveLowCutFrequency (c.value, 48000.0f), c.effective) << c.value;
    }
}

TEST (OutputCutoffs, HighCutSnapsToWholeHertzSwitchesOffAboveTwentyKilohertzAndStaysBelowNyquist)
{
    struct Case
    {
        float value;
        float sampleRate;
        float snapped;
        bool active;
        float effective;
    };

    // 20000.5 rounds up to 20001, the off value. 15680 and 10804.5 are 0.49 × 32000 and 0.49 ×
    // 22050, the caps below Nyquist. 2 Hz clamps up to the 10 Hz floor.
    const Case cases[] {
        { 20001.0f, 48000.0f, 20001.0f, false, 20000.0f },
        { 20000.5f, 48000.0f, 20001.0f, false, 20000.0f },
        { 20000.4f, 48000.0f, 20000.0f, true, 20000.0f },
        { 2.0f, 48000.0f, 10.0f, true, 10.0f },
        { 8000.5f, 48000.0f, 8001.0f, true, 8001.0f },
        { 20000.0f, 32000.0f, 20000.0f, true, 15680.0f },
        { 20001.0f, 22050.0f, 20001.0f, false, 10804.5f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (snapHighCutFrequency (c.value), c.snapped) << c.value;
        EXPECT_EQ (isHighCutActive (c.value), c.active) << c.value;
        EXPECT_FLOAT_EQ (effectiveHighCutFrequency (c.value, c.sampleRate), c.effective) << c.value << " at " << c.sampleRate;
    }
}
