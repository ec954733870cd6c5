/*
 * Shows and takes down dialogs embedded in a parent component, and builds the confirm and preset
 * name dialogs on showEmbeddedDialog. Each launcher gives a factory for the content, a wiring step
 * that ties its buttons to the close callback with 1 or 0, and an adapter that passes the result
 * on to the caller's callback. For the name dialog, the adapter also passes the field's text.
 * showHost lays the host over the whole parent and registers it with a DialogRegistrar parent;
 * takeDownDialog undoes this and frees the content later on the message thread.
 */
#include "DialogLaunchers.h"

#include "DialogRegistrar.h"

namespace KyvDialog
{
namespace detail
{
void showHost (juce::Component& parent, EmbeddedDialogHost& host)
{
    // The host is made visible, given the parent's full area and brought to the front before it
    // grabs focus, since a component takes keyboard focus only while it is showing.
    host.setVisible (true);
    parent.addChildComponent (host);
    host.setBounds (parent.getLocalBounds());
    host.toFront (true);
    host.grabKeyboardFocus();

    if (auto* registrar = dynamic_cast<DialogRegistrar*> (&parent))
        registrar->registerDialogHost (&host);
}

void takeDownDialog (juce::Component::SafePointer<juce::Component> parent,
                     juce::Component::SafePointer<EmbeddedDialogHost> host)
{
    if (host == nullptr)
        return;

    // Clears the look that useContentLook gave the host from the content, before that content is
    // released.
    host->setLookAndFeel (nullptr);

    if (parent != nullptr)
    {
        if (auto* registrar = dynamic_cast<DialogRegistrar*> (parent.getComponent()))
            registrar->unregisterDialogHost (host.getComponent());

        parent->removeChildComponent (host.getComponent());
    }

    // The queued call alone holds the content, so it outlives the host deleted on the next line. A
    // host without content queues nothing.
    std::shared_ptr<juce::Component> content (host->releaseContent());
    delete host.getComponent();

    if (content != nullptr)
        juce::MessageManager::callAsync ([content]() mutable
                                         { content.reset(); });
}
} // namespace detail

namespace
{
// The confirming button closes with 1, the cancelling one with 0.
void wireButtons (juce::Button& confirm, juce::Button& cancel, const CloseDialog& closeDialog)
{
    confirm.onClick = [closeDialog]
    { closeDialog (1); };
    cancel.onClick = [closeDialog]
    { closeDialog (0); };
}

// Gives the host the content's look unless it has it already.
void useContentLook (KyvModalContent& content, juce::Component& host)
{
    if (&host.getLookAndFeel() != &content.dialogLookAndFeel)
        host.setLookAndFeel (&content.dialogLookAndFeel);
}
} // namespace

void showConfirmDialog (juce::Component* parent,
                        const juce::String& title,
                        const juce::String& message,
                        const juce::String& okText,
                        const juce::String& cancelText,
                        std::function<void (int)> onResult)
{
    auto makeConfirmContent = [title, message, okText, cancelText]
    { return new ConfirmContent (title, message, okText, cancelText); };

    auto wireConfirmContent = [] (ConfirmContent* content, juce::Component* host, CloseDialog closeDialog)
    {
        if (content == nullptr || host == nullptr)
            return;

        wireButtons (content->okButton, content->cancelButton, closeDialog);
        useContentLook (*content, *host);
    };

    // Drops the content pointer, since confirm callers only need the number.
    auto adaptResult = [callback = std::move (onResult)] (ConfirmContent*, int result)
    {
        if (callback)
            callback (result);
    };

    showEmbeddedDialog<ConfirmContent> (parent, makeConfirmContent, wireConfirmContent, adaptResult);
}

void showPresetNameDialog (juce::Component* parent,
                           const juce::String& title,
                           const juce::String& prompt,
                           const juce::String& initialText,
                           std::function<void (int, const juce::String&)> onResult)
{
    auto makePresetNameContent = [title, prompt, initialText]
    { return new PresetNameContent (title, prompt, initialText); };

    auto wirePresetNameContent = [] (PresetNameContent* content, juce::Component* host, CloseDialog closeDialog)
    {
        if (content == nullptr || host == nullptr)
            return;

        wireButtons (content->confirmButton, content->cancelButton, closeDialog);
        useContentLook (*content, *host);

        auto& field = content->textEditor;
        // Focus goes to the field with its whole text selected, so typing replaces the initial
        // name.
        field.grabKeyboardFocus();
        field.setCaretPosition (0);
        field.setHighlightedRegion ({ 0, field.getText().length() });

        // Whatever the content calls onConfirm for closes the dialog with 1, as the confirm button
        // does.
        content->onConfirm = [closeDialog]
        { closeDialog (1); };
    };

    auto adaptResult = [callback = std::move (onResult)] (PresetNameContent* content, int result)
    {
        if (callback)
            callback (result, content != nullptr ? content->textEditor.getText() : juce::String());
    };

    showEmbeddedDialog<PresetNameContent> (parent, makePresetNameContent, wirePresetNameContent, adaptResult);
}
} // namespace KyvDialog
