// setStateInformation on arbitrary bytes, as a host project hands them over.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = FuzzSupport::processor();
    processor.setStateInformation (data, (int) size);
    FuzzSupport::requireSaneParameters();

    // What was taken in is written out again and must read back.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    FuzzSupport::require (! state.isEmpty());
    processor.setStateInformation (state.getData(), (int) state.getSize());
    FuzzSupport::requireSaneParameters();
    return 0;
}
