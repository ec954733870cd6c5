// Runs one preset store in a process of its own, for the behaviour that depends
// on the process: the factory installation of its first store, saving under
// another user or a file-size limit, processes that start at once, an import
// that a crash ends, and the preset list's folder reads as another user or
// without free file descriptors.
//   zrx_preset_probe construct
//   zrx_preset_probe construct-when FILE   prints "ready", then constructs the
//                                          store as soon as FILE exists
//   zrx_preset_probe construct-ended-at-limit
//                                          constructs the store, and a write past
//                                          the file-size limit ends the process as
//                                          a crash would
//   zrx_preset_probe save NAME             prints the result's code and message
//   zrx_preset_probe scan-twice FOLDER until FILE
//                                          scans FOLDER as the preset list does and
//                                          prints "first" and the count, then scans
//                                          again with the same cache once FILE
//                                          exists and prints "again", that count,
//                                          "fresh" and a new cache's count
//   zrx_preset_probe scan-twice FOLDER without-descriptors
//                                          the same, the first scan made while the
//                                          process has no free file descriptor
#include "ParameterHost.h"
#include "presets/PresetFolderCache.h"
#include "presets/PresetManager.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
// Opens files until the process may open no more; closing what it returns frees them.
std::vector<int> useUpFileDescriptors()
{
    // A low limit keeps the number of files to open small.
    rlimit limit {};
    getrlimit (RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t> (limit.rlim_cur, 256);
    setrlimit (RLIMIT_NOFILE, &limit);

    std::vector<int> opened;

    for (int descriptor; (descriptor = ::open ("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        opened.push_back (descriptor);

    return opened;
}

int scanTwice (const juce::File& folder, const juce::String& firstScanCondition, const juce::File& startAgain)
{
    PresetFolderCache cache (PresetPaths::filesystemPathOf (folder));
    const auto withoutDescriptors = firstScanCondition == "without-descriptors";
    const auto usedUp = withoutDescriptors ? useUpFileDescriptors() : std::vector<int>();
    const auto first = cache.scan().files.size();

    for (const auto descriptor : usedUp)
        ::close (descriptor);

    std::cout << "first " << first << std::endl;

    if (! withoutDescriptors)
        while (! startAgain.exists())
            juce::Thread::sleep (1);

    const auto again = cache.scan().files.size();
    std::cout << "again " << again << " fresh " << PresetFolderCache (PresetPaths::filesystemPathOf (folder)).scan().files.size() << std::endl;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";

    // Past a file-size limit a write should fail, not end the process, unless the
    // end is what is asked for.
    if (command != "construct-ended-at-limit")
        std::signal (SIGXFSZ, SIG_IGN);

    const juce::ScopedJuceInitialiser_GUI framework;

    if (command == "scan-twice" && argc > 3)
        return scanTwice (juce::File (juce::String::fromUTF8 (argv[2])), argv[3], argc > 4 ? juce::File (juce::String::fromUTF8 (argv[4])) : juce::File());

    if (command == "construct-when" && argc > 2)
    {
        const juce::File start (juce::String::fromUTF8 (argv[2]));
        std::cout << "ready" << std::endl;

        while (! start.exists())
            juce::Thread::sleep (1);
    }

    ParameterHost host;
    PresetManager store (host.parameters, "ZRX");

    if (command == "construct" || command == "construct-when" || command == "construct-ended-at-limit")
        return 0;

    if (command == "save" && argc > 2)
    {
        juce::String savedId;
        juce::File savedFile;
        const auto result = store.saveUserPreset (juce::String::fromUTF8 (argv[2]), savedId, savedFile);
        std::cout << result.code << "\n"
                  << result.message << std::endl;
        return 0;
    }

    std::cerr << "usage: zrx_preset_probe construct | construct-when FILE | construct-ended-at-limit | save NAME | scan-twice FOLDER (until FILE | without-descriptors)" << std::endl;
    return 2;
}
