// Runs one preset store in a process of its own, for the behaviour that depends
// on the process: the factory installation of its first store, saving under
// another user or a file-size limit, and processes that start at once.
//   zrx_preset_probe construct
//   zrx_preset_probe construct-when FILE   prints "ready", then constructs the
//                                          store as soon as FILE exists
//   zrx_preset_probe save NAME             prints the result's code and message
#include "ParameterHost.h"
#include "presets/PresetManager.h"

#include <csignal>
#include <iostream>

int main (int argc, char** argv)
{
    // Past a file-size limit a write should fail, not end the process.
    std::signal (SIGXFSZ, SIG_IGN);

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::String command = argc > 1 ? argv[1] : "";

    if (command == "construct-when" && argc > 2)
    {
        const juce::File start (juce::String::fromUTF8 (argv[2]));
        std::cout << "ready" << std::endl;

        while (! start.exists())
            juce::Thread::sleep (1);
    }

    ParameterHost host;
    PresetManager store (host.parameters, "ZRX");

    if (command == "construct" || command == "construct-when")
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

    std::cerr << "usage: zrx_preset_probe construct | construct-when FILE | save NAME" << std::endl;
    return 2;
}
