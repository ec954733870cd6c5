#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Every test process gets a home folder of its own, so no test reads or writes the
// user's real preset folders and parallel test processes never share one.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        // mkdtemp creates the folder atomically, so processes started together
        // never share one.
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("zrx-test-home-XXXXXX")
                           .getFullPathName()
                           .toStdString();

        if (::mkdtemp (pattern.data()) == nullptr)
        {
            std::perror ("no temporary home folder for the tests");
            std::exit (EXIT_FAILURE);
        }

        folder = juce::File (pattern);

        ::unsetenv ("XDG_CONFIG_HOME");
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

private:
    juce::File folder;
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
