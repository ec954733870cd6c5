#pragma once

#include "TubeTapePass.h"

// The tube and tape stages of one tube/tape pass: the drift walk, the tube shaper
// between its two voicing peaks, the tape level stage (a slow compressor on the
// channel average) and the per-sample tape stage. The amounts come from the
// processor's smoothers, which the stages advance.
class TubeTapeStages
{
public:
    // One-pole coefficients that depend only on the sample rate.
    struct TimeConstants
    {
        float tapeRise = 0.0f; // tape shaper envelope, 0.5 ms
        float tapeFall = 0.0f; // tape shaper envelope, 10 ms
        float driftSmooth = 0.0f; // drift walk smoothing, applied once per block
        float levelAttack = 0.0f; // level detector, 4 ms
        float levelReleaseFast = 0.0f; // level detector, 50 ms
        float levelReleaseSlow = 0.0f; // level detector, 200 ms
        float dcBlock = 0.0f; // detector DC blocker, 90 Hz
        float tapeActivity = 0.0f; // tape fade in and out, 10 ms
    };

    // What the processor lends the stages for one block.
    struct Controls
    {
        juce::SmoothedValue<float>& tubeSmoother;
        juce::SmoothedValue<float>& tapeSmoother;
        float& tapeActivity;
        const TimeConstants& timeConstants;
    };

    // The tape amounts for one sample, derived from the tape smoother.
    struct TapeValues
    {
        float tape = 0.0f;
        float curve = 0.0f;
        float curve15 = 0.0f;
        float tapeComp = 1.0f;
    };

    // The level stage's answer for one sample.
    struct LevelResult
    {
        float levelGain = 1.0f;
        float levelCubic = 0.0f;
    };

    TubeTapeStages (TubeTapePass& pass, const TubeTapeBlockInputs& inputs, Controls controls) noexcept;

    void process (float* const* channels) noexcept;

    LevelResult processTapeLevel (float detectorInput, const TapeValues& values) noexcept;
    float processTapeSample (int channel, float x, const TapeValues& values, float activity, LevelResult level) noexcept;

    static TapeValues makeTapeValues (float tape) noexcept;
    static float tapeLowpassPole (float cutoff, float sampleRate) noexcept;

private:
    struct TubeValues
    {
        float drive = 0.0f;
        float comp = 1.0f;
    };

    static TubeValues makeTubeValues (float tube) noexcept;

    void advanceDriftWalk() noexcept;
    void processSamples (float* const* channels) noexcept;
    float processTubeSample (int channel, float x, const TubeValues& values) noexcept;
    void healState() noexcept;

    TubeTapePass& pass;
    TubeTapePassState& state;
    const TubeTapeBlockInputs& inputs;
    Controls controls;
    float restingLowpassPole = 0.0f;
};
