/*
 * Serves a borrowed memory block to a VST3 reader, cutting reads to a set length and answering
 * short reads, size requests and interface queries as its Behaviour says. read and seek share
 * position and readsSinceSeek; each seek resets the count, and mostReadsFromOneSeek keeps the
 * longest run.
 */
#include "PiecewiseStream.h"

#include <algorithm>
#include <cstring>

PiecewiseStream::PiecewiseStream (const juce::MemoryBlock& stateIn, Behaviour behaviourIn)
    : state (stateIn)
    , behaviour (behaviourIn)
{
}

Steinberg::tresult PLUGIN_API PiecewiseStream::queryInterface (const Steinberg::TUID iid, void** object)
{
    // FUnknown is handed out as the IBStream base, since both bases derive from it and a plain
    // cast would be ambiguous.
    QUERY_INTERFACE (iid, object, Steinberg::FUnknown::iid, Steinberg::IBStream)
    QUERY_INTERFACE (iid, object, Steinberg::IBStream::iid, Steinberg::IBStream)

    if (behaviour.sizeError.has_value())
        QUERY_INTERFACE (iid, object, Steinberg::ISizeableStream::iid, Steinberg::ISizeableStream)

    *object = nullptr;
    return Steinberg::kNoInterface;
}

Steinberg::tresult PLUGIN_API PiecewiseStream::read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead)
{
    mostReadsFromOneSeek = std::max (mostReadsFromOneSeek, ++readsSinceSeek);
    const auto wanted = (size_t) std::max (0, numBytes);
    // With 10 bytes, position 8, 5 asked and at most 4 per read, min(5, 4, 2) copies 2 and the
    // read counts as short.
    const auto count = std::min ({ wanted, (size_t) behaviour.maxBytesPerRead, state.getSize() - position });
    std::memcpy (buffer, static_cast<const char*> (state.getData()) + position, count);
    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = behaviour.claimsMoreThanAsked ? numBytes + 1 : (Steinberg::int32) count;

    // A negative request copies nothing and is not short, so it answers kResultTrue.
    return count < wanted ? behaviour.shortReadResult : Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API PiecewiseStream::seek (Steinberg::int64 newPosition, Steinberg::int32 mode, Steinberg::int64* result)
{
    if (mode != kIBSeekSet || newPosition < 0 || (size_t) newPosition > state.getSize())
        return Steinberg::kInvalidArgument;

    position = (size_t) newPosition;
    readsSinceSeek = 0;

    if (result != nullptr)
        *result = newPosition;

    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API PiecewiseStream::tell (Steinberg::int64* result)
{
    if (result == nullptr)
        return Steinberg::kInvalidArgument;

    *result = (Steinberg::int64) position;
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API PiecewiseStream::getStreamSize (Steinberg::int64& size)
{
    size = (Steinberg::int64) state.getSize() + *behaviour.sizeError;
    return Steinberg::kResultTrue;
}
