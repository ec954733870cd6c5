/*
 * Checks DriftSaturation, which mixes a biased, drive-scaled saturation of each channel into the
 * dry signal, with the bias and gain read from a table per channel at a phase that advances each
 * sample. The tests pin the phase steps, the exact pass-through cases, the limit on the amount,
 * and the formula at chosen table points. Phases are set by hand through v3Phase to land reads on
 * known points.
 */
#include "engine/dsp/DriftSaturation.h"
#include "engine/dsp/DriftTables.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
// A tenth of a second at 48 kHz.
constexpr int numSamples = 4800;

// channels points into this object's own vectors and is set after they are moved in, so process
// writes into left and right.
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
    // Even at amount 0 the phases advance, by 709 per sample on the left and 858 on the right,
    // wrapping as unsigned 32-bit values.
    EXPECT_EQ (drift.v3Phase[0], 0x10203040u + 709u * numSamples);
    EXPECT_EQ (drift.v3Phase[1], 0x55667788u + 858u * numSamples);
}

TEST (DriftSaturation, SilenceStaysSilentAndSmallSignalsPassAtUnityGain)
{
    StereoSignal silence { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };
    DriftSaturation drift;
    // Zero input must come out exactly zero, because the offset of the biased shape is taken away.
    drift.process (silence.channels, 2, numSamples, 5.0f, false);
    EXPECT_EQ (TestSignals::peak (silence.left), 0.0f);
    EXPECT_EQ (TestSignals::peak (silence.right), 0.0f);

    const auto quiet = TestSignals::sine (440.0f, 48000.0f, 1.0e-3f, numSamples);
    StereoSignal signal (quiet, quiet);
    // The same object, with its phases already moved, passes a 1e-3 sine within 1e-7, since the
    // shape is normalised to unit slope at zero.
    drift.process (signal.channels, 2, numSamples, 5.0f, false);

    for (int i = 0; i < numSamples; ++i)
        ASSERT_NEAR (signal.left[(size_t) i], quiet[(size_t) i], 1.0e-7f) << i;
}

TEST (DriftSaturation, FullAmountCompressesPeaksAndSetsTheChannelsApart)
{
    const auto input = TestSignals::sine (100.0f, 48000.0f, 1.0f, numSamples);
    StereoSignal signal (input, input);
    DriftSaturation drift;

    // Clamped to 5, which gives a mix of 0.014 * 5 = 0.07.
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
        // The arguments are the bias and gain for a table value of 1, 0.0016 and 1.012 + 0.006;
        // zero input gives exactly zero, and an amount of 0 returns the input exactly.
        EXPECT_EQ (DriftSaturation::biasedSaturation (0.0f, 1.018f, 0.0016f, 0.07f, useTanh27), 0.0f);
        EXPECT_EQ (DriftSaturation::biasedSaturation (0.5f, 1.018f, 0.0016f, 0.0f, useTanh27), 0.5f);
    }

    // A table value of -1 gives gain 1.006 and bias -0.0016; the slope near zero stays within 1e-3
    // of 1.
    const auto slope = DriftSaturation::biasedSaturation (1.0e-4f, 1.006f, -0.0016f, 1.0f, false) / 1.0e-4f;
    EXPECT_NEAR (slope, 1.0f, 1.0e-3f);
}

TEST (DriftSaturation, FollowsItsFormulaAtTheTellingTablePoints)
{
    // Phases that land each channel's first read exactly on a point of its table
    // (left: table 1, right: table 2) whose value is given.
    struct Point
    {
        int channel;
        juce::uint32 index;
        float value;
    };

    const Point points[] {
        { 0, 1438, 1.0f },
        { 0, 512, -0.426808f },
        { 0, 1536, 0.606411f },
        { 0, 0, -0.640596f },
        { 1, 1046, 1.0f },
        { 1, 1024, 0.874220f },
        { 1, 427, -0.831985f },
        { 1, 512, 0.022826f },
    };

    for (const auto useTanh27 : { false, true })
    {
        const auto shape = [useTanh27] (float v)
        {
            const auto c = std::clamp (v, -3.0f, 3.0f);
            return useTanh27 ? c * (27.0f + c * c) / (27.0f + 9.0f * c * c) : std::tanh (v);
        };

        for (const auto driftAmount : { 2.5f, 5.0f })
        {
            for (const auto& point : points)
            {
                for (const auto x : { -0.9f, -0.3f, 0.05f, 0.6f, 1.2f })
                {
                    DriftSaturation drift;
                    // The right channel steps 149 more per sample than the left.
                    const auto increment = 709u + 149u * (juce::uint32) point.channel;
                    // One increment before index << 21, so the phase the first sample reads from
                    // is that table point.
                    drift.v3Phase[(size_t) point.channel] = (point.index << 21) - increment;

                    float samples[2] { x, x };
                    float* channels[] { &samples[0], &samples[1] };
                    drift.process (channels, 2, 1, driftAmount, useTanh27);

                    const auto d = (double) point.value;
                    const auto bias = 0.0016 * d;
                    const auto gain = 1.012 + 0.006 * d;
                    // For an amount of 5 this is 0.07, the same 7 % limit as above; for 2.5 it is
                    // 0.035.
                    const auto amount = 0.014 * driftAmount;
                    const auto s0 = (double) shape ((float) (gain * bias));
                    // Subtracting s0 removes the output at zero input, and dividing by (1 - s0²)
                    // times gain scales the slope at zero to one, with the divisor kept at 0.05 or
                    // more.
                    const auto shaped = ((double) shape ((float) (gain * (x + bias))) - s0) / std::max ((1.0 - s0 * s0) * gain, 0.05);
                    const auto expected = x + amount * (shaped - x);

                    EXPECT_NEAR (samples[point.channel], expected, 2.0e-6) << "channel " << point.channel << ", index " << point.index << ", x " << x << ", amount " << driftAmount << (useTanh27 ? ", tanh27" : ", tanh");
                }
            }
        }
    }
}
