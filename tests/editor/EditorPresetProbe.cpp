// Runs one editor in a process of its own, for saving under another user or a
// file-size limit, for opening it on folders that could hang it, and for loading
// what it lists as a user would.
//   zrx_editor_preset_probe construct
//   zrx_editor_preset_probe list        opens the editor and prints its preset list,
//                                       one id and its file a line, then the times
//                                       the editor took to open and to read the list
//   zrx_editor_preset_probe load ID...  loads each listed preset through the editor
//                                       and prints its id and the TUBE value it set
//   zrx_editor_preset_probe save NAME   prints the dialog's title, its message and
//                                       the active slot's preset name
//   zrx_editor_preset_probe delete ID   names the active slot after the preset (as
//                                       a restored state does), confirms its
//                                       deletion and prints the same
#include "editor/BrasswickZRXAudioProcessorEditor.h"
#include "editor/dialogs/ConfirmContent.h"
#include "editor/dialogs/EmbeddedDialogHost.h"
#include "engine/ParameterLayout.h"
#include "presets/FileNameText.h"

#include <csignal>
#include <iostream>

namespace
{
KyvDialog::ConfirmContent* openMessage (BrasswickZRXAudioProcessorEditor& editor)
{
    auto* host = dynamic_cast<KyvDialog::EmbeddedDialogHost*> (editor.activeDialogHost.getComponent());
    return host != nullptr ? dynamic_cast<KyvDialog::ConfirmContent*> (host->getContent()) : nullptr;
}

// The processor's editor, opened as a host opens it; null when it is none of ours.
std::unique_ptr<BrasswickZRXAudioProcessorEditor> openEditor (BrasswickZRXAudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> base (processor.createEditorIfNeeded());

    if (dynamic_cast<BrasswickZRXAudioProcessorEditor*> (base.get()) == nullptr)
        return nullptr;

    return std::unique_ptr<BrasswickZRXAudioProcessorEditor> (static_cast<BrasswickZRXAudioProcessorEditor*> (base.release()));
}

void printMessageAndSlot (BrasswickZRXAudioProcessorEditor& editor)
{
    const auto* message = openMessage (editor);

    std::cout << (message != nullptr ? message->titleLabel.getText() : juce::String ("(no dialog)")) << "\n"
              << (message != nullptr ? message->messageLabel.getText() : juce::String()) << "\n"
              << editor.slotPresetNames[0] << std::endl;
}
} // namespace

int main (int argc, char** argv)
{
    // Past a file-size limit a write should fail, not end the process.
    std::signal (SIGXFSZ, SIG_IGN);

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::String command = argc > 1 ? argv[1] : "";

    BrasswickZRXAudioProcessor processor;

    if (command == "construct")
        return 0;

    if (command == "list")
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const auto editor = openEditor (processor);
        const auto openedAfterMs = juce::Time::getMillisecondCounterHiRes() - started;

        if (editor == nullptr)
            return 3;

        const auto readStarted = juce::Time::getMillisecondCounterHiRes();
        editor->refreshPresetList();
        const auto listedAfterMs = juce::Time::getMillisecondCounterHiRes() - readStarted;

        for (const auto& entry : editor->presetList)
            std::cout << entry.id << "\t" << FileNameText::textOf (editor->presetFileForId (entry.id)) << "\n";

        std::cout << "opened in " << openedAfterMs << " ms, listed in " << listedAfterMs << " ms" << std::endl;
        return 0;
    }

    if (command == "load" && argc > 2)
    {
        const auto editor = openEditor (processor);

        if (editor == nullptr)
            return 3;

        for (int i = 2; i < argc; ++i)
        {
            const auto id = juce::String::fromUTF8 (argv[i]);
            editor->loadPresetByName (id);
            std::cout << id << "\t" << processor.parameters.getRawParameterValue (ParameterIds::tubeMix)->load() << "\n";
        }

        std::cout << std::flush;
        return 0;
    }

    if (command == "save" && argc > 2)
    {
        const auto editor = openEditor (processor);

        if (editor == nullptr)
            return 3;

        editor->savePresetAction (juce::String::fromUTF8 (argv[2]));
        printMessageAndSlot (*editor);
        return 0;
    }

    if (command == "delete" && argc > 2)
    {
        processor.setSlotPresetName (0, juce::String::fromUTF8 (argv[2]));
        const auto editor = openEditor (processor);

        if (editor == nullptr)
            return 3;

        editor->deletePresetAction();
        auto* question = openMessage (*editor);

        if (question == nullptr || question->okButton.onClick == nullptr)
            return 4;

        question->okButton.onClick();
        printMessageAndSlot (*editor);
        return 0;
    }

    std::cerr << "usage: zrx_editor_preset_probe construct | list | load ID... | save NAME | delete ID" << std::endl;
    return 2;
}
