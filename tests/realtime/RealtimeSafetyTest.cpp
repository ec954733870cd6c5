#include "engine/ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The host's audio callback: everything processBlock reaches runs in the
// sanitizer's realtime context.
void processOnAudioThread (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) [[clang::nonblocking]]
{
    processor.processBlock (buffer, midi);
}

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

TEST (RealtimeSafety, ProcessBlockNeitherAllocatesNorBlocks)
{
    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        BrasswickZRXAudioProcessor processor;
        processor.v3Enabled = true;
        processor.prepareToPlay (sampleRate, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        auto blockIndex = 0;

        for (const auto& setting : settingsToVisit)
        {
            setParameter (processor, setting.id, setting.value);

            for (const auto blockSize : { 512, 1, 37, 256 })
            {
                buffer.setSize (2, blockSize, false, false, true);
                fillWithTones (buffer, blockIndex++);
                processOnAudioThread (processor, buffer, midi);
            }
        }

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
