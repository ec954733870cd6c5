/*
 * Puts a component on the desktop as a real window and drives it with key and mouse input handed
 * straight to its native peer. showAsFocusedWindow has to come first, because the input helpers
 * use getPeer() without a null check.
 */
#include "GuiWindowSupport.h"

#include "support/MessageLoop.h"

void showAsFocusedWindow (juce::Component& window)
{
    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);
    window.toFront (true);
    // Waits at most 3000 for a peer that reports focus; the result of the wait isn't checked here.
    runMessageLoopUntil ([&window]
                         { return window.getPeer() != nullptr && window.getPeer()->isFocused(); },
                         3000);
}

void sendKey (juce::Component& window, const juce::KeyPress& key)
{
    window.getPeer()->handleKeyPress (key);
}

void typeText (juce::Component& window, const juce::String& text)
{
    // Each character becomes its own key press, with that character as both key code and text and
    // with no modifiers.
    for (auto character : text)
        sendKey (window, juce::KeyPress ((int) character, {}, character));
}

void sendMouse (juce::Component& window, juce::Point<float> position, juce::ModifierKeys mods)
{
    juce::ModifierKeys::currentModifiers = mods;
    window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                        position,
                                        mods,
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation,
                                        juce::Time::currentTimeMillis());
}
