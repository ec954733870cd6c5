#pragma once

#include "engine/dsp/TubeTapePass.h"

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

        static TimeConstants at (float sampleRate);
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

    // The drift's one step per block, taken before the block's samples however
    // many pieces they are processed in.
    void advanceDriftWalk() noexcept;

    // The samples of a block, or of one piece of it.
    void process (float* const* channels) noexcept;

    // One sample of the level stage, on the detector input (the channel average).
    LevelResult processTapeLevel (float detectorInput, const TapeValues& values) noexcept;

    static TapeValues makeTapeValues (float tape) noexcept;
    static float tapeLowpassPole (float cutoff, float sampleRate) noexcept;

    // The stages run over chunks of this many samples, one filter at a time, so
    // that each filter runs its unrolled block loop.
    static constexpr int chunkSize = 64;

private:
    struct TubeValues
    {
        float drive = 0.0f;
        float comp = 1.0f;
    };

    // Per-sample values of one chunk, one array each so that loops over them
    // vectorise.
    struct ChunkValues
    {
        using Values = std::array<float, chunkSize>;

        Values tubeDrive, tubeComp;
        Values tape, curve, curve15, tapeComp;
        Values activity, levelGain, levelCubic;

        TapeValues tapeAt (size_t i) const noexcept { return { tape[i], curve[i], curve15[i], tapeComp[i] }; }
    };

    static TubeValues makeTubeValues (float tube) noexcept;

    void processSamples (float* const* channels) noexcept;
    void fillChunkValues (ChunkValues& values, int numSamples, bool tubeSmoothing, bool tapeSmoothing, bool activityRuns) noexcept;
    void processTubeChunk (int channel, float* samples, int numSamples, const ChunkValues& values) noexcept;
    void processTapeChunk (int channel, float* samples, int numSamples, const ChunkValues& values) noexcept;
    void runFilter (TubeTapePass::Pair pair, int channel, float* samples, int numSamples) noexcept;
    void healState() noexcept;

    TubeTapePass& pass;
    TubeTapePassState& state;
    const TubeTapeBlockInputs& inputs;
    Controls controls;
    TubeValues tubeNow;
    TapeValues tapeNow;
    float restingLowpassPole = 0.0f;
};
