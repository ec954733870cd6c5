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

// Puts the processor's parameter listener between two of its own on each tracked
// parameter: the first resumes the watch, the second pauses it again. The parameter
// store calls a parameter's listeners in the order they were added.
class AutomationWatch
{
public:
    explicit AutomationWatch (BrasswickZRXAudioProcessor& p)
        : processor (p)
    {
        for (const auto& id : processor.trackedParamIds)
        {
            processor.parameters.removeParameterListener (id, processorListener());
            processor.parameters.addParameterListener (id, &opener);
            processor.parameters.addParameterListener (id, processorListener());
            processor.parameters.addParameterListener (id, &closer);
        }
    }

    ~AutomationWatch()
    {
        for (const auto& id : processor.trackedParamIds)
        {
            processor.parameters.removeParameterListener (id, &opener);
            processor.parameters.removeParameterListener (id, &closer);
        }
    }

    int watchedChanges() const { return closer.calls; }

private:
    struct Switch final : juce::AudioProcessorValueTreeState::Listener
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

    // The processor listens through a private base; a C-style cast reaches it.
    juce::AudioProcessorValueTreeState::Listener* processorListener()
    {
        return (juce::AudioProcessorValueTreeState::Listener*) &processor;
    }

    BrasswickZRXAudioProcessor& processor;
    Switch opener { true }, closer { false };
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

TEST (RealtimeSafety, ProcessBlockAndHostAutomationNeitherAllocateNorBlock)
{
    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        BrasswickZRXAudioProcessor processor;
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
        AutomationWatch watch (processor);
        auto trackedChanges = 0;

        for (const auto& setting : settingsToVisit)
        {
            auto* parameter = processor.parameters.getParameter (setting.id);
            ASSERT_NE (parameter, nullptr);
            const auto normalised = parameter->convertTo0to1 (setting.value);
            const auto changes = ! juce::exactlyEqual (parameter->getValue(), normalised);
            trackedChanges += changes && juce::String (setting.id) != "bypassOn" ? 1 : 0;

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
        EXPECT_EQ (watch.watchedChanges(), trackedChanges);
        processor.releaseResources();
    }
}

TEST (RealtimeSafety, LongBlocksAndExtraChannels)
{
    BrasswickZRXAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (3, 1024);
    juce::MidiBuffer midi;
    fillWithTones (buffer, 0);
    processOnAudioThread (processor, buffer, midi);
}
