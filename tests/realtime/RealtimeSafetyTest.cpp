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
// parameter's new value, then its listeners, called under the parameter's own
// listener lock. That lock is the framework's; the watch is paused for it and
// resumed by ListenerWindow for the listeners themselves.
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

// Watches the listeners of an automated change. The parameter calls its listeners
// from the last added to the first, so this one runs before the parameter store's,
// which calls the processor's dirty tracking; processor listeners come after all
// parameter listeners, still inside the lock.
class ListenerWindow final : private juce::AudioProcessorParameter::Listener
    , private juce::AudioProcessorListener
{
public:
    explicit ListenerWindow (BrasswickZRXAudioProcessor& p)
        : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);

        processor.addListener (this);
    }

    ~ListenerWindow() override
    {
        processor.removeListener (this);

        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    int opened = 0;
    int closed = 0;

private:
    void parameterValueChanged (int, float) override
    {
        ++opened;
        __rtsan_enable();
    }

    void parameterGestureChanged (int, bool) override {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        __rtsan_disable();
        ++closed;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    BrasswickZRXAudioProcessor& processor;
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
        ListenerWindow window (processor);

        for (const auto& setting : settingsToVisit)
        {
            auto* parameter = processor.parameters.getParameter (setting.id);
            ASSERT_NE (parameter, nullptr);
            const auto normalised = parameter->convertTo0to1 (setting.value);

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
        EXPECT_EQ (window.opened, (int) std::size (settingsToVisit));
        EXPECT_EQ (window.closed, window.opened);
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
