#include "editor/BrasswickZRXAudioProcessorEditor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <sanitizer/rtsan_interface.h>

#include <atomic>
#include <span>
#include <thread>

namespace
{
// Set on the test's audio thread, the only one where AutomationWatch acts.
thread_local bool onAudioThread = false;

// The last value a host queued for one parameter in one process call.
struct QueuedChange
{
    juce::AudioProcessorParameter* parameter;
    float value;
};

// The processor's callback lock belongs to the framework's wrapper, which holds
// it around processBlock; taking and releasing it is not the plug-in's doing.
class WrapperCallbackLock
{
public:
    explicit WrapperCallbackLock (const juce::CriticalSection& lockToHold)
        : lock (lockToHold)
    {
        const __rtsan::ScopedDisabler frameworkCode;
        lock.enter();
    }

    ~WrapperCallbackLock()
    {
        const __rtsan::ScopedDisabler frameworkCode;
        lock.exit();
    }

    WrapperCallbackLock (const WrapperCallbackLock&) = delete;
    WrapperCallbackLock& operator= (const WrapperCallbackLock&) = delete;

private:
    const juce::CriticalSection& lock;
};

// One process call of the framework's VST3 wrapper on the host's audio thread.
// Each queued value that differs from the parameter's own goes in as the wrapper
// sends it, through setValueNotifyingHost: the new value, then the parameter's
// listeners. Then processBlock, or processBlockBypassed while the host bypasses
// the plug-in, runs under the callback lock. The whole call is the
// sanitizer's realtime context; it pauses for the framework's listener dispatch
// (its locks, and the message a parameter attachment posts to the editor), and
// AutomationWatch resumes it for the plug-in's own listeners inside.
void hostProcessCall (juce::AudioProcessor& processor,
                      std::span<const QueuedChange> changes,
                      juce::AudioBuffer<float>& buffer,
                      juce::MidiBuffer& midi,
                      bool hostBypassed = false) [[clang::nonblocking]]
{
    for (const auto& change : changes)
    {
        if (juce::approximatelyEqual (change.parameter->getValue(), change.value))
            continue;

        change.parameter->setValue (change.value);
        const __rtsan::ScopedDisabler frameworkCode;
        change.parameter->sendValueChangedMessageToListeners (change.value);
    }

    const WrapperCallbackLock lock (processor.getCallbackLock());

    if (hostBypassed)
        processor.processBlockBypassed (buffer, midi);
    else
        processor.processBlock (buffer, midi);
}

// Runs the host's side on an audio thread of its own while this thread, the
// message thread, runs the message loop: the editor's timers, its window and the
// updates posted from the audio thread are served meanwhile, as in a host.
void runOnAudioThread (const std::function<void()>& audioCallbacks)
{
    std::atomic<bool> done { false };
    std::thread audioThread ([&]
                             {
                                 onAudioThread = true;
                                 audioCallbacks();
                                 done = true; });

    const auto finished = runMessageLoopUntil ([&]
                                               { return done.load(); },
                                               60000);
    audioThread.join();
    EXPECT_TRUE (finished);
}

// Between callbacks a host's audio thread waits for the device.
void waitForTheNextCallback()
{
    std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

// Puts the plug-in's own parameter listeners (the processor's, and an open
// editor's) between two of the watch's on each parameter they follow: the first
// resumes the sanitizer, the second pauses it again. The parameter store calls a
// parameter's listeners in the order they were added. Only calls on the audio
// thread switch or count.
class AutomationWatch
{
public:
    using Listener = juce::AudioProcessorValueTreeState::Listener;

    AutomationWatch (BrasswickZRXAudioProcessor& p, Listener* editorListener)
        : processor (p)
    {
        // The processor listens through a private base; a C-style cast reaches it.
        auto* processorListener = (Listener*) &processor;

        for (const auto& id : processor.trackedParamIds)
            surround (id, { processorListener, editorListener }, trackedCloser);

        if (editorListener != nullptr)
            surround ("bypassOn", { editorListener }, bypassCloser);
    }

    ~AutomationWatch()
    {
        for (const auto& id : watchedIds)
        {
            processor.parameters.removeParameterListener (id, &opener);
            processor.parameters.removeParameterListener (id, &trackedCloser);
            processor.parameters.removeParameterListener (id, &bypassCloser);
        }
    }

    int watchedTrackedChanges() const { return trackedCloser.calls; }
    int watchedBypassChanges() const { return bypassCloser.calls; }

private:
    struct Switch final : Listener
    {
        explicit Switch (bool resumesWatch)
            : resumes (resumesWatch)
        {
        }

        void parameterChanged (const juce::String&, float) override
        {
            if (! onAudioThread)
                return;

            if (resumes)
            {
                __rtsan_enable();
            }
            else
            {
                __rtsan_disable();
                ++calls;
            }
        }

        const bool resumes;
        int calls = 0;
    };

    void surround (const juce::String& id, std::initializer_list<Listener*> listeners, Switch& closer)
    {
        for (auto* listener : listeners)
            if (listener != nullptr)
                processor.parameters.removeParameterListener (id, listener);

        processor.parameters.addParameterListener (id, &opener);

        for (auto* listener : listeners)
            if (listener != nullptr)
                processor.parameters.addParameterListener (id, listener);

        processor.parameters.addParameterListener (id, &closer);
        watchedIds.add (id);
    }

    BrasswickZRXAudioProcessor& processor;
    Switch opener { true }, trackedCloser { false }, bypassCloser { false };
    juce::StringArray watchedIds;
};

void fillWithTones (juce::AudioBuffer<float>& buffer, int blockIndex)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, 0.9f * std::sin (0.031f * (float) (blockIndex * buffer.getNumSamples() + i) + (float) channel));
}

struct Setting
{
    const char* id;
    float value;
};

// Settings changed between blocks, as automation would change them.
const Setting settingsToVisit[] = {
    { "tubeMix", 100.0f },
    { "tapeMix", 100.0f },
    { "toneTilt", 10.0f },
    { "outLowCutFreq", 300.0f },
    { "outHighCutFreq", 3000.0f },
    { "clipMode", 2.0f },
    { "tonePost", 1.0f },
    { "inputGain", 18.0f },
    { "globalMix", 40.0f },
    { "trafoOn", 0.0f },
    { "bypassOn", 1.0f },
    { "bypassOn", 0.0f },
    { "clipMode", 0.0f },
    { "tonePost", 0.0f },
    { "globalMix", 0.0f },
    { "globalMix", 100.0f },
};
} // namespace

// Host automation with the window open reaches the editor's listener and its
// parameter attachments on the audio thread as well.
class RealtimeSafety : public ::testing::TestWithParam<bool>
{
};

TEST_P (RealtimeSafety, ProcessCallsWithHostAutomationNeitherAllocateNorBlock)
{
    const auto withEditor = GetParam();

    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        BrasswickZRXAudioProcessor processor;
        std::unique_ptr<BrasswickZRXAudioProcessorEditor> editor;

        if (withEditor)
        {
            editor = std::make_unique<BrasswickZRXAudioProcessorEditor> (processor);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        processor.v3Enabled = true;
        processor.prepareToPlay (sampleRate, 512);

        // A baseline makes every tracked move re-test the slot, and the moves flip
        // its dirty flag, which asks for an editor update.
        processor.captureSlotBaseline (0);

        // The parameter store's listener lists size themselves on their first call.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getValue());

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        AutomationWatch watch (processor, editor.get());
        auto becameDirty = false;
        auto trackedChanges = 0;
        auto bypassChanges = 0;

        runOnAudioThread ([&]
                          {
                              auto blockIndex = 0;

                              for (const auto& setting : settingsToVisit)
                              {
                                  auto* parameter = processor.parameters.getParameter (setting.id);
                                  const QueuedChange change { parameter, parameter->convertTo0to1 (setting.value) };
                                  const auto changes = ! juce::approximatelyEqual (parameter->getValue(), change.value);
                                  const auto isBypass = juce::String (setting.id) == "bypassOn";
                                  trackedChanges += changes && ! isBypass ? 1 : 0;
                                  bypassChanges += changes && isBypass && withEditor ? 1 : 0;

                                  for (const auto blockSize : { 512, 1, 37, 256 })
                                  {
                                      buffer.setSize (2, blockSize, false, false, true);
                                      fillWithTones (buffer, blockIndex++);
                                      const auto queued = blockSize == 512 ? std::span (&change, 1) : std::span<const QueuedChange>();
                                      hostProcessCall (processor, queued, buffer, midi);
                                      waitForTheNextCallback();
                                  }

                                  becameDirty = becameDirty || processor.slotDirty[0];
                              } });

        EXPECT_TRUE (becameDirty);
        EXPECT_EQ (watch.watchedTrackedChanges(), trackedChanges);
        EXPECT_EQ (watch.watchedBypassChanges(), bypassChanges);

        // The knobs followed through the messages their attachments posted.
        if (editor != nullptr)
            EXPECT_TRUE (runMessageLoopUntil ([&]
                                              { return juce::exactlyEqual (editor->toneTiltKnob.getValue(), 10.0) && juce::exactlyEqual (editor->inputGainKnob.getValue(), 18.0); }));

        processor.releaseResources();
    }
}

INSTANTIATE_TEST_SUITE_P (WindowClosedAndOpen, RealtimeSafety, ::testing::Bool());

TEST (RealtimeSafetyChannels, LongBlocksAndExtraChannels)
{
    BrasswickZRXAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (3, 1024);
    juce::MidiBuffer midi;
    fillWithTones (buffer, 0);
    runOnAudioThread ([&]
                      { hostProcessCall (processor, {}, buffer, midi); });
}

// The host's bypass fades the chain out and back in while the tone glides, its
// designs following the glide within each long block.
TEST (RealtimeSafetyChannels, HostBypassWhileTheToneGlides)
{
    BrasswickZRXAudioProcessor processor;
    processor.prepareToPlay (48000.0, 2048);

    auto* tone = processor.parameters.getParameter ("toneTilt");
    juce::AudioBuffer<float> buffer (2, 2048);
    juce::MidiBuffer midi;

    runOnAudioThread ([&]
                      {
                          for (int block = 0; block < 12; ++block)
                          {
                              const QueuedChange change { tone, block % 4 == 0 ? 0.1f * (float) (block / 4) : tone->getValue() };
                              fillWithTones (buffer, block);
                              hostProcessCall (processor, std::span (&change, 1), buffer, midi, block % 6 < 3);
                              waitForTheNextCallback();
                          } });
}
