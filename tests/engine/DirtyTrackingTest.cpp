/*
 * Tests how the processor decides that a slot is dirty, and the SlotComparison helpers that
 * decision rests on. Values are compared as formatted texts, so a move too small to change the
 * text leaves the slot clean. Most tests capture a baseline, move parameters through the shared
 * helpers and read slotDirty. Others check the time window that hides the processor's own moves,
 * and where switch parameters land in the slot, its baseline and a reopened state.
 */
#include "ProcessorTestHelpers.h"
#include "engine/state/SlotComparison.h"
#include "support/DrivenClock.h"

#include <gtest/gtest.h>

namespace
{
using namespace ParameterIds;

// Describes one move: the parameter, the raw value the baseline is captured at, the raw value it
// moves to, and whether the slot must then be dirty.
struct MoveCase
{
    const char* id;
    float baseline;
    float live;
    bool dirty;
};

class DirtyTracking : public ::testing::Test
{
protected:
    BrasswickZRXAudioProcessor processor;
};
} // namespace

TEST_F (DirtyTracking, MovesAreComparedAsTheUserReadsThem)
{
    // Worked cases: toneTilt shows whole numbers, so 50.3 still reads 50 while 50.6 reads 51.
    // outLowCutFreq at 9 reads OFF, the same as at 0. tubeMix 25.01 formats as 2501.00 against
    // 2500.00. inputGain at -0.001 reads 0.00, the same as at 0.
    const MoveCase cases[] = {
        { toneTilt, 50.0f, 50.3f, false },
        { toneTilt, 50.0f, 50.6f, true },
        { toneTilt, 50.0f, 50.2f, false },
        { globalMix, 100.0f, 99.5f, false },
        { globalMix, 100.0f, 99.4f, true },
        { outLowCutFreq, 0.0f, 12.0f, true },
        { outLowCutFreq, 0.0f, 9.0f, false },
        { outHighCutFreq, 20001.0f, 19000.0f, true },
        { outHighCutFreq, 20001.0f, 20001.0f, false },
        { tubeMix, 25.0f, 25.0f, false },
        { tubeMix, 25.0f, 25.01f, true },
        { inputGain, 0.0f, 0.01f, true },
        { inputGain, 0.0f, -0.001f, false },
        { clipMode, 1.0f, 2.0f, true },
        { trafoOn, 1.0f, 0.0f, true },
        { tonePost, 0.0f, 1.0f, true },
    };

    // Each case captures a fresh baseline at its own value, so no case depends on the one before
    // it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.baseline) + " -> " + juce::String (c.live));
        setParameter (processor, c.id, c.baseline);
        processor.captureSlotBaseline (0);

        setParameter (processor, c.id, c.live);
        EXPECT_EQ (processor.slotDirty[0].load(), c.dirty);

        setParameter (processor, c.id, c.baseline);
        EXPECT_FALSE (processor.slotDirty[0]) << "back at the baseline the slot is clean";
    }
}

TEST_F (DirtyTracking, BypassAndSlotsWithoutBaselineNeverTurnDirty)
{
    // Bypass is global, so moving it changes nothing that a slot compares.
    processor.captureSlotBaseline (0);
    setParameter (processor, bypassOn, 1.0f);
    EXPECT_FALSE (processor.slotDirty[0]);

    // The flag is cleared directly: a slot with no baseline has nothing to compare against and
    // must stay clean.
    processor.slotHasBaseline[0] = false;
    setParameter (processor, inputGain, 9.0f);
    EXPECT_FALSE (processor.slotDirty[0]);
}

TEST_F (DirtyTracking, TheTrackingWindowHidesTheProcessorsOwnMoves)
{
    processor.captureSlotBaseline (0);
    EXPECT_EQ (processor.trackingSuppressedUntilMs.load(), 0u) << "a capture clears its window";

    // The window covers the next 200 ms: a move inside it leaves the slot clean,
    // the first one after it counts.
    DrivenClock clock;
    // The driven clock sets the time. opened marks the moment the window opens.
    const auto opened = clock.now();
    processor.suppressParameterTracking();
    clock.advanceTo (opened + 199);
    EXPECT_TRUE (processor.isParameterTrackingSuppressed());
    setParameter (processor, tapeMix, 50.0f);
    EXPECT_FALSE (processor.slotDirty[0]);

    clock.advanceTo (opened + 200);
    EXPECT_FALSE (processor.isParameterTrackingSuppressed());
    setParameter (processor, tapeMix, 40.0f);
    EXPECT_TRUE (processor.slotDirty[0]);
    processor.captureSlotBaseline (0);

    // The window only ever grows: a later deadline already set stays.
    const auto later = clock.now() + 5000;
    // A deadline 5000 ms ahead, written directly, must survive a suppress call that would only
    // reach 200 ms ahead.
    processor.trackingSuppressedUntilMs = later;
    processor.suppressParameterTracking();
    EXPECT_EQ (processor.trackingSuppressedUntilMs.load(), later);

    // Clearing ends the window at once, so the very next move counts.
    processor.clearParameterTrackingSuppression();
    EXPECT_FALSE (processor.isParameterTrackingSuppressed());
    setParameter (processor, tapeMix, 60.0f);
    EXPECT_TRUE (processor.slotDirty[0]);
}

TEST_F (DirtyTracking, ACaptureAfterALoadLeavesTheSlotClean)
{
    processor.captureSlotBaseline (0);

    // Moves every parameter to normalised 0.8, as a load would, which makes the slot dirty against
    // its earlier capture.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.8f);

    EXPECT_TRUE (processor.slotDirty[0]);
    processor.captureSlotBaseline (0);
    EXPECT_FALSE (processor.slotDirty[0]);

    std::vector<float> baseline;
    processor.getSlotBaseline (0, baseline);
    // The first baseline entry holds the normalised 0.8, within float tolerance.
    EXPECT_NEAR (baseline[0], 0.8f, 1.0e-5f);
}

TEST (SlotComparisonTexts, MatchTheTextsOfTheFormatTable)
{
    using SlotComparison::formatValueForCompare;

    // Worked values: tubeMix is multiplied by 100 and shown with two decimals, and inputGain's
    // negative zero reads 0.00. outLowCutFreq reads OFF below 9.5, outHighCutFreq reads OFF from
    // 20000.5 up, and an unknown id falls back to two decimals.
    EXPECT_EQ (formatValueForCompare (tubeMix, 25.0), "2500.00");
    EXPECT_EQ (formatValueForCompare (inputGain, -0.000001), "0.00");
    EXPECT_EQ (formatValueForCompare (outputGain, -1.005), "-1.00");
    EXPECT_EQ (formatValueForCompare (toneTilt, 50.5), "50") << "the framework's rounding takes halves to even";
    EXPECT_EQ (formatValueForCompare (globalMix, 99.6), "100");
    EXPECT_EQ (formatValueForCompare (outLowCutFreq, 9.4), "OFF");
    EXPECT_EQ (formatValueForCompare (outLowCutFreq, 9.5), "10");
    EXPECT_EQ (formatValueForCompare (outHighCutFreq, 20000.4), "20000");
    EXPECT_EQ (formatValueForCompare (outHighCutFreq, 20000.5), "OFF");
    EXPECT_EQ (formatValueForCompare (clipMode, 2.0), "2");
    EXPECT_EQ (formatValueForCompare ("unknown", 0.125), "0.12");
}

// The comparison writes its texts on the stack; they must read exactly as the
// framework's two-decimal number texts do.
TEST (SlotComparisonTexts, TwoDecimalTextsEqualTheFrameworksNumberTexts)
{
    // A fixed seed gives the same random values on every run.
    juce::Random random (7);

    for (auto i = 0; i < 20000; ++i)
    {
        // The first 4801 values step from -24.00 to 24.00 in steps of 0.01. The rest are random
        // values between -24 and 24.
        const auto value = i < 4801 ? -24.0 + i * 0.01 : (random.nextDouble() - 0.5) * 48.0;
        auto expected = juce::String (value, 2);

        // The comparison never writes -0.00, so a framework text of -0.00 is read as 0.00.
        if (expected == "-0.00")
            expected = "0.00";

        ASSERT_EQ (SlotComparison::formatValueForCompare (inputGain, value), expected) << value;
    }
}

TEST (SlotComparisonTexts, RoundToStepGoesHalfAwayFromZeroAndIgnoresBadSteps)
{
    // Halves round away from zero for both signs. A step of 0 or less returns the value unrounded,
    // and NaN passes through.
    EXPECT_DOUBLE_EQ (SlotComparison::roundToStep (2.5, 1.0), 3.0);
    EXPECT_DOUBLE_EQ (SlotComparison::roundToStep (-2.5, 1.0), -3.0);
    EXPECT_DOUBLE_EQ (SlotComparison::roundToStep (0.123456, 0.0001), 0.1235);
    EXPECT_DOUBLE_EQ (SlotComparison::roundToStep (7.3, 0.0), 7.3);
    EXPECT_DOUBLE_EQ (SlotComparison::roundToStep (7.3, -1.0), 7.3);
    EXPECT_TRUE (std::isnan (SlotComparison::roundToStep (std::nan (""), 1.0)));
}

TEST (SlotComparisonTexts, DisplaysSameValueComparesNormalisedValues)
{
    BrasswickZRXAudioProcessor processor;
    auto& parameters = processor.parameters;

    // Arguments are normalised values: at 1.0 and 0.9999 globalMix reads 100 both times, but 0.99
    // reads differently. An unknown id is compared with a small tolerance that accepts a
    // difference of 0.0000005 but not 0.0001.
    EXPECT_TRUE (SlotComparison::displaysSameValue (parameters, globalMix, 1.0f, 0.9999f));
    EXPECT_FALSE (SlotComparison::displaysSameValue (parameters, globalMix, 1.0f, 0.99f));
    EXPECT_TRUE (SlotComparison::displaysSameValue (parameters, "unknown", 0.5f, 0.5000005f));
    EXPECT_FALSE (SlotComparison::displaysSameValue (parameters, "unknown", 0.5f, 0.5001f));
}

// A host may leave a switch between its steps: Tone Post at 0.3 is off, TRAFO at
// 0.5 on. The slot holds the step, and so does the baseline taken from it, so the
// slot is as clean after a save and a reload as before; a reset, or a slot loaded
// from its stored tree, shows the host the step. Both steps are the defaults, which
// slot B holds after the first preparation, so every route ends on them.
TEST (SlotBaselines, HoldSwitchesAtTheStepsTheSlotHolds)
{
    // trackedIndex is the parameter's position in the baseline. hostValue lies between the
    // switch's steps, and step is where the slot puts it.
    struct Case
    {
        const char* id;
        size_t trackedIndex;
        float hostValue;
        float step;
    };

    const Case cases[] = {
        { tonePost, 10, 0.3f, 0.0f },
        { trafoOn, 6, 0.5f, 1.0f },
    };

    enum class Route
    {
        firstSwitchUnprepared,
        firstSwitchPrepared,
        resetOfTheActiveSlot
    };

    for (const auto& c : cases)
    {
        // Each route starts from a fresh processor. The route is a first switch to B, either
        // before or after preparation, or a reset of the active slot A.
        for (const auto route : { Route::firstSwitchUnprepared, Route::firstSwitchPrepared, Route::resetOfTheActiveSlot })
        {
            SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.hostValue) + ", route " + juce::String ((int) route));
            BrasswickZRXAudioProcessor processor;

            if (route == Route::firstSwitchPrepared)
                prepareProcessor (processor, 48000.0, 256);

            auto* parameter = processor.parameters.getParameter (c.id);
            parameter->setValueNotifyingHost (c.hostValue);

            if (route == Route::resetOfTheActiveSlot)
                ASSERT_TRUE (processor.resetSlotToDefaults (0));
            else
                processor.switchToSlotB();

            const auto slot = processor.getActiveSlot();
            std::vector<float> baseline;
            processor.getSlotBaseline (slot, baseline);
            EXPECT_EQ (baseline[c.trackedIndex], c.step);
            EXPECT_FALSE (processor.slotDirty[(size_t) slot]);

            // A slot loaded from its stored tree moves the switch onto its step.
            if (route != Route::firstSwitchUnprepared)
            {
                EXPECT_EQ (parameter->getValue(), c.step);
            }

            // A new instance loads the saved state, so the step must also survive a save and
            // reload with the slot still clean.
            BrasswickZRXAudioProcessor reopened;
            loadState (reopened, savedState (processor));
            EXPECT_FALSE (reopened.slotDirty[(size_t) slot]) << "the reopened slot is as clean as the saved one";
            EXPECT_EQ (reopened.parameters.getParameter (c.id)->getValue(), c.step);
        }
    }
}
