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

TEST (VST3BlockPieces, ABlockLongerThanPreparedMapsInPiecesThatFit)
{
    using namespace Steinberg;
    constexpr int prepared = 512;

    BrasswickZRXAudioProcessor processor;
    juce::ClientBufferMapper mapper;
    mapper.updateFromProcessor (processor);
    mapper.setInputBusHostActive (0, true);
    mapper.setOutputBusHostActive (0, true);
    mapper.prepare (prepared);

    for (const auto numSamples : { 513, 2048, 4099 })
    {
        SCOPED_TRACE (numSamples);
        juce::AudioBuffer<float> input (2, numSamples), output (2, numSamples);
        output.clear();

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                input.setSample (channel, i, (float) (i + 1) * (channel == 0 ? 1.0f : -1.0f));

        Vst::AudioBusBuffers inputBus, outputBus;
        inputBus.numChannels = outputBus.numChannels = 2;
        inputBus.channelBuffers32 = const_cast<float**> (input.getArrayOfWritePointers());
        outputBus.channelBuffers32 = const_cast<float**> (output.getArrayOfWritePointers());

        Vst::ProcessData data;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;

        ASSERT_EQ (mapper.getMaxBlockSize(), prepared);

        for (int offset = 0; offset < numSamples; offset += prepared)
        {
            const auto pieceSize = std::min (prepared, numSamples - offset);
            juce::ClientRemappedBuffer<float> piece { mapper, data, offset, pieceSize };
            ASSERT_EQ (piece.buffer.getNumSamples(), pieceSize);
            ASSERT_EQ (piece.buffer.getSample (0, 0), input.getSample (0, offset));
            piece.buffer.applyGain (2.0f);
        }

        // Every piece came in from its own offset and went back out to it.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_EQ (output.getSample (channel, i), 2.0f * input.getSample (channel, i)) << channel << ", " << i;
    }
}
