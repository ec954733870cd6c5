/*
 * Replaces MillisecondClock's source with a counter held in file-level atomics, so each reading
 * returns drivenNow after adding the per-reading step. The constructor seeds the counter from the
 * real counter and installs the source. The destructor removes the source and zeroes the step, so
 * a later clock starts still.
 */
#include "DrivenClock.h"

#include "engine/MillisecondClock.h"

#include <atomic>

namespace
{
std::atomic<juce::uint32> drivenNow { 0 };
std::atomic<juce::uint32> stepAtEachReading { 0 };
std::atomic<bool> driven { false };

juce::uint32 readDrivenNow() noexcept
{
    return drivenNow += stepAtEachReading.load();
}
} // namespace

DrivenClock::DrivenClock()
{
    // Only one driven clock may live at a time, since every instance would share these atomics.
    jassert (! driven.load());
    driven = true;

    // Starting from the real counter keeps deadlines set before the take-over in step.
    drivenNow = juce::Time::getMillisecondCounter();
    MillisecondClock::setSource (readDrivenNow);
}

DrivenClock::~DrivenClock()
{
    MillisecondClock::setSource (nullptr);
    stepAtEachReading = 0;
    driven = false;
}

juce::uint32 DrivenClock::now() const noexcept
{
    return drivenNow.load();
}

void DrivenClock::advance (juce::uint32 milliseconds) noexcept
{
    drivenNow += milliseconds;
}

void DrivenClock::advanceTo (juce::uint32 instant) noexcept
{
    jassert (instant >= now());
    drivenNow = instant;
}

void DrivenClock::advanceAtEachReading (juce::uint32 milliseconds) noexcept
{
    stepAtEachReading = milliseconds;
}
