#include "TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    TemporaryHome home;
    // The framework's message manager must exist for parameter stores, timers and
    // asynchronous updates.
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
