/*
 * Takes an exclusive lock on a file between processes, creating the file when it is missing. The
 * constructor opens the file and, through waitFor, retries a non-blocking lock every 5 ms until it
 * succeeds, fails outright or the wait runs out. It keeps the handle or descriptor only when the
 * lock was taken, so isHeld reports whether it was. The destructor releases the lock by closing
 * it. A failed open or a timeout leaves the object constructed but not holding. Windows locks with
 * LockFileEx, other systems with flock.
 */
#include "FileLock.h"

#include "engine/MillisecondClock.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
constexpr int pollMilliseconds = 5;

// Tries until tryLock gives an answer or the wait is over.
template <typename TryLock>
bool waitFor (TryLock tryLock, juce::uint32 maxWaitMilliseconds)
{
    const auto start = MillisecondClock::now();

    for (;;)
    {
        if (const auto result = tryLock(); result.has_value())
            return *result;

        // The check comes after a try, so a wait of 0 still makes exactly one attempt.
        if (MillisecondClock::now() - start >= maxWaitMilliseconds)
            return false;

        // The total wait can overrun the limit by up to one poll interval and one try.
        juce::Thread::sleep (pollMilliseconds);
    }
}
} // namespace

#if JUCE_WINDOWS

namespace
{
// Nothing while another process holds the lock.
std::optional<bool> tryToLock (HANDLE file)
{
    // Locks the single byte at offset zero, the range every lock on this file asks for.
    OVERLAPPED wholeFile {};

    if (LockFileEx (file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &wholeFile))
        return true;

    // A lock held elsewhere means retry; any other error gives up at once.
    return GetLastError() == ERROR_LOCK_VIOLATION ? std::nullopt : std::optional<bool> (false);
}
} // namespace

FileLock::FileLock (const juce::File& file, juce::uint32 maxWaitMilliseconds)
{
    // Read access is enough for LockFileEx. The share flags let other processes open the same file
    // to compete for the lock, and OPEN_ALWAYS creates the file when it is missing.
    const auto opened = CreateFileW (file.getFullPathName().toWideCharPointer(),
                                     GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr,
                                     OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_HIDDEN,
                                     nullptr);

    if (opened == INVALID_HANDLE_VALUE)
        return;

    const auto locked = waitFor ([opened]
                                 { return tryToLock (opened); },
                                 maxWaitMilliseconds);

    if (locked)
        handle = opened;
    else
        CloseHandle (opened);
}

FileLock::~FileLock()
{
    if (handle != nullptr)
        CloseHandle (handle);
}

bool FileLock::isHeld() const noexcept
{
    return handle != nullptr;
}

#else

namespace
{
// Nothing while another process holds the lock.
std::optional<bool> tryToLock (int descriptor)
{
    if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        return true;

    // EWOULDBLOCK means another holder and EINTR an interrupted call; both retry, while other
    // errors fail.
    return errno == EWOULDBLOCK || errno == EINTR ? std::nullopt : std::optional<bool> (false);
}
} // namespace

FileLock::FileLock (const juce::File& file, juce::uint32 maxWaitMilliseconds)
{
    // Not through a link, and without waiting on a pipe that someone named so.
    const auto opened = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);

    if (opened < 0)
        return;

    // A pipe or a device is no file that processes agree to take turns on.
    if (struct stat info; ::fstat (opened, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (opened);
        return;
    }

    const auto locked = waitFor ([opened]
                                 { return tryToLock (opened); },
                                 maxWaitMilliseconds);

    if (locked)
        descriptor = opened;
    else
        ::close (opened);
}

FileLock::~FileLock()
{
    // Closing the descriptor also releases its flock.
    if (descriptor >= 0)
        ::close (descriptor);
}

bool FileLock::isHeld() const noexcept
{
    return descriptor >= 0;
}

#endif
