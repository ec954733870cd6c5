/*
 * Implements the test helpers declared in ProcessorTestSupport.h. They prepare a processor in the
 * order a host does, set parameters by plain value and feed a buffer through processBlock in
 * blocks. They also make and measure sine tones, find the largest sample step and compute the gain
 * of the fixed safety filters.
 */
#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

void prepareProcessor (BrasswickZRXAudioProcessor& processor, double sampleRate, int blockSize)
{
    // Rate and block size are set first, so getSampleRate and getBlockSize already agree during
    // prepareToPlay.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void setParameter (BrasswickZRXAudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    // convertTo0to1 maps the plain value through the parameter's range. On a linear 0–100 range,
    // 30 becomes 0.3. setValueNotifyingHost then updates the stored value and notifies listeners.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void processInBlocks (BrasswickZRXAudioProcessor& processor,
                      juce::AudioBuffer<float>& buffer,
                      int blockSize,
                      const std::function<void (int)>& beforeBlock)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        if (beforeBlock)
            beforeBlock (start);

        // The last block takes whatever is left. 100000 samples in 32768-sample blocks gives
        // 32768, 32768, 32768 and 1696.
        const auto length = std::min (blockSize, buffer.getNumSamples() - start);
        // The block shares the buffer's channel pointers from start onward instead of copying
        // them, so processing writes straight into the caller's buffer.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}

juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequency, float amplitude, double sampleRate)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // Phase is counted from sample 0, and every channel gets the same value.
        const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, value);
    }

    return buffer;
}

double measureAmplitude (const juce::AudioBuffer<float>& buffer, int channel, double frequency, double sampleRate, int start, int length)
{
    double sine = 0.0, cosine = 0.0;

    for (int i = start; i < start + length; ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * frequency * i / sampleRate;
        sine += buffer.getSample (channel, i) * std::sin (phase);
        cosine += buffer.getSample (channel, i) * std::cos (phase);
    }

    // For a sine of amplitude A over whole periods, the sine projection sums to A·N/2 and the
    // cosine projection to 0. So 2·sqrt(S² + C²)/N returns A.
    return 2.0 * std::sqrt (sine * sine + cosine * cosine) / length;
}

float largestStep (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    float largest = 0.0f;

    // Starting at no less than 1 keeps i − 1 inside the buffer.
    for (int i = std::max (start, 1); i < end; ++i)
        largest = std::max (largest, std::abs (buffer.getSample (channel, i) - buffer.getSample (channel, i - 1)));

    return largest;
}

void setNeutralChain (BrasswickZRXAudioProcessor& processor)
{
    setParameter (processor, ParameterIds::trafoOn, 0.0f);
    setParameter (processor, ParameterIds::clipMode, 0.0f);
    setParameter (processor, ParameterIds::toneTilt, 50.0f);
}

double safetyFilterGain (double frequency, double sampleRate)
{
    // The low-pass cutoff is 20 kHz unless 0.49 × rate is lower. At 48 kHz, 0.49 × rate is 23520,
    // so the cutoff is 20000. At 32 kHz the cutoff is 15680. The gain is the product of both
    // filters' magnitudes.
    const auto lowPass = juce::dsp::IIR::Coefficients<float>::makeLowPass (sampleRate, std::min (0.49f * (float) sampleRate, 20000.0f), 0.707f);
    const auto highPass = juce::dsp::IIR::Coefficients<double>::makeHighPass (sampleRate, 10.0, 0.707);
    return lowPass->getMagnitudeForFrequency (frequency, sampleRate) * highPass->getMagnitudeForFrequency (frequency, sampleRate);
}
