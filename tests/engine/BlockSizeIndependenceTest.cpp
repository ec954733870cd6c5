#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;

juce::AudioBuffer<float> renderInBlocks (int blockSize, float tape)
{
    BrasswickZRXAudioProcessor processor;
    setParameter (processor, ParameterIds::toneTilt, 70.0f);
    setParameter (processor, ParameterIds::tubeMix, 60.0f);
    setParameter (processor, ParameterIds::tapeMix, tape);
    setParameter (processor, ParameterIds::outLowCutFreq, 60.0f);
    setParameter (processor, ParameterIds::outHighCutFreq, 9000.0f);
    setParameter (processor, ParameterIds::inputGain, 6.0f);
    setParameter (processor, ParameterIds::clipMode, 2.0f);
    setParameter (processor, ParameterIds::globalMix, 80.0f);
    processor.v3Enabled = true;
    processor.v3Amount = 3.0f;
    processor.setDriftSeed (11);
    prepareProcessor (processor, sampleRate, 4096);

    juce::Random random (5);
    auto buffer = makeSine (2, 48000, 180.0, 0.5f, sampleRate);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.addSample (1, i, 0.2f * (random.nextFloat() - 0.5f));

    processInBlocks (processor, buffer, blockSize);
    return buffer;
}
} // namespace

TEST (BlockSizeIndependence, SameOutputWhateverTheBlockSize)
{
    for (auto tape : { 0.0f, 70.0f })
    {
        const auto reference = renderInBlocks (512, tape);

        for (auto blockSize : { 37, 64, 4096 })
        {
            const auto output = renderInBlocks (blockSize, tape);
            float largestDifference = 0.0f;
            double differenceEnergy = 0.0, signalEnergy = 0.0;

            for (int channel = 0; channel < 2; ++channel)
            {
                for (int i = 0; i < reference.getNumSamples(); ++i)
                {
                    const auto difference = output.getSample (channel, i) - reference.getSample (channel, i);
                    largestDifference = std::max (largestDifference, std::abs (difference));
                    differenceEnergy += (double) difference * difference;
                    signalEnergy += (double) reference.getSample (channel, i) * reference.getSample (channel, i);
                }
            }

            // The tape's drift takes one random step per block; everything else is
            // exact. The drift's effect is tiny, though the tape's soft knee can
            // turn a rounding difference into a sample-sized step now and then.
            if (tape <= 0.0f)
            {
                EXPECT_EQ (largestDifference, 0.0f) << "blocks of " << blockSize;
            }
            else
            {
                EXPECT_LT (largestDifference, 5.0e-3f) << "blocks of " << blockSize;
                EXPECT_LT (10.0 * std::log10 (differenceEnergy / signalEnergy), -60.0) << "blocks of " << blockSize;
            }
        }
    }
}
