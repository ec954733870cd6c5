/*
 * Pins the drift tables down as data and tests how they are read. Each table is checked against
 * fixed sample values and the positions of its extremes. Each table must also be a smooth,
 * zero-mean period whose energy sits in its lowest harmonics. readDriftTable takes its phase by
 * reference, advances it by the increment before reading, and treats it as a 32-bit fixed-point
 * position where 2^21 units step one index. That makes indexes 0 to 2047 fill the whole 2^32
 * range. The facts array must list one entry per table, in table order.
 */
#include "engine/dsp/DriftTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Known values for one table, so that any change to the table data fails the first test.
struct TableFacts
{
    // Values at the indexes in rowIndexes, in the same order.
    std::array<float, 5> rows; // at 0, 512, 1024, 1536 and 2047
    // Index of the table's single sample equal to exactly 1.0f.
    int maximumAt;
    // Index and value of the lowest sample; min_element reports the first such index if the
    // minimum repeats.
    int minimumAt;
    float minimum;
};

// Indexed by table number, matching the order of driftTables.
const TableFacts facts[numDriftTables] = {
    { { -0.737828f, 0.073865f, 0.348593f, 0.740723f, -0.731326f }, 1425, 2027, -0.878301f },
    { { -0.640596f, -0.426808f, -0.378248f, 0.606411f, -0.634094f }, 1438, 1874, -0.793772f },
    { { -0.244982f, 0.022826f, 0.874220f, -0.039864f, -0.251832f }, 1046, 427, -0.831985f },
    { { 0.356483f, 0.487650f, -0.476137f, -0.669724f, 0.348472f }, 485, 1551, -0.832709f },
};

// 2047 is the last index, so the final row checks the value just before the wrap back to index 0.
constexpr int rowIndexes[] = { 0, 512, 1024, 1536, 2047 };

// Share of a table's energy in its lowest harmonics.
double lowHarmonicShare (const std::array<float, driftTableSize>& table, int highestHarmonic)
{
    // By Parseval, the table's total energy is the sum of its squared samples; the harmonic bins
    // below are scaled to match it, so the result is a fraction between 0 and 1.
    double total = 0.0;

    for (auto v : table)
        total += (double) v * v;

    double low = 0.0;

    // Harmonic 0 (the mean) is never counted; the tables are zero-mean, so it adds nothing anyway.
    for (int k = 1; k <= highestHarmonic; ++k)
    {
        double re = 0.0, im = 0.0;

        for (int n = 0; n < driftTableSize; ++n)
        {
            // Computed in double so that 2048 terms per harmonic add up without float rounding
            // swamping the smaller bins.
            const auto angle = juce::MathConstants<double>::twoPi * k * n / driftTableSize;
            re += table[(size_t) n] * std::cos (angle);
            im += table[(size_t) n] * std::sin (angle);
        }

        // Bin k of a real signal has a mirror bin at N - k with the same magnitude, hence the
        // factor 2. Example: a sine of amplitude A at harmonic 1 gives |X1| = N·A/2, so 2·|X1|²/N
        // = N·A²/2, which equals its total energy and yields a share of 1.
        low += 2.0 * (re * re + im * im) / driftTableSize;
    }

    return low / total;
}
} // namespace

TEST (DriftTables, PassThroughTheirRowsAndExtremes)
{
    for (int t = 0; t < numDriftTables; ++t)
    {
        // Tags any failure with the table number.
        SCOPED_TRACE (t);
        const auto& table = driftTables[(size_t) t];
        const auto& f = facts[t];

        for (size_t r = 0; r < f.rows.size(); ++r)
            EXPECT_NEAR (table[(size_t) rowIndexes[r]], f.rows[r], 1.0e-6f) << rowIndexes[r];

        // max_element returns the first of equal maxima, so the count check below is what proves
        // the peak is unique.
        const auto highest = std::max_element (table.begin(), table.end());
        // Compared exactly: each table's peak must be exactly 1.0f, not merely close to it.
        EXPECT_EQ (*highest, 1.0f);
        EXPECT_EQ (highest - table.begin(), f.maximumAt);
        EXPECT_EQ (std::count (table.begin(), table.end(), 1.0f), 1);

        const auto lowest = std::min_element (table.begin(), table.end());
        EXPECT_EQ (lowest - table.begin(), f.minimumAt);
        EXPECT_NEAR (*lowest, f.minimum, 1.0e-6f);
        // Bounds that hold for every table regardless of facts: the trough is always shallower
        // than the peak, between -0.9 and -0.75.
        EXPECT_GT (*lowest, -0.9f);
        EXPECT_LT (*lowest, -0.75f);
    }
}

TEST (DriftTables, AreSmoothZeroMeanPeriodsDominatedByLowHarmonics)
{
    for (int t = 0; t < numDriftTables; ++t)
    {
        SCOPED_TRACE (t);
        const auto& table = driftTables[(size_t) t];

        double sum = 0.0;
        for (auto v : table)
            sum += v;
        // The mean must be within 1e-5 of zero.
        EXPECT_NEAR (sum / driftTableSize, 0.0, 1.0e-5);

        // Smooth everywhere, including across the wrap from the last value to the first.
        const auto at = [&table] (int i)
        { return table[(size_t) ((i + driftTableSize) % driftTableSize)]; };

        // The at lambda adds driftTableSize before the modulo, so at(-1) reads index 2047 and
        // at(2048) reads index 0.
        for (int i = 0; i < driftTableSize; ++i)
        {
            // First difference: no step between neighbours reaches 0.03.
            EXPECT_LT (std::abs (at (i + 1) - at (i)), 0.03f) << i;
            // Second difference: the curvature stays under 0.004 per sample, which rules out kinks
            // that a step check alone would miss.
            EXPECT_LT (std::abs (at (i + 1) - 2.0f * at (i) + at (i - 1)), 0.004f) << i;
        }

        // At least 90% of the energy lies in harmonics 1 to 4, and 98% in harmonics 1 to 8.
        EXPECT_GT (lowHarmonicShare (table, 4), 0.9);
        EXPECT_GT (lowHarmonicShare (table, 8), 0.98);
    }
}

TEST (DriftTables, ReadingInterpolatesAndWraps)
{
    const auto& table = driftTables[1];
    // 2^21 phase units per table index; 2^21 × 2048 = 2^32.
    constexpr juce::uint32 oneIndex = 1u << 21;

    juce::uint32 phase = 0;
    // The phase lands on a whole index with a zero fraction, so an exact match is expected and the
    // phase keeps the increment.
    EXPECT_EQ (readDriftTable (phase, oneIndex * 512, 1), table[512]);
    EXPECT_EQ (phase, oneIndex * 512);

    // Advancing half an index from 512 reads the midpoint of table[512] and table[513].
    EXPECT_FLOAT_EQ (readDriftTable (phase, oneIndex / 2, 1), 0.5f * (table[512] + table[513]));

    // From the last index the reading interpolates towards the first.
    phase = oneIndex * 2047;
    // Phase 2047.25 interpolates a quarter of the way from the last value towards table[0].
    EXPECT_FLOAT_EQ (readDriftTable (phase, oneIndex / 4, 1), table[2047] + 0.25f * (table[0] - table[2047]));

    // The phase wraps modulo 2^32.
    phase = 0xFFFFFFFFu;
    // 0xFFFFFFFF + 1 overflows the unsigned phase to 0, which reads table[0] exactly.
    EXPECT_EQ (readDriftTable (phase, 1, 1), table[0]);
    EXPECT_EQ (phase, 0u);

    // Table numbers wrap modulo 4.
    phase = 0;
    // Table number 5 reads the same table as 1.
    EXPECT_EQ (readDriftTable (phase, oneIndex * 3, 5), table[3]);
}
