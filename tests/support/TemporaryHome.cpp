#include "TemporaryHome.h"

#include <cstdio>
#include <cstdlib>
#include <string>

TemporaryHome::TemporaryHome()
{
    // mkdtemp creates the folder atomically, so processes started together never
    // share one.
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

TemporaryHome::~TemporaryHome()
{
    folder.deleteRecursively();
}
