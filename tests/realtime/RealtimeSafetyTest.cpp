#include "editor/BrasswickZRXAudioProcessorEditor.h"
#include "engine/ProcessorTestSupport.h"

#include <gtest/gtest.h>
#include <sanitizer/rtsan_interface.h>

namespace
{
// The host's audio callback: everything processBlock reaches runs in the
// sanitizer's realtime context.
void processOnAudioThread (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) [[clang::nonblocking]]
{
    processor.processBlock (buffer, midi);
}

// The wrapper applies host automation on the audio thread before the block: the
// parameter's new value, then its listeners. The framework calls them under its
// own locks (the parameter's listener lock and the parameter store's); the watch
// pauses for the framework and AutomationWatch resumes it for the processor's
// listener.
void automateAndProcess (juce::AudioProcessor& processor,
                         juce::AudioProcessorParameter& parameter,
                         float normalisedValue,
                         juce::AudioBuffer<float>& buffer,
                         juce::MidiBuffer& midi) [[clang::nonblocking]]
{
    parameter.setValue (normalisedValue);
    __rtsan_disable();
    parameter.sendValueChangedMessageToListeners (normalisedValue);
    __rtsan_enable();
    processor.processBlock (buffer, midi);
}

// Puts the plug-in's own parameter listeners (the processor's, and an open
// editor's) between two of the watch's on each parameter they follow: the first
// resumes the watch, the second pauses it again. The parameter store calls a
// parameter's listeners in the order they were added.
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

// Host automation with the window open reaches the editor's listener on the audio
// thread as well.
class RealtimeSafety : public ::testing::TestWithParam<bool>
{
};

TEST_P (RealtimeSafety, ProcessBlockAndHostAutomationNeitherAllocateNorBlock)
{
    const auto withEditor = GetParam();

    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        BrasswickZRXAudioProcessor processor;
        std::unique_ptr<BrasswickZRXAudioProcessorEditor> editor;

        if (withEditor)
            editor = std::make_unique<BrasswickZRXAudioProcessorEditor> (processor);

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
        auto blockIndex = 0;
        auto becameDirty = false;
        AutomationWatch watch (processor, editor.get());
        auto trackedChanges = 0;
        auto bypassChanges = 0;

        for (const auto& setting : settingsToVisit)
        {
            auto* parameter = processor.parameters.getParameter (setting.id);
            ASSERT_NE (parameter, nullptr);
            const auto normalised = parameter->convertTo0to1 (setting.value);
            const auto changes = ! juce::exactlyEqual (parameter->getValue(), normalised);
            const auto isBypass = juce::String (setting.id) == "bypassOn";
            trackedChanges += changes && ! isBypass ? 1 : 0;
            bypassChanges += changes && isBypass && withEditor ? 1 : 0;

            for (const auto blockSize : { 512, 1, 37, 256 })
            {
                buffer.setSize (2, blockSize, false, false, true);
                fillWithTones (buffer, blockIndex++);

                if (blockSize == 512)
                    automateAndProcess (processor, *parameter, normalised, buffer, midi);
                else
                    processOnAudioThread (processor, buffer, midi);
            }

            becameDirty = becameDirty || processor.slotDirty[0];
        }

        EXPECT_TRUE (becameDirty);
        EXPECT_EQ (watch.watchedTrackedChanges(), trackedChanges);
        EXPECT_EQ (watch.watchedBypassChanges(), bypassChanges);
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
    processOnAudioThread (processor, buffer, midi);
}
