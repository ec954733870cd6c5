// setStateInformation on arbitrary bytes, as a host project hands them over.

#include "FuzzSupport.h"

namespace
{
juce::MemoryBlock savedState()
{
    juce::MemoryBlock state;
    FuzzSupport::processor().getStateInformation (state);
    return state;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = FuzzSupport::processor();
    processor.setStateInformation (data, (int) size);
    FuzzSupport::requireSaneParameters();

    // Whatever was taken in is written out in a form that reads back as it was:
    // saved, loaded and saved again, the bytes are the same.
    const auto state = savedState();
    FuzzSupport::require (! state.isEmpty());
    processor.setStateInformation (state.getData(), (int) state.getSize());
    FuzzSupport::requireSaneParameters();
    FuzzSupport::require (savedState() == state);
    return 0;
}
