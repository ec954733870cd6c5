#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

// When the tape takes part: its activity switches on at a tape amount of 0.15 %,
// holds for 30 ms once the amount falls to 0.07 % or below, and then fades the
// tape's share out with a 10 ms time constant. At a tape amount near 0 the tape's
// emphasis pair still lifts the top by about 0.5 dB, so a 15 kHz tone shows how
// much of the tape is heard.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int window = 64; // 20 periods of 15 kHz
constexpr double toneFrequency = 15000.0;

std::unique_ptr<BrasswickZRXAudioProcessor> makeProcessor (float tapePercent)
{
    auto processor = std::make_unique<BrasswickZRXAudioProcessor>();
    setNeutralChain (*processor);
    setParameter (*processor, ParameterIds::tapeMix, tapePercent);
    processor->setDriftSeed (3);
    prepareProcessor (*processor, sampleRate, window);
    return processor;
}

// The tone's level per window, relative to a chain without tape.
std::vector<double> liftPerWindow (float tapeBefore, float tapeAfter, int switchWindow, int numWindows)
{
    const auto numSamples = window * numWindows;
    auto withTape = makeSine (1, numSamples, toneFrequency, 0.1f, sampleRate);
    auto withoutTape = withTape;

    auto processor = makeProcessor (tapeBefore);
    processInBlocks (*processor, withTape, window, [&] (int start)
                     {
                         if (start == switchWindow * window)
                             setParameter (*processor, ParameterIds::tapeMix, tapeAfter); });

    auto reference = makeProcessor (0.0f);
    processInBlocks (*reference, withoutTape, window);

    std::vector<double> lift;

    for (int w = 0; w < numWindows; ++w)
        lift.push_back (measureAmplitude (withTape, 0, toneFrequency, sampleRate, w * window, window) / measureAmplitude (withoutTape, 0, toneFrequency, sampleRate, w * window, window) - 1.0);

    return lift;
}
} // namespace

TEST (TapeActivity, SwitchesOnAndHoldsWithItsHysteresis)
{
    struct Case
    {
        float before;
        float after;
        bool heard;
    };

    // Percent of tapeMix: on at 0.15 % and above, kept on above 0.07 %.
    const Case cases[] {
        { 0.0f, 0.16f, true },
        { 0.0f, 0.14f, false },
        { 1.0f, 0.08f, true },
        { 1.0f, 0.06f, false },
    };

    for (const auto& c : cases)
    {
        // Half a second later, long after every ramp and hold.
        const auto lift = liftPerWindow (c.before, c.after, 10, 400).back();
        SCOPED_TRACE (juce::String (c.before) + " % to " + juce::String (c.after) + " %");

        if (c.heard)
            EXPECT_GT (lift, 0.03);
        else
            EXPECT_LT (std::abs (lift), 1.0e-3);
    }
}

TEST (TapeActivity, HoldsThirtyMillisecondsThenFadesWithTenMilliseconds)
{
    constexpr int switchWindow = 40;
    const auto lift = liftPerWindow (1.0f, 0.0f, switchWindow, 160);
    const auto windowsAfter = [] (double ms)
    { return switchWindow + (int) std::lround (ms * 0.001 * sampleRate / window); };

    // Held: the lift stays (the emphasis moves a little with the tape amount's own
    // ramp meanwhile) until the hold ends, counted in blocks.
    ASSERT_GT (lift[(size_t) switchWindow - 1], 0.03);

    for (int w = switchWindow; w <= windowsAfter (28.0); ++w)
        EXPECT_GT (lift[(size_t) w], 0.95 * lift[(size_t) switchWindow - 1]) << w;

    // Then the share falls by e every 10 ms: windows 20 ms apart differ by e^2.
    EXPECT_NEAR (lift[(size_t) windowsAfter (65.0)] / lift[(size_t) windowsAfter (45.0)], std::exp (-2.0), 0.01);

    // The fade starts where the hold ends: half the held lift is gone about 37 ms
    // after the switch.
    const auto held = lift[(size_t) windowsAfter (28.0)];
    auto halfGone = windowsAfter (28.0);

    while (lift[(size_t) halfGone] > 0.5 * held)
        ++halfGone;

    EXPECT_NEAR ((halfGone - switchWindow) * window * 1000.0 / sampleRate, 30.0 + 10.0 * std::log (2.0), 2.0);
}
