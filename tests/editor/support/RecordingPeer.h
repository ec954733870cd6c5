#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A window that never reaches the screen and records every area the framework
// asks it to repaint, in its own coordinates: what a host's window would redraw.
class RepaintRecorder : public juce::Component
{
public:
    // Puts the content into the recorder at (0, 0) and the recorder on the desktop.
    explicit RepaintRecorder (juce::Component& content);
    ~RepaintRecorder() override;

    juce::RectangleList<int> repainted;

    void clear() { repainted.clear(); }

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void* nativeWindowToAttachTo) override;
};
