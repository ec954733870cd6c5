#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A floating panel that only paints its rounded, shadowed surface; the info,
// extras and advanced panels hold their buttons and knobs as children.
class InfoPanel : public juce::Component
{
public:
    static constexpr float cornerSize = 12.0f;

    void paint (juce::Graphics& g) override;
};

// The invisible hit box over the logo: no text and no fill of its own, only a
// dark glow that eases in on hover and out again over 150 ms.
class InfoPanelToggleButton : public juce::TextButton
    , public juce::Timer
{
public:
    static constexpr int hoverFadeMs = 150;

    ~InfoPanelToggleButton() override;

    float hoverAmount = 0.0f;
    float hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;

    void startHoverAnimation (float target);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // One step of the hover fade; the timer calls it every 16 ms.
    void timerCallback() override;
};

// The look of the hit box: the hover glow, and no text.
class KyvDSPHitboxLNF : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 glowColour = 0xff1c1c1c;
    static constexpr float glowOpacity = 0.8f;
    static constexpr float glowCornerSize = 12.0f;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// A transparent layer behind the open info panel that catches a click anywhere
// else in the editor, without taking the keyboard focus.
class InfoPanelClickAwayOverlay : public juce::Component
{
public:
    InfoPanelClickAwayOverlay();
    ~InfoPanelClickAwayOverlay() override;

    std::function<void()> onClick;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override {}
};
