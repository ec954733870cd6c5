#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace KyvDialog
{
/** A parent that keeps count of the dialogs shown over it and keeps the newest one
    on top. The launcher registers a dialog's host when it shows it and unregisters
    it when the dialog closes; the editor is the one registrar.

    Deleting a host discards its dialog: its content goes with it and no result is
    delivered, which is how a closing editor gets rid of an open dialog. */
class DialogRegistrar
{
public:
    virtual ~DialogRegistrar() = default;

    virtual void registerDialogHost (juce::Component* host) = 0;
    virtual void unregisterDialogHost (juce::Component* host) = 0;
};
} // namespace KyvDialog
