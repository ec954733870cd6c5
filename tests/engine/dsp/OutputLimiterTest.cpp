/*
 * Tests OutputLimiter. prepare takes a rate and a mode number, setMode changes the mode, process
 * works on the channels in place, and getGain reads a channel's current gain. In safe and aggro
 * modes the attack is instant and holds every peak at the threshold. The gain then recovers
 * exponentially, with a 150 ms time constant in safe mode and 10 ms in aggro. Off passes the
 * signal untouched, and switching to off fades the gain back to 1 over 23 ms.
 */
#include "engine/dsp/OutputLimiter.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The limiter aims at -0.01 dB and clamps at -0.003 dB.
const float thresholdLevel = juce::Decibels::decibelsToGain (-0.01f);
// The ceiling, -0.003 dB, lies just above the -0.01 dB threshold.
const float ceilingLevel = juce::Decibels::decibelsToGain (-0.003f);

std::vector<float> run (OutputLimiter& limiter, std::vector<float> samples, int blockSize = 512)
{
    for (size_t start = 0; start < samples.size(); start += (size_t) blockSize)
    {
        float* channels[] = { samples.data() + start };
        limiter.process (channels, 1, (int) std::min<size_t> ((size_t) blockSize, samples.size() - start));
    }

    return samples;
}

// Zeros before index at, and height from at to the end.
std::vector<float> step (int numSamples, int at, float height)
{
    std::vector<float> samples ((size_t) numSamples);
    std::fill (samples.begin() + at, samples.end(), height);
    return samples;
}

OutputLimiter preparedLimiter (LimiterMode mode, double sampleRate = 48000.0)
{
    OutputLimiter limiter;
    limiter.prepare (sampleRate, (int) mode);
    return limiter;
}
} // namespace

TEST (OutputLimiter, ConstantsAreTheThresholdAndCeilingLevels)
{
    EXPECT_FLOAT_EQ (OutputLimiter::threshold, thresholdLevel);
    EXPECT_FLOAT_EQ (OutputLimiter::ceiling, ceilingLevel);
}

// Each signal's peak must land within a millionth of the threshold, for blocks of 37 and of 512
// alike, so the gain cannot depend on where blocks begin.
TEST (OutputLimiter, NothingPassesTheThresholdInSafeOrAggro)
{
    constexpr float sampleRate = 48000.0f;
    const std::vector<std::vector<float>> signals {
        step (24000, 1000, 1.5f),
        step (24000, 1, -4.0f),
        TestSignals::sine (100.0f, sampleRate, 2.0f, 24000),
        TestSignals::sine (1000.0f, sampleRate, 4.0f, 24000),
        TestSignals::sine (9000.0f, sampleRate, 1.2f, 24000),
        TestSignals::noise (24000, 3.0f),
    };

    // Every signal goes over: the instant attack holds its peak at the threshold.
    for (auto mode : { LimiterMode::safe, LimiterMode::aggro })
    {
        for (size_t s = 0; s < signals.size(); ++s)
        {
            for (auto blockSize : { 37, 512 })
            {
                auto limiter = preparedLimiter (mode);
                const auto peak = TestSignals::peak (run (limiter, signals[s], blockSize));
                EXPECT_NEAR (peak, thresholdLevel, thresholdLevel * 1.0e-6f)
                    << "mode " << (int) mode << ", signal " << s << ", blocks of " << blockSize;
            }
        }
    }
}

TEST (OutputLimiter, FullScaleAfterSilenceIsCaughtAtOnce)
{
    auto limiter = preparedLimiter (LimiterMode::safe);
    const auto output = run (limiter, step (64, 32, 1.0f));
    // The gain acts on the very sample that goes over, without look-ahead or delay: sample 31
    // stays silent and sample 32 is already at the threshold.
    EXPECT_EQ (output[31], 0.0f);
    EXPECT_FLOAT_EQ (output[32], thresholdLevel);

    auto off = preparedLimiter (LimiterMode::off);
    EXPECT_EQ (run (off, step (64, 32, 1.0f))[32], 1.0f);
}

TEST (OutputLimiter, OffPassesPeaksUntouched)
{
    auto limiter = preparedLimiter (LimiterMode::off);
    const auto input = TestSignals::sine (1000.0f, 48000.0f, 3.0f, 4800);
    EXPECT_EQ (run (limiter, input), input);
    // In off mode the gain stays at exactly 1.
    EXPECT_EQ (limiter.getGain (0), 1.0f);
}

TEST (OutputLimiter, AggroReleasesFasterThanSafe)
{
    // A burst at twice the threshold, then a quieter tone: measure the gain left.
    auto recoveryAfter = [] (LimiterMode mode, int samplesAfter)
    {
        auto limiter = preparedLimiter (mode);
        auto signal = step (480 + samplesAfter, 0, 0.5f);
        std::fill (signal.begin(), signal.begin() + 480, 2.0f);
        run (limiter, signal);
        return limiter.getGain (0);
    };

    // Instant attack to threshold / 2, then exponential release towards 1.
    const auto attacked = thresholdLevel / 2.0f;
    const auto expected = [attacked] (float seconds, int samples)
    { return 1.0f - (1.0f - attacked) * std::exp (-(float) samples / (seconds * 48000.0f)); };

    EXPECT_NEAR (recoveryAfter (LimiterMode::aggro, 480), expected (0.01f, 480), 1.0e-3f);
    EXPECT_NEAR (recoveryAfter (LimiterMode::safe, 480), expected (0.15f, 480), 1.0e-3f);
    EXPECT_NEAR (recoveryAfter (LimiterMode::safe, 7200), expected (0.15f, 7200), 1.0e-3f);
}

TEST (OutputLimiter, SwitchingOffFadesOverTwentyThreeMilliseconds)
{
    auto limiter = preparedLimiter (LimiterMode::aggro);
    limiter.setMode ((int) LimiterMode::off);
    const auto input = TestSignals::sine (50.0f, 48000.0f, 2.0f, 4800);
    const auto output = run (limiter, input);

    // 0.023 × 48000 = 1104 samples. After that the output must equal the input exactly, and the
    // gain must be back to 1.
    const auto fadeLength = (int) std::floor ((double) 0.023f * 48000.0);
    EXPECT_LT (TestSignals::peak (output.data(), fadeLength), TestSignals::peak (input.data(), fadeLength));
    EXPECT_TRUE (std::equal (output.begin() + fadeLength + 1, output.end(), input.begin() + fadeLength + 1));
    EXPECT_EQ (limiter.getGain (0), 1.0f);
}

TEST (OutputLimiter, ReleaseCoefficientFollowsModeAndRate)
{
    // Mode 2 uses 480 samples at 48 kHz, the 10 ms of aggro, and mode 1 uses 7200 samples, the 150
    // ms of safe. Mode 0 shares mode 1's coefficient.
    EXPECT_FLOAT_EQ (OutputLimiter::releaseCoefficient (2, 48000.0f), std::exp (-1.0f / 480.0f));
    EXPECT_FLOAT_EQ (OutputLimiter::releaseCoefficient (1, 48000.0f), std::exp (-1.0f / 7200.0f));
    EXPECT_FLOAT_EQ (OutputLimiter::releaseCoefficient (0, 44100.0f), OutputLimiter::releaseCoefficient (1, 44100.0f));
    // A rate of 0 must still give a finite coefficient.
    EXPECT_TRUE (std::isfinite (OutputLimiter::releaseCoefficient (2, 0.0f)));
}
