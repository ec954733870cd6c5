#pragma once

// Counts heap allocations and mutex locks made on the calling thread while a watch
// is alive. The test binary replaces malloc, calloc, realloc, aligned allocation
// and pthread_mutex_lock with counting versions that forward to the C library.
class ScopedRealtimeWatch
{
public:
    ScopedRealtimeWatch();
    ~ScopedRealtimeWatch();

    int allocations() const;
    int locks() const;

    ScopedRealtimeWatch (const ScopedRealtimeWatch&) = delete;
    ScopedRealtimeWatch& operator= (const ScopedRealtimeWatch&) = delete;
};
