#include "EmbeddedDialogHost.h"

namespace KyvDialog
{
EmbeddedDialogHost::EmbeddedDialogHost (std::unique_ptr<juce::Component> contentToShow, ResultCallback callback)
    : content (std::move (contentToShow))
    , resultCallback (std::move (callback))
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
    setMouseClickGrabsKeyboardFocus (false);

    if (content != nullptr)
        addAndMakeVisible (*content);

    setWantsKeyboardFocus (true);
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    watchParent (nullptr);

    // The content owns the look this host may be drawn with: let go of it first.
    setLookAndFeel (nullptr);
    content = nullptr;
}

std::unique_ptr<juce::Component> EmbeddedDialogHost::releaseContent()
{
    if (content != nullptr)
        removeChildComponent (content.get());

    return std::move (content);
}

void EmbeddedDialogHost::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dimColour));
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        deliver (0);
        return true;
    }

    if (key.getKeyCode() != juce::KeyPress::returnKey || content == nullptr)
        return false;

    auto* modalContent = dynamic_cast<KyvModalContent*> (content.get());
    const auto contentAccepts = modalContent == nullptr || modalContent->acceptsReturnKey();

    if (! contentAccepts && ! key.getModifiers().isCtrlDown())
        return false;

    deliver (1);
    return true;
}

void EmbeddedDialogHost::deliver (int result)
{
    // Closing deletes this host and with it the stored callback, so the call runs
    // on a copy; nothing of this host is touched once it has been made.
    if (auto callback = resultCallback)
        callback (result);
}

void EmbeddedDialogHost::resized()
{
    if (content == nullptr)
        return;

    auto width = content->getWidth();
    auto height = content->getHeight();

    if (width <= 0 || height <= 0)
    {
        width = fallbackContentWidth;
        height = fallbackContentHeight;
    }

    content->setBounds ((getWidth() - width) / 2, (getHeight() - height) / 2, width, height);
}

void EmbeddedDialogHost::parentHierarchyChanged()
{
    watchParent (getParentComponent());
}

void EmbeddedDialogHost::watchParent (juce::Component* newParent)
{
    if (watchedParent == newParent)
        return;

    if (watchedParent != nullptr)
        watchedParent->removeComponentListener (this);

    watchedParent = newParent;

    if (newParent != nullptr)
        newParent->addComponentListener (this);
}

void EmbeddedDialogHost::componentBeingDeleted (juce::Component& component)
{
    // A parent only detaches its children when it goes; a dialog still open over
    // it is discarded here instead of leaking.
    if (&component == watchedParent.getComponent())
        delete this;
}
} // namespace KyvDialog
