#pragma once

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ibstream.h>

#include <limits>
#include <optional>

// A host's stream holding a saved state, as hosts hand one over: in reads of a
// limited length, with a size that may be off or missing, and with an answer of
// its own to a read that gives fewer bytes than asked. It lives on the stack:
// counting references never deletes it.
class PiecewiseStream final : public Steinberg::IBStream
    , public Steinberg::ISizeableStream
{
public:
    struct Behaviour
    {
        int maxBytesPerRead = std::numeric_limits<int>::max();
        // How far the reported size is off the state's; none: the stream reports no size.
        std::optional<int> sizeError = 0;
        // The answer to a read that gives fewer bytes than asked, the last one among them.
        Steinberg::tresult shortReadResult = Steinberg::kResultTrue;
        // A broken stream: each read claims one byte more than it was asked for.
        bool claimsMoreThanAsked = false;
    };

    PiecewiseStream (const juce::MemoryBlock& state, Behaviour behaviour);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32*) override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 position, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* position) override;

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kNotImplemented; }

    // The most reads between two seeks: a reader seeks to the start, then reads.
    int getMostReadsFromOneSeek() const noexcept { return mostReadsFromOneSeek; }

private:
    const juce::MemoryBlock& state;
    const Behaviour behaviour;
    size_t position = 0;
    int readsSinceSeek = 0, mostReadsFromOneSeek = 0;
};
