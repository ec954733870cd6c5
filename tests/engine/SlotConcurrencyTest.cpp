/*
 * Stresses A/B slot switching and state saving while an automation thread moves tracked
 * parameters. Afterwards it checks that the active slot's dirty flag matches a fresh comparison,
 * and that saved states reload whole. differsFromBaseline makes that comparison by snapping live
 * and baseline values through SlotComparison. Automation makes 3000 random moves on its own thread
 * and joins it in its destructor, so leaving its scope waits for every move.
 */
#include "ProcessorTestHelpers.h"
#include "engine/state/SlotComparison.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// What the active slot's dirty flag must say once everything has settled.
bool differsFromBaseline (BrasswickZRXAudioProcessor& processor)
{
    // The dirty flag is judged against the baseline of whichever slot is active now.
    const auto slot = (size_t) processor.getActiveSlot();

    for (size_t i = 0; i < processor.trackedParams.size(); ++i)
    {
        const auto& id = processor.trackedParamIds[i];
        auto& parameters = processor.parameters;
        // Both values are snapped first, so values that would display the same count as equal.
        const auto live = SlotComparison::snapNormalisedForCompare (parameters, id, processor.trackedParams[i]->getValue());
        const auto base = SlotComparison::snapNormalisedForCompare (parameters, id, processor.slotBaseline[slot][i]);

        if (! SlotComparison::displaysSameValue (parameters, id, live, base))
            return true;
    }

    return false;
}

// Host automation on its own thread, as the wrapper applies it before each block:
// a fixed number of moves of random tracked parameters.
class Automation
{
public:
    // The thread is assigned in the constructor body, after every member the lambda uses has been
    // initialised.
    Automation (BrasswickZRXAudioProcessor& p, int seed)
        : processor (p)
        , random (seed)
    {
        thread = std::thread ([this]
                              {
                                  for (auto move = 0; move < 3000; ++move)
                                      moveOneTrackedParameter();

                                  finished = true; });
    }

    // Joining here makes the end of the scope the point where every move has been applied.
    ~Automation() { thread.join(); }

    // Set after the last move. The test loop reads it to decide when to stop switching.
    std::atomic<bool> finished { false };

private:
    void moveOneTrackedParameter()
    {
        // Picks a random index in [0, numTrackedParams) and a normalised value in [0, 1).
        auto* parameter = processor.trackedParams[(size_t) random.nextInt (BrasswickZRXAudioProcessor::numTrackedParams)];
        parameter->setValueNotifyingHost (random.nextFloat());
    }

    BrasswickZRXAudioProcessor& processor;
    juce::Random random;
    std::thread thread;
};
} // namespace

TEST (SlotConcurrency, AutomationDuringSwitchesAndSavesLosesNoUpdate)
{
    BrasswickZRXAudioProcessor processor;
    // Captures slot A's baseline first, so the dirty flag has something to compare against.
    processor.captureSlotBaseline (0);

    for (auto round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        juce::MemoryBlock state;

        {
            // The last switch runs while the host makes its last moves.
            Automation automation (processor, round);

            // Even steps switch to B and odd steps to A. The loop always runs at least once, then
            // stops only once finished is seen, so the last switch overlaps or follows the last
            // moves.
            for (auto step = 0; step == 0 || ! automation.finished; ++step)
            {
                if (step % 2 == 0)
                    processor.switchToSlotB();
                else
                    processor.switchToSlotA();

                // A save after every switch means the kept state may have been taken
                // mid-automation.
                processor.getStateInformation (state);
            }
        }

        // The last move, wherever it fell, is reflected in the active slot's flag.
        EXPECT_EQ (processor.slotDirty[(size_t) processor.getActiveSlot()].load(), differsFromBaseline (processor));

        // A state saved while the host automated reads back whole.
        BrasswickZRXAudioProcessor restored;
        loadState (restored, state);
        EXPECT_TRUE (restored.stateInitialised);
        EXPECT_TRUE (allFinite (restored));

        for (auto slot : { 0, 1 })
        {
            juce::MemoryBlock blob;
            EXPECT_TRUE (restored.getSlotState (slot, blob));
            // Each slot of the reloaded state must hold a full tree of 11 parameter entries.
            EXPECT_EQ (treeOf (blob).getNumChildren(), 11);
        }
    }
}

// 20000 moves run on another thread while states are saved, then a final move sets 0.875. A save
// made after the join must read back exactly 0.875.
TEST (SlotConcurrency, SavesDuringAutomationHoldTheLastValue)
{
    BrasswickZRXAudioProcessor processor;
    auto* gain = processor.parameters.getParameter (ParameterIds::inputGain);
    constexpr auto finalValue = 0.875f;

    // Only the parameter pointer is captured, so the thread never touches the processor itself.
    std::thread automation ([gain]
                            {
                                for (auto i = 0; i < 20000; ++i)
                                    gain->setValueNotifyingHost ((float) (i % 100) / 100.0f);

                                gain->setValueNotifyingHost (finalValue); });

    juce::MemoryBlock state;

    for (auto i = 0; i < 200; ++i)
        processor.getStateInformation (state);

    automation.join();
    // This save comes after the join, so it must see the final value.
    processor.getStateInformation (state);

    BrasswickZRXAudioProcessor restored;
    loadState (restored, state);
    EXPECT_FLOAT_EQ (restored.parameters.getParameter (ParameterIds::inputGain)->getValue(), finalValue);
}
