/*
 * Drives the processor through 40 blocks of a 440 Hz sine, moving both cut-offs, the limiter mode,
 * the tone position and the v3 and tanh27 settings before each block, and checks that no
 * processBlock call allocates memory or takes a lock.
 */
#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"
#include "support/RealtimeWatch.h"

#include <gtest/gtest.h>

TEST (OutputStagesInTheChain, NeitherAllocateNorLockWhileTheirSettingsMove)
{
    BrasswickZRXAudioProcessor processor;
    setParameter (processor, ParameterIds::tapeMix, 70.0f);
    processor.v3Enabled = true;
    prepareProcessor (processor, 44100.0, 512);
    auto block = makeSine (2, 512, 440.0, 0.5f, 44100.0);
    juce::MidiBuffer midi;

    for (int i = 0; i < 40; ++i)
    {
        // Block 3, for example, sets the low cut to 1200 Hz and the high cut to 18650 Hz, while
        // block 5 turns both off.
        setParameter (processor, ParameterIds::outLowCutFreq, i % 10 < 5 ? (float) (i * 400) : 0.0f);
        setParameter (processor, ParameterIds::outHighCutFreq, i % 8 < 4 ? 20000.0f - (float) (i * 450) : 20001.0f);
        setParameter (processor, ParameterIds::clipMode, (float) (i / 3 % 3));
        setParameter (processor, ParameterIds::tonePost, (float) (i / 5 % 2));
        processor.v3Amount = (float) (i % 6);
        processor.tanh27Enabled = i % 4 < 2;

        ScopedRealtimeWatch watch;
        processor.processBlock (block, midi);
        EXPECT_EQ (watch.allocations(), 0) << "block " << i;
        EXPECT_EQ (watch.locks(), 0) << "block " << i;
    }
}
