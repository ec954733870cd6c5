/*
 * Gives a component a desktop peer that draws nothing and adds each area the framework asks it to
 * repaint to the recorder's repainted list. The recorder takes the content in at the origin and
 * joins the desktop, so the framework creates this peer through createNewPeer. It then empties the
 * list so that only later repaints count.
 */
#include "RecordingPeer.h"

namespace
{
class RecordingPeer final : public juce::ComponentPeer
{
public:
    RecordingPeer (RepaintRecorder& owner, int windowStyleFlags)
        : juce::ComponentPeer (owner, windowStyleFlags)
        , recorder (owner)
    {
    }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    // The peer keeps its own bounds. getBounds, contains and both coordinate conversions all read
    // them.
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    juce::Point<float> localToGlobal (juce::Point<float> position) override { return position + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> position) override { return position - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    bool isShowing() const override { return true; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    // position arrives in the peer's own coordinates, so the test uses the bounds moved to the
    // origin.
    bool contains (juce::Point<int> position, bool) const override { return bounds.withZeroOrigin().contains (position); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    // Areas arrive in the peer's coordinates. These match the content's, because the constructor
    // puts the content at (0, 0).
    void repaint (const juce::Rectangle<int>& area) override { recorder.repainted.add (area); }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    RepaintRecorder& recorder;
    juce::Rectangle<int> bounds;
};
} // namespace

RepaintRecorder::RepaintRecorder (juce::Component& content)
{
    setBounds (content.getBounds().withZeroOrigin());
    content.setTopLeftPosition (0, 0);
    addAndMakeVisible (content);
    addToDesktop (0);
    setVisible (true);
    // Showing the window queues repaints of its own. Clearing here leaves only the areas the test
    // itself causes.
    repainted.clear();
}

RepaintRecorder::~RepaintRecorder()
{
    // The content belongs to the caller, so it is detached here rather than left with a parent
    // that is going away.
    removeAllChildren();
}

juce::ComponentPeer* RepaintRecorder::createNewPeer (int styleFlags, void*)
{
    return new RecordingPeer (*this, styleFlags);
}
