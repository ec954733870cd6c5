#pragma once

// A trace of each channel leaks into the other, as between neighbouring tracks on
// a tape head.
inline void applyStereoCrosstalk (float* left, float* right, int numSamples) noexcept
{
    constexpr float leakage = 0.001f;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto l = left[i];
        const auto r = right[i];
        left[i] = l + leakage * r;
        right[i] = r + leakage * l;
    }
}
