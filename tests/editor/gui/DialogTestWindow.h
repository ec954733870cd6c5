#pragma once

#include "editor/dialogs/DialogRegistrar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Stands in for the editor: a 752 x 384 parent that counts the dialogs shown over
// it, keeps the newest on top and discards an open one when it goes.
class DialogParent : public juce::Component
    , public KyvDialog::DialogRegistrar
{
public:
    DialogParent();
    ~DialogParent() override;

    void paint (juce::Graphics& g) override;
    void registerDialogHost (juce::Component* host) override;
    void unregisterDialogHost (juce::Component* host) override;

    std::atomic<int> openDialogCount { 0 };
    juce::Component::SafePointer<juce::Component> activeDialogHost;
    juce::TextButton underneath { "underneath" };
    int underneathClicks = 0;

    // Off: the parent leaves an open dialog attached when it goes, as a parent
    // that keeps no count would.
    bool discardsOpenDialog = true;
};

// A real top-level window holding the parent, so that focus, key routing and
// mouse clicks go the way they do in a host.
class DialogTestWindow : public juce::Component
{
public:
    DialogTestWindow();
    ~DialogTestWindow() override;

    void press (const juce::KeyPress& key);
    void type (const juce::String& text);
    void click (juce::Point<int> positionInParent);
    void moveMouse (juce::Point<int> positionInParent);
    // One notch of a mouse wheel as the X11 peer reports it, up (1) or down (-1).
    void wheelNotch (juce::Point<int> positionInParent, int direction);

    // The host and content on top of the parent, or null.
    juce::Component* topHost() const;

    template <typename Content>
    Content* topContent() const
    {
        auto* host = topHost();
        return host != nullptr && host->getNumChildComponents() > 0 ? dynamic_cast<Content*> (host->getChildComponent (0)) : nullptr;
    }

    std::unique_ptr<DialogParent> parent;

private:
    void mouse (juce::Point<int> positionInParent, juce::ModifierKeys mods);
};
