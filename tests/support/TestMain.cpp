#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The framework's message manager must exist for parameter stores, timers and
// asynchronous updates; every test executable starts it once.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
