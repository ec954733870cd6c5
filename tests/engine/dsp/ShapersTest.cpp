#include "engine/dsp/Shapers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (Tanh27, ReachesExactlyOneAtThreeAndStaysThere)
{
    EXPECT_EQ (tanh27 (3.0f), 1.0f);
    EXPECT_EQ (tanh27 (-3.0f), -1.0f);
    EXPECT_EQ (tanh27 (7.5f), 1.0f);
    EXPECT_EQ (tanh27 (-1.0e6f), -1.0f);
    EXPECT_EQ (tanh27 (0.0f), 0.0f);
}

TEST (Tanh27, IsAnOddRisingCurveCloseToTheHyperbolicTangent)
{
    auto previous = tanh27 (-3.0f);

    for (float x = -2.99f; x <= 3.0f; x += 0.01f)
    {
        const auto y = tanh27 (x);
        // Flat to within float rounding next to the clipping points.
        if (std::abs (x) < 2.8f)
        {
            EXPECT_GT (y, previous) << x;
        }
        else
        {
            EXPECT_GE (y, previous - 1.0e-6f) << x;
            EXPECT_LE (std::abs (y), 1.0f + 1.0e-6f) << x;
        }

        EXPECT_FLOAT_EQ (tanh27 (-x), -y);
        EXPECT_NEAR (y, std::tanh (x), 0.025f) << x;
        previous = y;
    }

    // Unity slope at the origin, so small signals pass undistorted.
    EXPECT_NEAR (tanh27 (1.0e-3f) / 1.0e-3f, 1.0f, 1.0e-5f);
}

TEST (Shaper, ChoosesTheCurveAndDrivesIt)
{
    EXPECT_EQ (applyShaper (5.0f, true), 1.0f);
    EXPECT_EQ (applyShaper (5.0f, false), std::tanh (5.0f));
    EXPECT_LT (applyShaper (5.0f, false), 1.0f); // not clipped flat
    EXPECT_EQ (applyShaper (0.4f, true), tanh27 (0.4f));

    // Drive 0 leaves the input gain at 1, drive 1 multiplies it by 11.
    EXPECT_EQ (saturate (0.2f, 0.0f, false), std::tanh (0.2f));
    EXPECT_FLOAT_EQ (saturate (0.1f, 1.0f, false), std::tanh (1.1f));
    EXPECT_FLOAT_EQ (saturate (0.1f, 0.5f, true), tanh27 (0.6f));
}

TEST (DriveCurves, BendAtTheKneeAndStopAtOne)
{
    struct Case
    {
        float x, tube, tape;
    };

    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f },
        { 0.25f, 0.1625f, 0.24f },
        { 0.5f, 0.325f, 0.48f },
        { 0.6f, 0.52f, 0.768f },
        { 0.68f, 0.676f, 0.9984f },
        { 0.69f, 0.6955f, 1.0f },
        { 0.84f, 0.988f, 1.0f },
        { 0.85f, 1.0f, 1.0f },
        { 1.0f, 1.0f, 1.0f },
        { -0.5f, 0.0f, 0.0f },
        { 2.0f, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (tubeDriveCurve (c.x), c.tube, 1.0e-4f) << c.x;
        EXPECT_NEAR (tapeDriveCurve (c.x), c.tape, 1.0e-4f) << c.x;
    }

    // Slope 0.5 below the knee and 1.5 above it (before the scaling).
    const auto slope = [] (float x)
    { return (tubeDriveCurve (x + 1.0e-3f) - tubeDriveCurve (x)) / 1.0e-3f / 1.3f; };
    EXPECT_NEAR (slope (0.3f), 0.5f, 1.0e-3f);
    EXPECT_NEAR (slope (0.7f), 1.5f, 1.0e-3f);

    // The tube curve tops out just below 0.846, the tape curve just below 0.681.
    EXPECT_LT (tubeDriveCurve (0.845f), 1.0f);
    EXPECT_EQ (tubeDriveCurve (0.847f), 1.0f);
    EXPECT_LT (tapeDriveCurve (0.680f), 1.0f);
    EXPECT_EQ (tapeDriveCurve (0.682f), 1.0f);
}
