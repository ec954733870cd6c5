#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
// Every test process gets a home folder of its own, so no test reads or writes the
// user's real preset folders and parallel test processes never share one.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        ::unsetenv ("XDG_CONFIG_HOME");
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        folder.createDirectory();
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

private:
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("zrx-test-home-", "", false);
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    TemporaryHome home;
    // The framework's message manager must exist for parameter stores, timers and
    // asynchronous updates.
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
