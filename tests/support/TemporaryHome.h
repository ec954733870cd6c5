#pragma once

#include <juce_core/juce_core.h>

// Gives the test process a home folder of its own for as long as it lives, so no
// test reads or writes the user's real preset folders and parallel test processes
// never share one.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

private:
    juce::File folder;
};
