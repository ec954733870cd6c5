#include "MessageLoop.h"

#include <thread>

// The framework's own dispatcher for one queued message on Linux; the plug-in
// build leaves its modal loops out, so the tests pump messages through it.
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
void dispatchPendingMessages()
{
    while (juce::detail::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
} // namespace

bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        dispatchPendingMessages();

        if (condition())
            return true;

        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

void runMessageLoopFor (int milliseconds)
{
    runMessageLoopUntil ([]
                         { return false; },
                         milliseconds);
}
