#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
void fillWithSines (juce::AudioBuffer<float>& buffer, int startSample)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, 0.25f * std::sin (0.05f * (float) (startSample + i) * (float) (channel + 1)));
}
} // namespace

TEST (HostedZRXAudio, ProcessesStereoBlocksToFiniteOutput)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);

    auto& instance = *plugin.instance;
    instance.setPlayConfigDetails (2, 2, 48000.0, 512);
    instance.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    auto sawSignal = false;

    for (int block = 0; block < 20; ++block)
    {
        fillWithSines (buffer, block * 512);
        instance.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
            {
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
                sawSignal = sawSignal || std::abs (buffer.getSample (channel, i)) > 0.01f;
            }
    }

    EXPECT_TRUE (sawSignal);
    instance.releaseResources();
}
