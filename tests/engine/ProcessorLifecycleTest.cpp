/*
 * Checks the processor's fixed identity answers, which bus layouts it accepts, and the values of a
 * fresh instance. It also tests how requestUIUpdate calls are merged into change messages. Those
 * messages reach a ChangeListener asynchronously on the message thread. The handshake tests pump
 * the loop with runMessageLoopUntil and runMessageLoopFor, so each expected count assumes the loop
 * has run long enough for any pending message to arrive.
 */
#include "engine/BrasswickZRXAudioProcessor.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Set = juce::AudioChannelSet;

// Callbacks arrive on the message thread only, so a plain int is enough for the count.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Builds a layout with exactly one input bus and one output bus, the shape the layout check is
// asked about.
juce::AudioProcessor::BusesLayout layoutOf (const Set& input, const Set& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

// The program calls do nothing. Selecting program 3 or renaming program 0 still leaves program 0
// with an empty name.
TEST (ProcessorIdentity, AnswersLikeAnEffectWithoutMidiOrTail)
{
    BrasswickZRXAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "ZRX");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");

    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");

    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (ProcessorIdentity, AcceptsMonoOrStereoWithMatchingInputOnly)
{
    BrasswickZRXAudioProcessor processor;

    // Accepted layouts are mono→mono, stereo→stereo and the two-channel discrete set on both
    // sides. Mismatched sides, disabled buses, and three- or four-channel sets are rejected.
    const std::tuple<Set, Set, bool> cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::discreteChannels (2), Set::discreteChannels (2), true },
    };

    for (const auto& [input, output, accepted] : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (input, output)), accepted)
            << input.getDescription() << " -> " << output.getDescription();
}

// A fresh instance starts on slot A with both slots clean, without baselines and with empty stored
// blobs.
TEST (ProcessorIdentity, FreshInstanceStartsCleanOnSlotA)
{
    BrasswickZRXAudioProcessor processor;

    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_TRUE (processor.uiShortcutsEnabled.load());
    EXPECT_FALSE (processor.stateInitialised);
    EXPECT_EQ (processor.trafoAmount.load(), 100.0f);
    EXPECT_FALSE (processor.v3Enabled.load());
    EXPECT_EQ (processor.v3Amount.load(), 1.0f);
    EXPECT_TRUE (processor.tanh27Enabled.load());

    for (int slot = 0; slot < 2; ++slot)
    {
        EXPECT_EQ (processor.slotPresetName[(size_t) slot], "Factory/Default");
        EXPECT_FALSE (processor.slotDirty[(size_t) slot].load());
        EXPECT_FALSE (processor.slotHasBaseline[(size_t) slot].load());
    }

    EXPECT_EQ (processor.slotStateA.getSize(), 0u);
    EXPECT_EQ (processor.slotStateB.getSize(), 0u);

    // Every raw parameter pointer is bound. trackedParams and trackedParamIds line up index by
    // index, from inputGain to tonePost.
    for (auto* raw : processor.rawParamValues)
        EXPECT_NE (raw, nullptr);

    for (size_t i = 0; i < processor.trackedParams.size(); ++i)
    {
        ASSERT_NE (processor.trackedParams[i], nullptr);
        EXPECT_EQ (processor.trackedParams[i]->getParameterID(), processor.trackedParamIds[i]);
    }

    EXPECT_EQ (processor.trackedParamIds.front(), "inputGain");
    EXPECT_EQ (processor.trackedParamIds.back(), "tonePost");
}

// Ten requests made before the loop runs produce one message. A request made after delivery
// produces a new one, so merging starts afresh once a message has landed.
TEST (UpdateHandshake, ManyRequestsGiveOneChangeMessage)
{
    BrasswickZRXAudioProcessor processor;
    ChangeCounter counter;
    processor.addChangeListener (&counter);

    for (int i = 0; i < 10; ++i)
        processor.requestUIUpdate();

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return counter.count > 0; }));
    runMessageLoopFor (50);
    EXPECT_EQ (counter.count, 1);

    processor.requestUIUpdate();
    runMessageLoopFor (50);
    EXPECT_EQ (counter.count, 2);

    processor.removeChangeListener (&counter);
}

// 400 requests from four threads, all made before the loop runs, still produce a single message.
TEST (UpdateHandshake, RequestsFromOtherThreadsAreCoalescedToo)
{
    BrasswickZRXAudioProcessor processor;
    ChangeCounter counter;
    processor.addChangeListener (&counter);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
                              {
            for (int i = 0; i < 100; ++i)
                processor.requestUIUpdate(); });
    for (auto& thread : threads)
        thread.join();

    runMessageLoopFor (100);
    EXPECT_EQ (counter.count, 1);
    processor.removeChangeListener (&counter);
}

// releaseResources drops a queued message, but it does not block later requests.
TEST (UpdateHandshake, ReleaseResourcesCancelsAPendingMessage)
{
    BrasswickZRXAudioProcessor processor;
    ChangeCounter counter;
    processor.addChangeListener (&counter);

    processor.requestUIUpdate();
    processor.releaseResources();
    runMessageLoopFor (50);
    EXPECT_EQ (counter.count, 0);

    processor.requestUIUpdate();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return counter.count == 1; }));

    processor.removeChangeListener (&counter);
}

// The processor is destroyed before the loop runs, so its queued message must never reach the
// listener.
TEST (UpdateHandshake, DestroyedProcessorDeliversNothing)
{
    ChangeCounter counter;

    {
        BrasswickZRXAudioProcessor processor;
        processor.addChangeListener (&counter);
        processor.requestUIUpdate();
    }

    runMessageLoopFor (50);
    EXPECT_EQ (counter.count, 0);
}
