/*
 * Checks that processBlock neither allocates memory nor takes a lock, counting both with a
 * ScopedRealtimeWatch around each call. The first test proves the watch sees an allocation and a
 * lock at all, so later zero counts carry meaning. The second prepares for 512 samples and runs a
 * plain block, blocks after parameter changes, and a block of 100,000 samples. It ends with
 * eight-channel and mono blocks.
 */
#include "ProcessorTestSupport.h"

#include "support/RealtimeWatch.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
void expectRealtimeSafeBlock (BrasswickZRXAudioProcessor& processor, juce::AudioBuffer<float>& buffer, const char* what)
{
    juce::MidiBuffer midi;
    // The watch starts after the MIDI buffer exists, so only the processBlock call is counted.
    ScopedRealtimeWatch watch;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (watch.allocations(), 0) << what;
    EXPECT_EQ (watch.locks(), 0) << what;
}
} // namespace

TEST (AudioThreadSafety, WatchSeesAllocationsAndLocks)
{
    ScopedRealtimeWatch watch;
    std::vector<float> allocated (100);
    juce::CriticalSection section;
    const juce::ScopedLock lock (section);
    EXPECT_GT (watch.allocations(), 0);
    EXPECT_GT (watch.locks(), 0);
}

TEST (AudioThreadSafety, ProcessBlockNeitherAllocatesNorLocks)
{
    BrasswickZRXAudioProcessor processor;
    prepareProcessor (processor, 44100.0, 512);

    auto block = makeSine (2, 512, 440.0, 0.5f, 44100.0);
    expectRealtimeSafeBlock (processor, block, "first block");

    // Knobs moving between blocks: every block redesigns the shared filters.
    for (int i = 0; i < 40; ++i)
    {
        // Each parameter steps through its own pattern, so the combinations differ from block to
        // block. At i = 10 the values are tilt 50, tube 70, tape 30, input 0 dB, trafo on, post
        // on, mix 40 and bypass off.
        setParameter (processor, ParameterIds::toneTilt, (float) (i * 5 % 100));
        setParameter (processor, ParameterIds::tubeMix, (float) (i * 7 % 100));
        setParameter (processor, ParameterIds::tapeMix, (float) (i * 3 % 100));
        setParameter (processor, ParameterIds::inputGain, (float) (i % 7) - 3.0f);
        setParameter (processor, ParameterIds::trafoOn, (float) (i / 10 % 2));
        setParameter (processor, ParameterIds::tonePost, (float) (i / 8 % 2));
        setParameter (processor, ParameterIds::globalMix, i % 20 < 10 ? 100.0f : 40.0f);
        setParameter (processor, ParameterIds::bypassOn, (float) (i / 15 % 2));
        expectRealtimeSafeBlock (processor, block, "moving knobs");
    }

    auto longBlock = makeSine (2, 100000, 440.0, 0.5f, 44100.0);
    expectRealtimeSafeBlock (processor, longBlock, "long split block");

    auto wideBlock = makeSine (8, 512, 440.0, 0.5f, 44100.0);
    expectRealtimeSafeBlock (processor, wideBlock, "eight channels");

    auto monoBlock = makeSine (1, 512, 440.0, 0.5f, 44100.0);
    expectRealtimeSafeBlock (processor, monoBlock, "mono block");
}
