#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int referenceBlockSize = 512;

struct Case
{
    float tilt;
    bool outputFilters;
    bool controlsChangeAfterPreparation = false;
    float tape = 0.0f;
};

void setControls (BrasswickZRXAudioProcessor& processor, float tilt, bool outputFilters, float tube)
{
    setParameter (processor, ParameterIds::toneTilt, tilt);
    setParameter (processor, ParameterIds::tubeMix, tube);
    setParameter (processor, ParameterIds::outLowCutFreq, outputFilters ? 60.0f : 0.0f);
    setParameter (processor, ParameterIds::outHighCutFreq, outputFilters ? 9000.0f : 20001.0f);
}

juce::AudioBuffer<float> render (const Case& c, int blockSize)
{
    BrasswickZRXAudioProcessor processor;
    setParameter (processor, ParameterIds::tapeMix, c.tape);
    setParameter (processor, ParameterIds::inputGain, 6.0f);
    setParameter (processor, ParameterIds::clipMode, 2.0f);
    setParameter (processor, ParameterIds::globalMix, 80.0f);
    processor.v3Enabled = true;
    processor.v3Amount = 3.0f;
    processor.setDriftSeed (11);

    if (c.controlsChangeAfterPreparation)
    {
        setControls (processor, 100.0f - c.tilt, ! c.outputFilters, 20.0f);
        prepareProcessor (processor, sampleRate, blockSize);
        setControls (processor, c.tilt, c.outputFilters, 60.0f);
    }
    else
    {
        setControls (processor, c.tilt, c.outputFilters, 60.0f);
        prepareProcessor (processor, sampleRate, blockSize);
    }

    juce::Random random (5);
    auto buffer = makeSine (2, 48000, 180.0, 0.5f, sampleRate);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.addSample (1, i, 0.2f * (random.nextFloat() - 0.5f));

    processInBlocks (processor, buffer, blockSize);
    return buffer;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start = 0)
{
    float largest = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = start; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

    return largest;
}
} // namespace

// With settled controls the host's block size changes the output by float rounding
// alone (measured: at most 1.5e-6, with blocks of one sample). Controls that move
// after preparation glide per block, and the designs come to rest within their
// redesign tolerances of the target, wherever the blocks put them (measured:
// 3.5e-4 from 0.25 s on). The tape's drift takes one random step per block
// (measured: 1.5e-4).
TEST (BlockSizeIndependence, OutputDependsOnTheBlockSizeOnlyByRounding)
{
    struct Row
    {
        Case c;
        int settledFrom;
        float bound;
    };

    std::vector<Row> rows;

    for (const auto tilt : { 0.0f, 30.0f, 49.0f, 70.0f, 100.0f })
        for (const auto outputFilters : { false, true })
            rows.push_back ({ { tilt, outputFilters }, 0, 2.0e-6f });

    rows.push_back ({ { 70.0f, true, true }, 12000, 5.0e-4f });
    rows.push_back ({ { 70.0f, true, false, 70.0f }, 0, 3.0e-4f });

    for (const auto& [c, settledFrom, bound] : rows)
    {
        const auto reference = render (c, referenceBlockSize);

        for (const auto blockSize : { 1, 37, 64, 4096 })
        {
            SCOPED_TRACE (juce::String ("tilt ") + juce::String (c.tilt) + (c.outputFilters ? ", output filters on" : ", output filters off") + (c.controlsChangeAfterPreparation ? ", controls changed after preparation" : "") + ", tape " + juce::String (c.tape) + ", blocks of " + juce::String (blockSize));
            EXPECT_LE (largestDifference (render (c, blockSize), reference, settledFrom), bound);
        }
    }
}

// A jump of Tone or TAPE glides over 90 ms, and the designs follow the glide within
// each block, so that a host's large blocks sound no rougher than small ones, also
// while the tone order cross-fades. Before, the designs moved once per block: a
// tone jump on a 100 Hz sine measured 0.018 in blocks of 32 and 0.211 in blocks of
// 512.
TEST (BlockSizeIndependence, AToneOrTapeJumpIsNoRougherInLargeBlocks)
{
    struct Jump
    {
        const char* parameterId;
        double frequency;
        bool duringToneOrderChange = false;
    };

    constexpr int jumpAt = 8192;
    constexpr int heard = 12000;

    const auto roughnessOfJump = [] (const Jump& jump, int blockSize)
    {
        BrasswickZRXAudioProcessor processor;
        processor.setDriftSeed (3);
        setParameter (processor, jump.parameterId, 0.0f);
        prepareProcessor (processor, sampleRate, blockSize);

        auto buffer = makeSine (2, jumpAt + heard, jump.frequency, juce::Decibels::decibelsToGain (-12.0f), sampleRate);
        processInBlocks (processor, buffer, blockSize, [&] (int start)
                         {
                             if (start == jumpAt)
                             {
                                 setParameter (processor, jump.parameterId, 100.0f);

                                 if (jump.duringToneOrderChange)
                                     setParameter (processor, ParameterIds::tonePost, 1.0f);
                             } });

        return TestSignals::roughness (buffer.getReadPointer (0, jumpAt), heard);
    };

    const Jump jumps[] = {
        { ParameterIds::toneTilt, 100.0 },
        { ParameterIds::toneTilt, 1000.0 },
        { ParameterIds::tapeMix, 100.0 },
        { ParameterIds::toneTilt, 100.0, true },
    };

    for (const auto& jump : jumps)
    {
        const auto inSmallBlocks = roughnessOfJump (jump, 32);

        for (const auto blockSize : { 512, 1024 })
        {
            SCOPED_TRACE (juce::String (jump.parameterId) + " 0 to 100 on " + juce::String (jump.frequency) + " Hz" + (jump.duringToneOrderChange ? " while the tone order changes" : "") + ", blocks of " + juce::String (blockSize));
            EXPECT_LE (roughnessOfJump (jump, blockSize), 1.05f * inSmallBlocks) << "blocks of 32: " << inSmallBlocks;
        }
    }
}
