#include "engine/dsp/DriftSaturation.h"
#include "engine/dsp/DriftTables.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
constexpr int numSamples = 4800;

struct StereoSignal
{
    std::vector<float> left, right;
    float* channels[2] { nullptr, nullptr };

    StereoSignal (std::vector<float> l, std::vector<float> r)
        : left (std::move (l))
        , right (std::move (r))
    {
        channels[0] = left.data();
        channels[1] = right.data();
    }
};
} // namespace

TEST (DriftSaturation, AmountZeroLeavesTheSignalButMovesTheDrift)
{
    const auto input = TestSignals::sine (440.0f, 48000.0f, 0.8f, numSamples);
    StereoSignal signal (input, input);
    DriftSaturation drift;

    drift.process (signal.channels, 2, numSamples, 0.0f, true);

    EXPECT_EQ (signal.left, input);
    EXPECT_EQ (signal.right, input);
    EXPECT_EQ (drift.v3Phase[0], 0x10203040u + 709u * numSamples);
    EXPECT_EQ (drift.v3Phase[1], 0x55667788u + 858u * numSamples);
}

TEST (DriftSaturation, SilenceStaysSilentAndSmallSignalsPassAtUnityGain)
{
    StereoSignal silence { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };
    DriftSaturation drift;
    drift.process (silence.channels, 2, numSamples, 5.0f, false);
    EXPECT_EQ (TestSignals::peak (silence.left), 0.0f);
    EXPECT_EQ (TestSignals::peak (silence.right), 0.0f);

    const auto quiet = TestSignals::sine (440.0f, 48000.0f, 1.0e-3f, numSamples);
    StereoSignal signal (quiet, quiet);
    drift.process (signal.channels, 2, numSamples, 5.0f, false);

    for (int i = 0; i < numSamples; ++i)
        ASSERT_NEAR (signal.left[(size_t) i], quiet[(size_t) i], 1.0e-7f) << i;
}

TEST (DriftSaturation, FullAmountCompressesPeaksAndSetsTheChannelsApart)
{
    const auto input = TestSignals::sine (100.0f, 48000.0f, 1.0f, numSamples);
    StereoSignal signal (input, input);
    DriftSaturation drift;

    drift.process (signal.channels, 2, numSamples, 7.0f, true); // limited to 5

    // At most 7 % of the saturated term is mixed in.
    const auto outPeak = TestSignals::peak (signal.left);
    EXPECT_LT (outPeak, 0.99f);
    EXPECT_GT (outPeak, 0.93f);
    EXPECT_NE (signal.left, signal.right);
}

TEST (DriftSaturation, BiasedSaturationHasNoOffsetAndUnitySlope)
{
    for (auto useTanh27 : { false, true })
    {
        EXPECT_EQ (DriftSaturation::biasedSaturation (0.0f, 1.018f, 0.0016f, 0.07f, useTanh27), 0.0f);
        EXPECT_EQ (DriftSaturation::biasedSaturation (0.5f, 1.018f, 0.0016f, 0.0f, useTanh27), 0.5f);
    }

    const auto slope = DriftSaturation::biasedSaturation (1.0e-4f, 1.006f, -0.0016f, 1.0f, false) / 1.0e-4f;
    EXPECT_NEAR (slope, 1.0f, 1.0e-3f);
}
