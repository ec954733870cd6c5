#pragma once

#include "ConfirmContent.h"
#include "EmbeddedDialogHost.h"
#include "TextInputContent.h"

#include <atomic>
#include <functional>
#include <memory>

namespace KyvDialog
{
using CloseDialog = std::function<void (int)>;

namespace detail
{
// Takes a closed dialog down: unregisters and deletes its host, and releases the
// content once the event that closed it has been handled, since one of its own
// buttons may be the caller.
void takeDownDialog (juce::Component::SafePointer<juce::Component> parent,
                     juce::Component::SafePointer<EmbeddedDialogHost> host);

void showHost (juce::Component& parent, EmbeddedDialogHost& host);

// What every copy of one dialog's close callback shares.
template <typename Content>
struct LaunchState
{
    juce::Component::SafePointer<juce::Component> parent;
    juce::Component::SafePointer<Content> content;
    juce::Component::SafePointer<EmbeddedDialogHost> host;
    std::function<void (Content*, int)> onResult;
    std::atomic<bool> dialogDone { false };
};
} // namespace detail

/** Shows a content made by makeContent centred over the parent on a dimmed host.
    wireContent connects the content's controls to the close callback it is
    given; onResult receives the content and the result (1 confirm, 0 cancel)
    exactly once, while the dialog is still shown, so it may open the next one.
    Nothing is shown, and no result comes, without a parent or a content. */
template <typename Content>
void showEmbeddedDialog (juce::Component* parent,
                         std::function<Content*()> makeContent,
                         std::function<void (Content*, juce::Component*, CloseDialog)> wireContent,
                         std::function<void (Content*, int)> onResult)
{
    if (parent == nullptr || ! makeContent)
        return;

    std::unique_ptr<Content> content (makeContent());

    if (content == nullptr)
        return;

    auto state = std::make_shared<detail::LaunchState<Content>>();
    state->parent = parent;
    state->content = content.get();
    state->onResult = std::move (onResult);

    auto* host = new EmbeddedDialogHost (std::move (content), {});
    state->host = host;

    CloseDialog closeDialog = [state] (int result)
    {
        // The caller's code may delete whichever copy of this callback is running.
        const auto launch = state;

        if (launch->dialogDone.exchange (true))
            return;

        if (launch->onResult && launch->content != nullptr)
            launch->onResult (launch->content.getComponent(), result);

        detail::takeDownDialog (launch->parent, launch->host);
    };

    host->setResultCallback (closeDialog);
    detail::showHost (*parent, *host);

    if (wireContent)
        wireContent (state->content.getComponent(), host, closeDialog);
}

/** A question with OK and cancel buttons, or a message with OK alone when the
    cancel text is empty. */
void showConfirmDialog (juce::Component* parent,
                        const juce::String& title,
                        const juce::String& message,
                        const juce::String& okText,
                        const juce::String& cancelText,
                        std::function<void (int)> onResult);

/** Asks for a preset name; onResult receives the result and the text the field
    holds when the dialog closes, for either result. */
void showPresetNameDialog (juce::Component* parent,
                           const juce::String& title,
                           const juce::String& prompt,
                           const juce::String& initialText,
                           std::function<void (int, const juce::String&)> onResult);
} // namespace KyvDialog
