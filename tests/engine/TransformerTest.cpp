#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int settle = 24000;
constexpr int span = 48000; // one second: whole periods of every integer frequency

// At this level the shaper's cubic term, 8u^2/27 relative, stays below 1e-6.
constexpr float smallSignal = 1.0e-3f;

// The transformer's small-signal gain: the input trim, the drive levelled by its
// inverse square root (so sqrt(drive) remains), and the 90 Hz bump.
double expectedTransformerGain (float amountPercent, double frequency)
{
    const auto drive = std::clamp (amountPercent / 100.0f, 0.5f, 1.5f) * 1.85f;
    const auto bump = juce::dsp::IIR::Coefficients<double>::makePeakFilter (rate, 90.0, 0.5, std::pow (10.0, 0.075));
    return 0.96605098 * std::sqrt ((double) drive) * bump->getMagnitudeForFrequency (frequency, rate) * safetyFilterGain (frequency, rate);
}

juce::AudioBuffer<float> runSine (float amountPercent, bool trafoOn, double frequency, float amplitude)
{
    BrasswickZRXAudioProcessor processor;
    setNeutralChain (processor);
    setParameter (processor, ParameterIds::trafoOn, trafoOn ? 1.0f : 0.0f);
    processor.trafoAmount = amountPercent;
    prepareProcessor (processor, rate);

    auto buffer = makeSine (1, settle + span, frequency, amplitude, rate);
    processInBlocks (processor, buffer, 512);
    return buffer;
}

double measuredGain (const juce::AudioBuffer<float>& output, double frequency, float amplitude)
{
    return measureAmplitude (output, 0, frequency, rate, settle, span) / amplitude;
}
} // namespace

TEST (Transformer, SmallSignalGainFollowsTheDriveAndTheBump)
{
    // Rounding in the filters and the shaper stays well below 2e-5 relative; a
    // wrong bump frequency, Q or gain, or a wrong drive law, moves these gains by
    // far more than the tolerance.
    constexpr double tolerance = 2.0e-5;

    for (const auto amount : { 50.0f, 100.0f, 150.0f })
    {
        for (const auto frequency : { 30.0, 60.0, 90.0, 150.0, 400.0, 3000.0 })
        {
            SCOPED_TRACE (juce::String (amount) + " % at " + juce::String (frequency) + " Hz");
            const auto output = runSine (amount, true, frequency, smallSignal);
            EXPECT_NEAR (measuredGain (output, frequency, smallSignal) / expectedTransformerGain (amount, frequency), 1.0, tolerance);
        }
    }
}

TEST (Transformer, SwitchedOffLeavesOnlyTheSafetyFilters)
{
    for (const auto frequency : { 20.0, 90.0, 1000.0 })
    {
        const auto output = runSine (100.0f, false, frequency, 0.5f);
        EXPECT_NEAR (measuredGain (output, frequency, 0.5f) / safetyFilterGain (frequency, rate), 1.0, 2.0e-5) << frequency << " Hz";
    }
}

TEST (Transformer, SaturatesLoudSignals)
{
    // Full drive clips the shaper: the fundamental grows far less than the input.
    const auto quiet = measuredGain (runSine (150.0f, true, 200.0, 0.01f), 200.0, 0.01f);
    const auto loud = measuredGain (runSine (150.0f, true, 200.0, 4.0f), 200.0, 4.0f);
    EXPECT_LT (loud, 0.25 * quiet);
}

TEST (Transformer, AmountIsHeldBetweenFiftyAndOneHundredFiftyPercent)
{
    struct Case
    {
        float amount;
        float equivalent;
    };

    for (const auto c : { Case { 200.0f, 150.0f }, Case { 10.0f, 50.0f } })
    {
        const auto output = runSine (c.amount, true, 100.0, 0.8f);
        const auto expected = runSine (c.equivalent, true, 100.0, 0.8f);

        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (0, i), expected.getSample (0, i)) << c.amount << " %, sample " << i;
    }
}
