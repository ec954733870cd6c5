/*
 * Keeps the time source in an atomic function pointer, so now() calls whichever source setSource
 * stored last; the release store pairs with the acquire load, so a reader that sees the new
 * pointer sees it complete.
 */
#include "MillisecondClock.h"

#include <atomic>

namespace MillisecondClock
{
namespace
{
juce::uint32 frameworkCounter() noexcept
{
    return juce::Time::getMillisecondCounter();
}

std::atomic<Source> source { frameworkCounter };
static_assert (std::atomic<Source>::is_always_lock_free);
} // namespace

juce::uint32 now() noexcept
{
    return source.load (std::memory_order_acquire)();
}

void setSource (Source newSource) noexcept
{
    source.store (newSource != nullptr ? newSource : frameworkCounter, std::memory_order_release);
}
} // namespace MillisecondClock
