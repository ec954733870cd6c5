#pragma once

// Ramp lengths of the processor's smoothers in seconds. Most are single-precision
// constants widened to double, so a ramp can be one step shorter than the exact
// product with the sample rate (0.02f at 48 kHz gives 959 steps); the two on/off
// fades of the output filters are double constants.
namespace SmootherRamps
{
inline constexpr double mix = 0.02f;
inline constexpr double tube = 0.02f;
inline constexpr double tape = 0.02f;
inline constexpr double inputGain = 0.02f;
inline constexpr double outputGain = 0.02f;
inline constexpr double highPassFrequency = 0.04f;
inline constexpr double lowPassFrequency = 0.025f;
inline constexpr double highPassOn = 0.04;
inline constexpr double lowPassOn = 0.03;
inline constexpr double tilt = 0.09f;
inline constexpr double design = 0.09f;
inline constexpr double trafoOn = 0.01f;
inline constexpr double clipOn = 0.023f;
inline constexpr double releaseCoefficient = 0.023f;
inline constexpr double toneOrderFade = 0.015f;
} // namespace SmootherRamps
