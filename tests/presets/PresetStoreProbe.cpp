// Runs one preset store in a process of its own, for the behaviour that depends
// on the process: the factory installation of its first store, and saving under
// another user or a file-size limit.
//   zrx_preset_probe construct
//   zrx_preset_probe save NAME      prints the result's code and message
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

    ParameterHost host;
    PresetManager store (host.parameters, "ZRX");

    if (command == "construct")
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

    std::cerr << "usage: zrx_preset_probe construct | save NAME" << std::endl;
    return 2;
}
