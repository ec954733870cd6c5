#include "TemporaryHome.h"

#include <cstdio>
#include <cstdlib>
#include <string>

juce::File createUniqueTemporaryFolder (const juce::String& prefix)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();

    if (::mkdtemp (pattern.data()) == nullptr)
        return {};

    return juce::File (juce::String::fromUTF8 (pattern.c_str()));
}

TemporaryHome::TemporaryHome()
    : home (createUniqueTemporaryFolder ("zrx-test-home"))
    , previousHome (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
{
    if (home == juce::File())
    {
        std::perror ("no temporary home folder for the tests");
        std::exit (EXIT_FAILURE);
    }

    ::unsetenv ("XDG_CONFIG_HOME");
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    if (previousHome.isEmpty())
        ::unsetenv ("HOME");
    else
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);

    home.deleteRecursively();
}

void ageFolders (const juce::File& folder)
{
    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findDirectories, juce::File::FollowSymlinks::no))
        entry.getFile().setLastModificationTime (anHourAgo);

    folder.setLastModificationTime (anHourAgo);
}
