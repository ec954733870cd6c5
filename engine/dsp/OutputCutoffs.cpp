/*
 * Snaps the cut-off parameters to whole hertz, reads on or off from the snapped values, and gives
 * each filter's running frequency, kept below 0.49 of the sample rate.
 */
#include "engine/dsp/OutputCutoffs.h"

#include <algorithm>
#include <cmath>

float snapLowCutFrequency (float value)
{
    const auto rounded = std::round (value);
    // For example, 9.6 rounds to 10 and stays active, while 9.4 snaps to 0, which isLowCutActive
    // reads as off.
    return rounded < 10.0f ? 0.0f : std::min (rounded, 20000.0f);
}

float snapHighCutFrequency (float value)
{
    const auto rounded = std::round (value);

    if (rounded > 20000.0f)
        return 20001.0f;

    return std::max (rounded, 10.0f);
}

bool isLowCutActive (float value)
{
    return snapLowCutFrequency (value) >= 10.0f;
}

bool isHighCutActive (float value)
{
    return snapHighCutFrequency (value) <= 20000.0f;
}

float effectiveLowCutFrequency (float value, float sampleRate)
{
    const auto cutoff = isLowCutActive (value) ? snapLowCutFrequency (value) : 10.0f;
    return std::min (0.49f * sampleRate, cutoff);
}

float effectiveHighCutFrequency (float value, float sampleRate)
{
    const auto cutoff = isHighCutActive (value) ? snapHighCutFrequency (value) : 20000.0f;
    return std::min (0.49f * sampleRate, cutoff);
}
