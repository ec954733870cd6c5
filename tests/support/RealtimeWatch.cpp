/*
 * Replaces the C allocation functions and pthread_mutex_lock for the whole test binary. Each
 * replacement bumps a thread-local counter when its thread has a watch running, then hands the
 * call on. Allocations go to the C library's __libc_ entry points. The lock goes to the next
 * pthread_mutex_lock that dlsym finds, so the replacements do not call back into themselves.
 */
#include "RealtimeWatch.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstddef>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
// Thread-local, so allocations and locks made by other threads while a watch is alive are not
// counted.
thread_local bool watching = false;
thread_local int allocationCount = 0;
thread_local int lockCount = 0;

void noteAllocation()
{
    if (watching)
        ++allocationCount;
}

using MutexLock = int (*) (pthread_mutex_t*);

MutexLock realMutexLock()
{
    static const auto function = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    return function;
}
} // namespace

extern "C"
{
    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (watching)
            ++lockCount;

        return realMutexLock() (mutex);
    }
}

ScopedRealtimeWatch::ScopedRealtimeWatch()
{
    // Resolves the real lock before counting starts, so any allocation or lock made by that first
    // lookup falls outside a watch's counts.
    realMutexLock();
    allocationCount = 0;
    lockCount = 0;
    // Counters are reset first and watching is set last, so only what follows construction is
    // counted.
    watching = true;
}

ScopedRealtimeWatch::~ScopedRealtimeWatch()
{
    watching = false;
}

int ScopedRealtimeWatch::allocations() const
{
    return allocationCount;
}

int ScopedRealtimeWatch::locks() const
{
    return lockCount;
}
