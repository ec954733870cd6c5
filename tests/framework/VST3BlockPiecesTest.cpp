// The framework's VST3 wrapper copies each host block into scratch buffers sized
// for the prepared maximum, and runs a longer block in pieces that fit them
// (tools/juce-patches/02-vst3-long-blocks.patch). The sanitizer builds cannot host
// the bundle, so this drives the wrapper's buffer mapper piece by piece, as the
// wrapper does, where they see any read or write past those buffers.

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_VST3Common.h>

#include "engine/BrasswickZRXAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace Steinberg;
constexpr int prepared = 512;

// The wrapper's mapper for the plug-in's stereo buses, prepared for 512 samples.
struct PreparedMapper
{
    PreparedMapper()
    {
        mapper.updateFromProcessor (processor);
        mapper.setInputBusHostActive (0, true);
        mapper.setOutputBusHostActive (0, true);
        mapper.prepare (prepared);
    }

    BrasswickZRXAudioProcessor processor;
    juce::ClientBufferMapper mapper;
};

// A host's block with a stereo input bus and an output bus of the given width.
struct HostBlock
{
    HostBlock (int numSamples, int outputChannels)
        : input (2, numSamples)
        , output (outputChannels, numSamples)
    {
        inputBus.numChannels = 2;
        outputBus.numChannels = outputChannels;
        inputBus.channelBuffers32 = const_cast<float**> (input.getArrayOfWritePointers());
        outputBus.channelBuffers32 = const_cast<float**> (output.getArrayOfWritePointers());

        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
    }

    // Maps the block in pieces that fit the prepared size, as the wrapper runs it;
    // each piece goes back out when its mapping ends.
    void mapInPieces (juce::ClientBufferMapper& mapper, const std::function<void (juce::AudioBuffer<float>&, int offset)>& process)
    {
        for (int offset = 0; offset < data.numSamples; offset += prepared)
        {
            const auto pieceSize = std::min (prepared, data.numSamples - offset);
            juce::ClientRemappedBuffer<float> piece { mapper, data, offset, pieceSize };
            ASSERT_EQ (piece.buffer.getNumSamples(), pieceSize);
            process (piece.buffer, offset);
        }
    }

    juce::AudioBuffer<float> input, output;
    Vst::AudioBusBuffers inputBus, outputBus;
    Vst::ProcessData data;
};
} // namespace

TEST (VST3BlockPieces, ABlockLongerThanPreparedMapsInPiecesThatFit)
{
    PreparedMapper prepared512;
    ASSERT_EQ (prepared512.mapper.getMaxBlockSize(), prepared);

    for (const auto numSamples : { 513, 2048, 4099 })
    {
        SCOPED_TRACE (numSamples);
        HostBlock block (numSamples, 2);
        block.output.clear();

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                block.input.setSample (channel, i, (float) (i + 1) * (channel == 0 ? 1.0f : -1.0f));

        block.mapInPieces (prepared512.mapper, [&] (juce::AudioBuffer<float>& piece, int offset)
                           {
                               ASSERT_EQ (piece.getSample (0, 0), block.input.getSample (0, offset));
                               piece.applyGain (2.0f); });

        // Every piece came in from its own offset and went back out to it.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_EQ (block.output.getSample (channel, i), 2.0f * block.input.getSample (channel, i)) << channel << ", " << i;
    }
}

// A host output bus that the mapper does not expect (three channels for the
// stereo output) is silenced rather than written: each piece clears its own part,
// so none of the host's old samples is left after the first piece.
TEST (VST3BlockPieces, AnOutputLayoutTheMapperDoesNotExpectIsSilencedInEveryPiece)
{
    PreparedMapper prepared512;
    HostBlock block (3 * prepared + 100, 3);
    block.input.clear();

    for (int channel = 0; channel < 3; ++channel)
        juce::FloatVectorOperations::fill (block.output.getWritePointer (channel), 0.75f, block.output.getNumSamples());

    block.mapInPieces (prepared512.mapper, [] (juce::AudioBuffer<float>&, int) {});

    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < block.output.getNumSamples(); ++i)
            ASSERT_EQ (block.output.getSample (channel, i), 0.0f) << channel << ", " << i;
}
