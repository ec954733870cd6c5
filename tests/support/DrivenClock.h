#pragma once

#include <juce_core/juce_core.h>

// Takes over the clock of the timed behaviours for as long as it lives: time
// stands still from the moment it is made until the test moves it on, so a test
// asserts at exact instants instead of sleeping and hoping. One at a time.
class DrivenClock
{
public:
    DrivenClock();
    ~DrivenClock();

    juce::uint32 now() const noexcept;
    void advance (juce::uint32 milliseconds) noexcept;
    // Moves on to an instant no earlier than now().
    void advanceTo (juce::uint32 instant) noexcept;
    // From now on, time moves on by this much at each reading of MillisecondClock:
    // code that waits by the clock sees its time pass at the pace it looks, however
    // busy the machine.
    void advanceAtEachReading (juce::uint32 milliseconds) noexcept;

    JUCE_DECLARE_NON_COPYABLE (DrivenClock)
};
