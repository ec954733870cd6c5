#include "engine/dsp/Shapers.h"
#include "engine/dsp/TubeTapeStages.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float sampleRate = 48000.0f;

// The level stage alone: a detector on its own pass state.
struct LevelStage
{
    TubeTapePass pass;
    TubeTapeBlockInputs inputs;
    juce::SmoothedValue<float> tube, tape;
    float activity = 1.0f;
    TubeTapeStages::TimeConstants constants = TubeTapeStages::TimeConstants::at (sampleRate);
    TubeTapeStages stages { pass, inputs, { tube, tape, activity, constants } };

    // Feeds the signal and returns the gain of the last sample.
    float feed (const std::vector<float>& signal, float tapeAmount)
    {
        const auto values = TubeTapeStages::makeTapeValues (tapeAmount);
        TubeTapeStages::LevelResult result;

        for (auto x : signal)
            result = stages.processTapeLevel (x, values);

        return result.levelGain;
    }

    float reductionDb() const { return pass.state.levelReductionDb; }
};
} // namespace

TEST (TapeLevelStage, ReducesThreeQuartersOfTheOvershootAboveItsThreshold)
{
    // Settles on a 1 kHz sine of the given peak level; returns the reduction in dB.
    const auto reductionAt = [] (float tape, float levelDb, float* gainDb = nullptr)
    {
        LevelStage stage;
        const auto amplitude = juce::Decibels::decibelsToGain (levelDb);
        const auto gain = stage.feed (TestSignals::sine (1000.0f, sampleRate, amplitude, 24000), tape);

        if (gainDb != nullptr)
            *gainDb = juce::Decibels::gainToDecibels (gain);

        return stage.reductionDb();
    };

    // Threshold -12 dB without tape, -40 dB at full tape.
    for (auto [tape, thresholdDb] : { std::pair { 0.0f, -12.0f }, { 0.5f, -26.0f }, { 1.0f, -40.0f } })
    {
        SCOPED_TRACE (tape);
        EXPECT_EQ (reductionAt (tape, thresholdDb - 1.0f), 0.0f);

        // Both deep enough for the slow release, so the envelope's ripple is alike.
        float gainDb = 0.0f;
        const auto reduction = reductionAt (tape, thresholdDb + 16.0f, &gainDb);
        EXPECT_NEAR (reduction - reductionAt (tape, thresholdDb + 10.0f), 0.75f * 6.0f, 0.02f);

        // The envelope sits a little under the sine's peak.
        const auto seenThreshold = thresholdDb + 16.0f - reduction / 0.75f;
        EXPECT_GT (seenThreshold, thresholdDb);
        EXPECT_LT (seenThreshold, thresholdDb + 1.2f);

        // Make-up: half the reduction, at most 2 dB times the drive curve.
        EXPECT_NEAR (gainDb, -reduction + juce::jmin (2.0f * tapeDriveCurve (tape), reduction / 2.0f), 1.0e-3f);
    }
}

TEST (TapeLevelStage, ReleasesSlowlyFromDeepReductionAndFastFromShallow)
{
    const std::vector<float> silence ((size_t) (0.05f * sampleRate));

    // 15 dB of reduction: the envelope falls with 200 ms, 2.2 dB in 50 ms.
    LevelStage deep;
    deep.feed (TestSignals::sine (1000.0f, sampleRate, 0.1f, 24000), 1.0f);
    const auto deepBefore = deep.reductionDb();
    deep.feed (silence, 1.0f);
    EXPECT_NEAR ((deepBefore - deep.reductionDb()) / 0.75f, 20.0f * std::log10 (std::exp (1.0f)) * 0.25f, 0.4f);

    // Under 1 dB of reduction: 50 ms, so 8.7 dB in 50 ms and the reduction is gone.
    LevelStage shallow;
    shallow.feed (TestSignals::sine (1000.0f, sampleRate, juce::Decibels::decibelsToGain (-38.0f), 24000), 1.0f);
    EXPECT_GT (shallow.reductionDb(), 0.3f);
    EXPECT_LT (shallow.reductionDb(), 1.0f);
    shallow.feed (std::vector<float> ((size_t) (0.01f * sampleRate)), 1.0f);
    EXPECT_EQ (shallow.reductionDb(), 0.0f);
}
