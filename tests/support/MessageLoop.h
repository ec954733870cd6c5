#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs the framework's message loop on the test thread until the condition holds
// or the time runs out; returns the condition's last answer.
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 2000);

// Runs the message loop for a while, delivering whatever is queued.
void runMessageLoopFor (int milliseconds);
