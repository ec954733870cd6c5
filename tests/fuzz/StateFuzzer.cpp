// setStateInformation on arbitrary bytes, as a host project hands them over.

#include "FuzzSupport.h"

namespace
{
juce::MemoryBlock savedState (BrasswickZRXAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// Where each saved state is loaded again, as a host reopening the project does: an
// instance that refused it would keep what it held, which in the same instance
// would look like the state itself.
BrasswickZRXAudioProcessor& reopened()
{
    FuzzSupport::processor();
    static BrasswickZRXAudioProcessor instance;
    return instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = FuzzSupport::processor();
    processor.setStateInformation (data, (int) size);
    FuzzSupport::requireSaneParameters();

    // Whatever was taken in is written out in a form that reads back as it was:
    // saved, loaded and saved again, the bytes are the same. (Until a state is
    // taken in, the active slot has no baseline, and a load captures one.)
    const auto state = savedState (processor);
    FuzzSupport::require (! state.isEmpty());
    reopened().setStateInformation (state.getData(), (int) state.getSize());
    FuzzSupport::require (! processor.stateInitialised || savedState (reopened()) == state);
    return 0;
}
