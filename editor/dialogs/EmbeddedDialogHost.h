#pragma once

#include "KyvModalContent.h"

#include <functional>
#include <memory>

namespace KyvDialog
{
/** The dimming layer a dialog sits on. It covers its parent, swallows clicks on
    what lies beneath, centres its content and closes the dialog on Escape (0) or
    Return (1).

    The host owns its content: deleting the host from outside (its parent closing,
    say) discards the dialog, content and all, and delivers no result. The host
    also goes when its parent is deleted with it still attached. */
class EmbeddedDialogHost : public juce::Component
    , private juce::ComponentListener
{
public:
    using ResultCallback = std::function<void (int)>;

    EmbeddedDialogHost (std::unique_ptr<juce::Component> contentToShow, ResultCallback callback);
    ~EmbeddedDialogHost() override;

    void setResultCallback (ResultCallback callback) { resultCallback = std::move (callback); }

    juce::Component* getContent() const noexcept { return content.get(); }

    // Hands the content back to the caller and stops showing it; the closing
    // dialog uses it to release the content after the event that closed it.
    std::unique_ptr<juce::Component> releaseContent();

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void parentHierarchyChanged() override;

    static constexpr juce::uint32 dimColour = 0x80000000;
    static constexpr int fallbackContentWidth = 640;
    static constexpr int fallbackContentHeight = 384;

private:
    void componentBeingDeleted (juce::Component& component) override;
    void watchParent (juce::Component* newParent);
    void deliver (int result);

    std::unique_ptr<juce::Component> content;
    ResultCallback resultCallback;
    juce::Component::SafePointer<juce::Component> watchedParent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};
} // namespace KyvDialog
