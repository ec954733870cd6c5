// setStateInformation on arbitrary bytes, as a host project hands them over.

#include "FuzzSupport.h"
#include "presets/FileNameText.h"

#include <cstring>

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

// The bytes after the document a state declares and its terminating zero (where a
// host keeps data of its own), or all of them when it declares none there.
std::string_view bytesAfterTheDocument (const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    constexpr size_t headerBytes = 8;

    if (size >= headerBytes && std::memcmp (bytes, "VC2!", 4) == 0)
    {
        const auto end = headerBytes + (size_t) juce::ByteOrder::littleEndianInt (bytes + 4) + 1;

        if (end <= size)
            return { bytes + end, size - end };
    }

    return { bytes, size };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = FuzzSupport::processor();
    processor.setStateInformation (data, (int) size);
    FuzzSupport::requireSaneParameters();

    // Those bytes also name slot B's preset, as a preset file's name does: a folder
    // from another system may hold any bytes in one, read as the preset folders read
    // names, and the slot must store the name in a form the state can hold.
    const auto fileName = bytesAfterTheDocument (data, size);
    processor.setSlotPresetName (1, FileNameText::decode (fileName));

    // Whatever was taken in is written out in a form that reads back as it was:
    // saved, loaded and saved again, the bytes are the same. (Until a state is
    // taken in, the active slot has no baseline, and a load captures one.)
    const auto state = savedState (processor);
    FuzzSupport::require (! state.isEmpty());
    reopened().setStateInformation (state.getData(), (int) state.getSize());
    FuzzSupport::require (! processor.stateInitialised || savedState (reopened()) == state);
    return 0;
}
