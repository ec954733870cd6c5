#pragma once

#include <juce_core/juce_core.h>

// The milliseconds that timed behaviours measure their windows by: the hover
// fades, the knobs' value hold, the preset menu's reopen block, the info panel's
// click-away trail and the parameter-tracking windows of the editor and the
// processor. It reads the framework's millisecond counter unless another source
// has been set, which lets a test move time on instead of waiting for it.
// Reading it is an atomic load and a call, so the audio thread may read it.
namespace MillisecondClock
{
using Source = juce::uint32 (*)() noexcept;

juce::uint32 now() noexcept;

// Replaces the source; nullptr goes back to the framework's counter.
void setSource (Source source) noexcept;
} // namespace MillisecondClock
