#pragma once

#include <juce_graphics/juce_graphics.h>

// One soft shadow under a floating panel.
struct ShadowSpec
{
    juce::Colour colour; // alpha 0 means no shadow
    int blurRadius = 0; // in pixels
    float spread = 0.0f; // added to each side of the panel before blurring
    float offsetY = 0.0f; // moves the shadow down
};

// The look of a floating surface: side panels, dialogs and the preset menu.
struct PanelStyle
{
    ShadowSpec shadow1 { {}, 52, 8.0f, 16.0f };
    ShadowSpec shadow2 { {}, 28, 2.0f, 3.0f };
    juce::Colour fillTop, fillBottom;
    juce::Colour border;
    juce::Colour highlight; // top of the highlight band
    juce::Colour shade; // bottom of the shade band
    float cornerSize = 18.0f;
    float borderThickness = 1.0f;
};

PanelStyle defaultPanelStyle();
PanelStyle accentPanelStyle (juce::Colour accent);

// Draws a rounded panel clipped to its own shape: two shadows, a vertical gradient
// fill, a highlight band at the top, a shade band at the bottom and a thin border.
void paintPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const PanelStyle& style);

void drawPanelShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize, const ShadowSpec& shadow);

// The blurred shadow of a rounded rectangle, surrounded by a margin of
// max (2 x blur + 6, 6) pixels on every side. Cached for the life of the process.
const juce::Image& getCachedShadowImage (int width, int height, float cornerSize, juce::Colour colour, int blurRadius);
juce::Image renderShadowImage (int width, int height, float cornerSize, juce::Colour colour, int blurRadius);

int shadowImageMargin (int blurRadius);
size_t shadowCacheSize();
