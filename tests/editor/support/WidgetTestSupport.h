#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where the tests leave their renders for a person to look at.
juce::File renderFolder();

// Writes the image as a PNG into the render folder; returns the file.
juce::File writeRender (const juce::Image& image, const juce::String& name);

// Paints the component (and its children) into an ARGB image of its size.
juce::Image renderComponent (juce::Component& component, float scale = 1.0f);

// A mouse event from the main mouse source at a position in the component.
juce::MouseEvent makeMouseEvent (juce::Component& component,
                                 juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                 juce::Point<float> mouseDownPosition = {},
                                 int numberOfClicks = 1);

// The background the editor's panels and widgets sit on.
void fillEditorBackdrop (juce::Graphics& g, juce::Rectangle<int> area);

// The colour of one pixel, alpha included, as 0xAARRGGBB.
juce::uint32 pixelAt (const juce::Image& image, int x, int y);

// True when every channel of the two colours differs by at most the tolerance.
bool coloursNear (juce::Colour a, juce::Colour b, int tolerance = 2);
