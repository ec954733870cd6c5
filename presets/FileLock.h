#pragma once

#include <juce_core/juce_core.h>

// An exclusive lock on a file, for processes that must take turns. The system
// lets go of it when its holder ends, however it ends, so a crash blocks nobody.
class FileLock
{
public:
    // Creates the file when it is missing and waits for the lock at most this long
    // by MillisecondClock; without the lock by then, isHeld() is false. Anything
    // else in the file's place (a folder, a link, a pipe) is never held.
    FileLock (const juce::File& file, juce::uint32 maxWaitMilliseconds);
    ~FileLock();

    bool isHeld() const noexcept;

private:
#if JUCE_WINDOWS
    void* handle = nullptr;
#else
    int descriptor = -1;
#endif

    JUCE_DECLARE_NON_COPYABLE (FileLock)
};
