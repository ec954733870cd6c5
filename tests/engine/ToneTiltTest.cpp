#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
constexpr int settle = 24000;
constexpr float amplitude = 0.05f;

using Coefficients = juce::dsp::IIR::Coefficients<float>;

// The tilt as its three filters are meant to sound: a bass shelf below the centre,
// a treble shelf with a presence peak above it, each in dB linear in the tilt.
double expectedToneGain (float tilt, double frequency, double rate)
{
    const auto lowDb = tilt < 50.0f ? (50.0f - tilt) * 24.0f / 50.0f : 0.0f;
    const auto highDb = tilt > 50.0f ? (tilt - 50.0f) * 12.0f / 50.0f : 0.0f;
    const auto presenceDb = tilt > 50.0f ? 7.5f * (tilt - 50.0f) / 50.0f : 0.0f;
    const auto gain = [] (float decibels)
    { return std::pow (10.0f, decibels / 20.0f); };

    const auto low = Coefficients::makeLowShelf (rate, 100.0f, 0.707f, gain (lowDb));
    const auto high = Coefficients::makeHighShelf (rate, 3000.0f, 0.707f, gain (highDb));
    const auto presence = Coefficients::makePeakFilter (rate, 1500.0f, 0.707f, gain (presenceDb));

    return low->getMagnitudeForFrequency (frequency, rate) * high->getMagnitudeForFrequency (frequency, rate) * presence->getMagnitudeForFrequency (frequency, rate) * safetyFilterGain (frequency, rate);
}

double measureToneGain (BrasswickZRXAudioProcessor& processor, double frequency, double rate)
{
    const auto span = (int) rate; // one second: whole periods of every integer frequency
    auto buffer = makeSine (1, settle + span, frequency, amplitude, rate);
    processInBlocks (processor, buffer, 512);
    return measureAmplitude (buffer, 0, frequency, rate, settle, span) / amplitude;
}

// Rounding in the filters stays well below 2e-5 of the tone. A design off by 1 % in
// frequency or 0.05 dB in gain moves some of these gains by more than 5e-4.
constexpr double tolerance = 2.0e-5;

// A glide ends with the designs within their redesign tolerance (0.02 of tilt) of
// the target, which moves a gain by up to 1.3e-4.
constexpr double glideTolerance = 2.0e-4;
} // namespace

TEST (ToneTilt, ShapesSinesAsItsShelvesAndPeakDesign)
{
    constexpr double rate = 48000.0;

    for (const auto tilt : { 0.0f, 20.0f, 49.0f, 50.0f, 51.0f, 75.0f, 100.0f })
    {
        for (const auto frequency : { 30.0, 100.0, 300.0, 1500.0, 3000.0, 8000.0, 16000.0 })
        {
            SCOPED_TRACE ("tilt " + juce::String (tilt) + " at " + juce::String (frequency) + " Hz");

            BrasswickZRXAudioProcessor processor;
            setNeutralChain (processor);
            setParameter (processor, ParameterIds::toneTilt, tilt);
            prepareProcessor (processor, rate);

            EXPECT_NEAR (measureToneGain (processor, frequency, rate) / expectedToneGain (tilt, frequency, rate), 1.0, tolerance);
        }
    }
}

TEST (ToneTilt, GlidesToANewSettingAndFollowsTheSampleRate)
{
    BrasswickZRXAudioProcessor processor;
    setNeutralChain (processor);
    prepareProcessor (processor, 48000.0);

    // Turned after preparation: the designs glide there within 90 ms.
    setParameter (processor, ParameterIds::toneTilt, 10.0f);
    EXPECT_NEAR (measureToneGain (processor, 60.0, 48000.0) / expectedToneGain (10.0f, 60.0, 48000.0), 1.0, glideTolerance);

    // Prepared again at another rate, the first block designs for it.
    prepareProcessor (processor, 96000.0);
    EXPECT_NEAR (measureToneGain (processor, 60.0, 96000.0) / expectedToneGain (10.0f, 60.0, 96000.0), 1.0, glideTolerance);
}
