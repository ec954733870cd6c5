/*
 * Resets or runs the filters of one tube/tape pass; the tone pairs run in their listed order, and
 * only when the block asks for them.
 */
#include "engine/dsp/TubeTapePass.h"

void TubeTapePass::resetFilters()
{
    for (auto& pair : pairs)
        resetFilterPair (pair);

    headBump.reset();
}

void TubeTapePass::processToneFilters (juce::AudioBuffer<float>& buffer, const TubeTapeBlockInputs& inputs)
{
    if (! inputs.toneFiltersRun)
        return;

    for (auto pair : tonePairs)
        processFilterChannels (buffer, inputs.numSamples, inputs.numChannels, (*this)[pair]);
}
