#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts the component on the desktop as a real window and waits for it to take
// the keyboard focus.
void showAsFocusedWindow (juce::Component& window);

// Input as the window system delivers it to a window shown above.
void sendKey (juce::Component& window, const juce::KeyPress& key);
void typeText (juce::Component& window, const juce::String& text);

// A mouse event at a position in the window; the native layer keeps the global
// modifier state up to date first.
void sendMouse (juce::Component& window, juce::Point<float> position, juce::ModifierKeys mods);
