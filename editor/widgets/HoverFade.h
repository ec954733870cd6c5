#pragma once

#include "engine/MillisecondClock.h"

// Where an eased hover fade (smoothstep) from one amount to another stands now,
// fadeMs after it began at startMs, and whether it is over. The bar buttons and
// the logo's hit box fade their hover glow with it.
struct HoverFadeStep
{
    float amount;
    bool finished;
};

inline HoverFadeStep stepHoverFade (float from, float to, juce::uint32 startMs, int fadeMs)
{
    const auto elapsed = (float) (MillisecondClock::now() - startMs);
    const auto t = juce::jlimit (0.0f, 1.0f, elapsed / (float) fadeMs);
    return { from + (to - from) * t * t * (3.0f - 2.0f * t), t >= 1.0f };
}
