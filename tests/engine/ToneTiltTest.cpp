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

namespace
{
constexpr int holdTestBlock = 64;

// The tilt glides over its 0.09 s single-precision ramp; the glide's last block,
// made short to end exactly with it, is the first flat block and the first that the
// tone's hold counts.
int glideSamples (double rate)
{
    return (int) std::floor ((double) 0.09f * rate);
}

int lastGlideBlock (double rate)
{
    const auto rest = glideSamples (rate) % holdTestBlock;
    return rest == 0 ? holdTestBlock : rest;
}

// Turns the tone from 0 back to 50 over a 50 Hz sine, which leaves the bass shelf
// ringing when the glide ends; the input is silent from the first flat block on,
// and blockAfterGlide samples follow that block in one block. After a long silence
// the tone is turned again: the state the shelf kept when it stopped now rings out
// alone. Returns the peak of that echo.
float echoOfStateKeptAfterHold (double rate, int blockAfterGlide)
{
    BrasswickZRXAudioProcessor processor;
    setNeutralChain (processor);
    setParameter (processor, ParameterIds::toneTilt, 0.0f);
    prepareProcessor (processor, rate, holdTestBlock);

    // Half a second at tilt 0, then all of the glide but its last block.
    const auto steady = holdTestBlock * (int) (rate / 2 / holdTestBlock);
    auto charge = makeSine (1, steady + glideSamples (rate) - lastGlideBlock (rate), 50.0, 0.5f, rate);
    processInBlocks (processor, charge, holdTestBlock, [&] (int start)
                     {
                         if (start == steady)
                             setParameter (processor, ParameterIds::toneTilt, 50.0f); });

    juce::MidiBuffer midi;

    for (const auto length : { lastGlideBlock (rate), blockAfterGlide })
    {
        juce::AudioBuffer<float> block (1, length);
        block.clear();
        processor.processBlock (block, midi);
    }

    // Three seconds of silence bring every other filter of the chain to rest.
    juce::AudioBuffer<float> silence (1, (int) rate * 3);
    silence.clear();
    processInBlocks (processor, silence, holdTestBlock);
    EXPECT_EQ (silence.getMagnitude (0, (int) rate * 2, (int) rate), 0.0f) << "the chain is not at rest before the echo";

    setParameter (processor, ParameterIds::toneTilt, 0.0f);
    juce::AudioBuffer<float> echo (1, (int) rate / 10);
    echo.clear();
    processInBlocks (processor, echo, holdTestBlock);
    return echo.getMagnitude (0, 0, echo.getNumSamples());
}
} // namespace

// Once the tone is flat again its filters keep running for rnd(0.023 * rate)
// samples, counted per block, so the shelf's ringing dies away; then they stop and
// keep their state. A block that reaches the end of the hold runs no filter, so the
// state stays as it was; one sample short of it, the filters run on and the state
// rings down (to a few hundred-thousandths of itself).
TEST (ToneTilt, FiltersRingOutForTheirHoldAfterTheToneReturnsToFlatThenStop)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE ("at " + juce::String (rate) + " Hz");

        const auto hold = std::max (1, (int) std::lround (0.023 * rate));
        const auto holdLeftAfterGlide = hold - lastGlideBlock (rate);

        const auto keptWhenStopped = echoOfStateKeptAfterHold (rate, holdLeftAfterGlide);
        const auto keptAfterRinging = echoOfStateKeptAfterHold (rate, holdLeftAfterGlide - 1);

        EXPECT_GT (keptWhenStopped, 1.0e-3f);
        EXPECT_LT (keptAfterRinging, keptWhenStopped * 1.0e-3f);
    }
}
