/*
 * Tests OutputFilters, the low-cut and high-cut stage. prepare sets the rate, the largest block
 * and the starting cutoffs; setTargets moves them later; process filters the channel buffers in
 * place. The tests check the -3 dB response at each cutoff and bit-exact bypass when both filters
 * are off. They also check fading when a filter switches on or off, and that a switched-off filter
 * keeps its frequency. Stability at every rate, identical output for any block size, and recovery
 * after non-finite input are covered too. run feeds a mono buffer through in blocks, and gainAtDb
 * measures the settled gain of a sine.
 */
#include "engine/dsp/OutputFilters.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
// The off positions: 0 for the low cut and 20001 for the high cut, as the cutoff snapping tests
// define them.
constexpr float lowCutOff = 0.0f;
constexpr float highCutOff = 20001.0f;

// Runs a mono signal through the filters in blocks of blockSize.
std::vector<float> run (OutputFilters& filters, std::vector<float> samples, size_t blockSize = 512)
{
    // The final block may be shorter. Example: 9600 samples in blocks of 512 is 18 full blocks and
    // one of 384.
    for (size_t start = 0; start < samples.size(); start += blockSize)
    {
        float* channels[] = { samples.data() + start };
        filters.process (channels, 1, (int) std::min<size_t> (blockSize, samples.size() - start));
    }

    return samples;
}

float gainAtDb (float lowCut, float highCut, float frequency, float sampleRate)
{
    OutputFilters filters;
    filters.prepare (sampleRate, 512, lowCut, highCut);
    // One second of sine; only the second half is measured, so start-up transients and cutoff
    // glides have settled.
    const auto numSamples = (int) sampleRate;
    const auto output = run (filters, TestSignals::sine (frequency, sampleRate, 0.5f, numSamples));
    const auto tail = numSamples / 2;
    const auto amplitude = TestSignals::amplitudeAt (output.data() + tail, numSamples - tail, frequency, sampleRate);
    // Relative to the 0.5 input amplitude, so 0 dB means untouched.
    return juce::Decibels::gainToDecibels (amplitude / 0.5f);
}
} // namespace

TEST (OutputFilterSnapping, BothCutoffsStayBelowTheStableLimit)
{
    struct Case
    {
        float value, sampleRate, lowCut, highCut;
    };

    // Each value is used as both the low and the high cut. 3920 is 0.49 × 8000: an off high cut
    // falls back to 20 kHz and is then held below the limit.
    const Case cases[] = {
        { 1000.0f, 48000.0f, 1000.0f, 1000.0f },
        { lowCutOff, 48000.0f, 10.0f, 10.0f },
        { highCutOff, 48000.0f, 20000.0f, 20000.0f },
        { 20000.0f, 32000.0f, 15680.0f, 15680.0f },
        { 20000.0f, 22050.0f, 10804.5f, 10804.5f },
        { highCutOff, 8000.0f, 3920.0f, 3920.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (effectiveLowCutFrequency (c.value, c.sampleRate), c.lowCut) << c.value << " at " << c.sampleRate;
        EXPECT_FLOAT_EQ (effectiveHighCutFrequency (c.value, c.sampleRate), c.highCut) << c.value << " at " << c.sampleRate;
    }
}

TEST (OutputFilters, AreThreeDecibelsDownAtTheirCutoffs)
{
    // A second-order high-pass with resonance 0.707 is -3.01 dB at its cutoff and about 1/16, or
    // -24.1 dB, two octaves below it.
    EXPECT_NEAR (gainAtDb (1000.0f, highCutOff, 1000.0f, 48000.0f), -3.01f, 0.05f);
    EXPECT_NEAR (gainAtDb (1000.0f, highCutOff, 250.0f, 48000.0f), -24.1f, 0.3f); // two octaves below
    EXPECT_NEAR (gainAtDb (1000.0f, highCutOff, 8000.0f, 48000.0f), 0.0f, 0.05f);

    EXPECT_NEAR (gainAtDb (lowCutOff, 5000.0f, 5000.0f, 48000.0f), -3.01f, 0.05f);
    EXPECT_NEAR (gainAtDb (lowCutOff, 5000.0f, 500.0f, 48000.0f), 0.0f, 0.05f);
    // With both filters on, each is still -3 dB at its own cutoff, because 40 Hz and 12 kHz are
    // far apart.
    EXPECT_NEAR (gainAtDb (40.0f, 12000.0f, 40.0f, 44100.0f), -3.01f, 0.1f);
    EXPECT_NEAR (gainAtDb (40.0f, 12000.0f, 12000.0f, 44100.0f), -3.01f, 0.1f);
}

TEST (OutputFilters, OffPositionsPassTheSignalUntouched)
{
    OutputFilters filters;
    filters.prepare (48000.0, 512, lowCutOff, highCutOff);
    const auto input = TestSignals::noise (9600, 0.9f);
    // Comparing the vectors with EXPECT_EQ demands bit-identical output when both filters are off.
    EXPECT_EQ (run (filters, input), input);
}

TEST (OutputFilters, SwitchingOnAndOffFades)
{
    constexpr float sampleRate = 48000.0f;
    OutputFilters filters;
    filters.prepare (sampleRate, 512, lowCutOff, highCutOff);
    const auto input = TestSignals::sine (100.0f, sampleRate, 0.5f, 9600);

    // A 2 kHz high-pass faded in over 40 ms: the 100 Hz tone falls gradually.
    filters.setTargets (2000.0f, highCutOff);
    const auto fadingIn = run (filters, input);
    // The output already departs from the input within the first 960 samples, yet its largest step
    // never exceeds the input's by more than 1%, so there is no click.
    EXPECT_GT (TestSignals::largestStep (fadingIn.data(), 960), 0.0f);
    EXPECT_LT (TestSignals::largestStep (fadingIn.data(), 9600), TestSignals::largestStep (input.data(), 9600) * 1.01f);
    // The first 10 ms still carry most of the tone, and the second half is cut below 0.01.
    EXPECT_GT (TestSignals::peak (fadingIn.data(), 480), 0.4f);
    EXPECT_LT (TestSignals::peak (fadingIn.data() + 4800, 4800), 0.01f);

    // Off again: after the 40 ms fade the output equals the input exactly.
    filters.setTargets (lowCutOff, highCutOff);
    const auto fadingOut = run (filters, input);
    // Just after switching off, the output is still mostly filtered.
    EXPECT_LT (TestSignals::peak (fadingOut.data(), 100), 0.05f);
    // From sample 1920, the end of the 40 ms fade, the output must equal the input bit for bit.
    EXPECT_TRUE (std::equal (fadingOut.begin() + 1920, fadingOut.end(), input.begin() + 1920));
}

// Switched off, a filter keeps its frequency while it fades out, and switched on
// again at that value it glides from there, which is nowhere: only the on/off fade
// moves, so the output is a fixed filter blended in and out.
TEST (OutputFilters, ASwitchedOffFilterKeepsItsFrequencyForTheNextSwitchOn)
{
    constexpr float sampleRate = 48000.0f;
    constexpr int blockSize = 480;
    using Type = juce::dsp::StateVariableTPTFilterType;

    struct Case
    {
        const char* name;
        float lowCut, highCut; // while switched on; the other filter stays off
        Type type;
        float cutoff, toneHz;
        int fadeSamples;
    };

    // A tone that the filter holds back, but that a filter gliding to its "off"
    // end (10 Hz, 20 kHz) would let through.
    const Case cases[] = {
        { "low cut", 2000.0f, highCutOff, Type::highpass, 2000.0f, 400.0f, 1920 }, // 40 ms
        { "high cut", lowCutOff, 1000.0f, Type::lowpass, 1000.0f, 2500.0f, 1440 }, // 30 ms
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OutputFilters filters;
        filters.prepare (sampleRate, blockSize, c.lowCut, c.highCut);
        const auto input = TestSignals::sine (c.toneHz, sampleRate, 0.5f, 20 * blockSize);

        // On for 4 blocks, off for 8, on again for 8.
        const auto switchOff = 4 * blockSize, switchOn = 12 * blockSize;
        auto output = input;

        for (int start = 0; start < (int) output.size(); start += blockSize)
        {
            const auto on = start < switchOff || start >= switchOn;
            filters.setTargets (on ? c.lowCut : lowCutOff, on ? c.highCut : highCutOff);
            float* channels[] = { output.data() + start };
            filters.process (channels, 1, blockSize);
        }

        // The reference filter processes every sample, even where the blend is 0, so its state
        // runs on unbroken through the off period.
        juce::dsp::StateVariableTPTFilter<float> fixedFilter;
        fixedFilter.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
        fixedFilter.setType (c.type);
        fixedFilter.setResonance (0.707f);
        fixedFilter.setCutoffFrequency (c.cutoff);

        // The on/off blend: linear fades of fadeSamples steps.
        auto blendAt = [&] (int n)
        {
            if (n < switchOff)
                return 1.0f;

            if (n < switchOn)
                return juce::jmax (0.0f, 1.0f - (float) (n - switchOff + 1) / (float) c.fadeSamples);

            return juce::jmin (1.0f, (float) (n - switchOn + 1) / (float) c.fadeSamples);
        };

        auto largestError = 0.0f;
        auto worstSample = 0;

        for (int n = 0; n < (int) input.size(); ++n)
        {
            const auto x = input[(size_t) n];
            // Equivalent to x·(1 - b) + y·b: a linear crossfade between dry and filtered signals.
            const auto expected = x + (fixedFilter.processSample (0, x) - x) * blendAt (n);
            const auto error = std::abs (output[(size_t) n] - expected);

            if (error > largestError)
            {
                largestError = error;
                worstSample = n;
            }
        }

        EXPECT_LT (largestError, 1.0e-3f) << "at sample " << worstSample;
    }
}

TEST (OutputFilters, StayStableAtEverySampleRateWithTheCutoffsAtTheEnds)
{
    const float sampleRates[] = { 8000.0f, 11025.0f, 16000.0f, 22050.0f, 32000.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f };
    // Each pair starts both filters at the opposite ends of their range (see prepare below), so
    // each run sweeps across the whole range.
    const std::pair<float, float> settings[] = { { 20000.0f, 10.0f }, { 10.0f, 20000.0f }, { 20000.0f, 20000.0f }, { 10.0f, 10.0f } };

    for (auto sampleRate : sampleRates)
    {
        for (auto [lowCut, highCut] : settings)
        {
            SCOPED_TRACE (juce::String (sampleRate) + " Hz, low cut " + juce::String (lowCut) + ", high cut " + juce::String (highCut));

            // Start from the opposite ends and sweep there, then rest.
            OutputFilters filters;
            filters.prepare (sampleRate, 512, lowCut > 10.0f ? 10.0f : 20000.0f, highCut > 10.0f ? 10.0f : 20000.0f);
            filters.setTargets (lowCut, highCut);

            // Half a second of full-scale noise. ASSERT stops this combination at the first
            // non-finite output, before the peak is checked.
            const auto output = run (filters, TestSignals::noise ((int) sampleRate / 2, 1.0f));
            ASSERT_TRUE (TestSignals::allFinite (output.data(), (int) output.size()));
            EXPECT_LT (TestSignals::peak (output), 4.0f);
        }
    }
}

TEST (OutputFilters, HighPassNearNyquistRecoversWhenSwitchedOff)
{
    // A low cut at 20 kHz with a 22.05 kHz sample rate sits above half the rate.
    OutputFilters filters;
    filters.prepare (22050.0, 512, 20000.0f, highCutOff);
    const auto input = TestSignals::noise (22050, 0.5f);
    const auto filtered = run (filters, input);
    ASSERT_TRUE (TestSignals::allFinite (filtered.data(), (int) filtered.size()));

    filters.setTargets (lowCutOff, highCutOff);
    const auto released = run (filters, input);
    ASSERT_TRUE (TestSignals::allFinite (released.data(), (int) released.size()));
    // After 2048 samples, more than the 40 ms fade (882 samples at this rate), the output must
    // equal the input exactly.
    EXPECT_TRUE (std::equal (released.begin() + 2048, released.end(), input.begin() + 2048));
}

// The 4096-sample block equals the largest block passed to prepare. Every block size must
// reproduce the first run's output bit for bit.
TEST (OutputFilters, QuietSignalsComeOutTheSameWhateverTheBlockSize)
{
    // At -140 dBFS the filters' states pass through the range a snap to zero would
    // clear; settled filters must not be touched between blocks.
    const auto input = TestSignals::sine (50.0f, 48000.0f, 1.0e-7f, 48000);
    std::vector<float> reference;

    for (const auto blockSize : { 512, 1, 37, 4096 })
    {
        OutputFilters filters;
        filters.prepare (48000.0, 4096, 100.0f, 5000.0f);
        const auto output = run (filters, input, (size_t) blockSize);

        if (reference.empty())
            reference = output;
        else
            EXPECT_EQ (output, reference) << "blocks of " << blockSize;
    }
}

TEST (OutputFilters, ANonFiniteInputDoesNotStayInTheState)
{
    OutputFilters filters;
    filters.prepare (48000.0, 512, 100.0f, 5000.0f);

    auto poisoned = TestSignals::sine (440.0f, 48000.0f, 0.5f, 512);
    poisoned[100] = std::numeric_limits<float>::quiet_NaN();
    poisoned[200] = std::numeric_limits<float>::infinity();
    // A NaN at sample 100 and an infinity at sample 200 go in. The 4096 clean samples that follow
    // must all come out finite, so neither value may stay in the filter state.
    run (filters, poisoned);

    const auto after = run (filters, TestSignals::sine (440.0f, 48000.0f, 0.5f, 4096));
    EXPECT_TRUE (TestSignals::allFinite (after.data(), (int) after.size()));
}
