/*
 * Gives the tests a private HOME in a fresh temporary folder, along with folder helpers that work
 * on the standard library's byte paths. TemporaryHome creates the folder, unsets XDG_CONFIG_HOME
 * and points HOME at the folder. Its destructor restores or unsets HOME and removes the folder
 * with everything in it. ageFolders backdates the modification times across a folder tree.
 */
#include "TemporaryHome.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Built here, not by the plug-in's code: the host tests load the plug-in alone.
std::filesystem::path pathOf (const juce::File& file)
{
    const auto utf8 = file.getFullPathName().toStdString();
    // The path's UTF-8 bytes are handed over unchanged as a u8string, so the standard path names
    // the same bytes as the File.
    return std::filesystem::path (std::u8string (utf8.begin(), utf8.end()));
}
} // namespace

juce::File createUniqueTemporaryFolder (const juce::String& prefix)
{
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable string;
    // its failure comes back as an empty File.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();

    if (::mkdtemp (pattern.data()) == nullptr)
        return {};

    return juce::File (juce::String::fromUTF8 (pattern.c_str()));
}

TemporaryHome::TemporaryHome()
    : home (createUniqueTemporaryFolder ("zrx-test-home"))
    , previousHome (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
{
    // An empty File means no folder was made; the process exits rather than run the tests without
    // a home of their own.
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
    // An empty previous value is taken as HOME having been unset, so it is unset again.
    if (previousHome.isEmpty())
        ::unsetenv ("HOME");
    else
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);

    removeFolder (home);
}

// The standard library's walk takes names as bytes; the framework's decodes them
// as UTF-8, which names from other systems are not.
void removeFolder (const juce::File& folder)
{
    // Errors go into error and are dropped, so a folder already gone or partly undeletable does
    // not throw.
    std::error_code error;
    std::filesystem::remove_all (pathOf (folder), error);
}

void ageFolders (const juce::File& folder)
{
    const auto top = pathOf (folder);
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours (1);
    std::error_code error;

    // The walk stops at the first error. Symlinked folders are skipped, since setting their time
    // would reach the target outside the tree.
    for (std::filesystem::recursive_directory_iterator it (top, error), end; ! error && it != end; it.increment (error))
        if (it->is_directory() && ! it->is_symlink())
            std::filesystem::last_write_time (it->path(), anHourAgo, error);

    // The walk does not yield its starting folder, so the top is set on its own.
    std::filesystem::last_write_time (top, anHourAgo, error);
}
