// Runs one editor in a process of its own, for saving under another user or a
// file-size limit, and prints what the user is told.
//   zrx_editor_preset_probe construct
//   zrx_editor_preset_probe save NAME   prints the dialog's title, its message and
//                                       the active slot's preset name
#include "editor/BrasswickZRXAudioProcessorEditor.h"
#include "editor/dialogs/ConfirmContent.h"
#include "editor/dialogs/EmbeddedDialogHost.h"

#include <csignal>
#include <iostream>

int main (int argc, char** argv)
{
    // Past a file-size limit a write should fail, not end the process.
    std::signal (SIGXFSZ, SIG_IGN);

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::String command = argc > 1 ? argv[1] : "";

    BrasswickZRXAudioProcessor processor;

    if (command == "construct")
        return 0;

    if (command == "save" && argc > 2)
    {
        std::unique_ptr<juce::AudioProcessorEditor> base (processor.createEditorIfNeeded());
        auto* editor = dynamic_cast<BrasswickZRXAudioProcessorEditor*> (base.get());

        if (editor == nullptr)
            return 3;

        editor->savePresetAction (juce::String::fromUTF8 (argv[2]));

        const auto* host = dynamic_cast<KyvDialog::EmbeddedDialogHost*> (editor->activeDialogHost.getComponent());
        const auto* message = host != nullptr ? dynamic_cast<KyvDialog::ConfirmContent*> (host->getContent()) : nullptr;

        std::cout << (message != nullptr ? message->titleLabel.getText() : juce::String ("(no dialog)")) << "\n"
                  << (message != nullptr ? message->messageLabel.getText() : juce::String()) << "\n"
                  << editor->slotPresetNames[0] << std::endl;
        return 0;
    }

    std::cerr << "usage: zrx_editor_preset_probe construct | save NAME" << std::endl;
    return 2;
}
