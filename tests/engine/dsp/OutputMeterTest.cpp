/*
 * Checks that the output meter reports each channel's absolute sample peak in decibels, with -100
 * dB for silence. It also checks that a block with fewer channels leaves the other channels at
 * their last reading while the update count still rises.
 */
#include "engine/dsp/OutputMeter.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
float levelOf (float peakValue)
{
    OutputMeter meter;
    std::vector<float> left (256, 0.0f), right (256, 0.0f);
    // The peaks have opposite signs and sit at different positions, so equal readings show the
    // meter takes the absolute peak wherever it falls in the block.
    left[100] = peakValue;
    right[10] = -peakValue;
    const float* channels[] = { left.data(), right.data() };
    meter.update (channels, 2, 256);
    EXPECT_EQ (meter.getOutputLevelDb (0), meter.getOutputLevelDb (1));
    return meter.getOutputLevelDb (0);
}
} // namespace

TEST (OutputMeter, ReadsEachChannelsPeakInDecibels)
{
    EXPECT_EQ (levelOf (0.0f), -100.0f);
    // 1e-12 still reads as silence, yet 1e-11 gives its true 20·log10 value of -220 dB, so -100 dB
    // marks silence rather than clamping low levels.
    EXPECT_EQ (levelOf (1.0e-12f), -100.0f);
    EXPECT_NEAR (levelOf (1.0e-11f), -220.0f, 1.0e-3f);
    EXPECT_NEAR (levelOf (1.0f), 0.0f, 1.0e-6f);
    EXPECT_NEAR (levelOf (0.5f), -6.0206f, 1.0e-3f);
    EXPECT_NEAR (levelOf (2.0f), 6.0206f, 1.0e-3f);
    EXPECT_EQ (levelOf (std::numeric_limits<float>::quiet_NaN()), -100.0f);
}

TEST (OutputMeter, CountsUpdatesAndLeavesAnUnmeteredChannel)
{
    OutputMeter meter;
    EXPECT_EQ (meter.getOutputLevelDb (0), -100.0f);
    EXPECT_EQ (meter.getOutputLevelDb (1), -100.0f);
    EXPECT_EQ (meter.getMeterUpdateCount(), 0);

    const auto loud = TestSignals::sine (1000.0f, 48000.0f, 1.0f, 480);
    const float* stereo[] = { loud.data(), loud.data() };
    meter.update (stereo, 2, 480);
    EXPECT_NEAR (meter.getOutputLevelDb (1), 0.0f, 1.0e-3f);

    const std::vector<float> silence (480);
    const float* mono[] = { silence.data() };
    // A mono block meters only channel 0; channel 1 keeps the 0 dB from the stereo block, and both
    // calls count as updates.
    meter.update (mono, 1, 480);
    EXPECT_EQ (meter.getOutputLevelDb (0), -100.0f);
    EXPECT_NEAR (meter.getOutputLevelDb (1), 0.0f, 1.0e-3f);
    EXPECT_EQ (meter.getMeterUpdateCount(), 2);
}
