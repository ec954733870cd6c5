#pragma once

#include "engine/dsp/FilterPair.h"
#include "engine/dsp/PreciseFilterPair.h"

// Running state of one tube/tape pass besides its filters.
struct TubeTapePassState
{
    std::array<float, 2> tapeEnvelope {};
    std::array<float, 2> tapeLowpassState {};
    float driftWalk = 0.0f;
    float driftWalkSmoothed = 0.0f;
    float levelEnvelope = 0.0f;
    float levelReductionDb = 0.0f;
    float dcBlockIn = 0.0f;
    float dcBlockOut = 0.0f;
};

// What one block tells a pass; fixed for the whole block.
struct TubeTapeBlockInputs
{
    int numSamples = 0;
    int numChannels = 0;
    bool toneFiltersRun = false;
    bool tubeActive = false;
    bool tapeEngaged = false;
    float driftStep = 0.0f;
    float tapeActiveF = 0.0f;
    bool useTanh27 = true;
    float sampleRate = 44100.0f;
};

// The filters and state of one complete tube/tape pass. The processor runs one pass
// on the buffer and a second one while the tone order changes.
struct TubeTapePass
{
    enum Pair
    {
        toneLowShelf,
        toneHighShelf,
        tonePresencePeak,
        tubeInputPeak,
        tubeOutputPeak,
        tapeLowBump,
        tapePreEmphasis,
        tapeDeEmphasis,
        tapeSplitHighPass,
        tapeHighShelf4k,
        tapeHighShelf10k,
        tapeMidPeak,
        tapePresenceDip,
        numPairs
    };

    static constexpr std::array<Pair, 3> tonePairs { toneLowShelf, toneHighShelf, tonePresencePeak };

    FilterPair& operator[] (Pair pair) noexcept { return pairs[(size_t) pair]; }

    void resetFilters();
    void processToneFilters (juce::AudioBuffer<float>& buffer, const TubeTapeBlockInputs& inputs);

    std::array<FilterPair, numPairs> pairs;

    // The tape's fixed 80 Hz head bump, last in its post chain.
    PreciseFilterPair headBump;
    TubeTapePassState state;
};
