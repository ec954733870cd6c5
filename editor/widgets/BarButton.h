#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The colours of a filled BarButton: its fill, its text, and the colour the fill
// moves toward on hover (given to the button as its "hoverARGB" property).
struct ButtonColours
{
    juce::Colour background;
    juce::Colour text;
    juce::Colour hover;
};

// The flat push button of the editor and its dialogs: a default, a filled and a
// menu-item look, per-corner rounding, a hover glow that eases in and out, an
// optional inner outline, and a right-click callback that does not press it.
//
// Properties read: "hoverARGB" (int, the filled look's hover colour; its presence
// turns the tint on), "menuHoverLock" (keeps the glow when the mouse leaves) and
// "isPresetDisplay" (centred text without inset; a text too long for it that ends
// in the modified mark " * " is shortened before the mark).
class BarButton : public juce::Button
    , private juce::Timer
{
public:
    BarButton (const juce::String& buttonText, const juce::Font& fontToUse);
    ~BarButton() override;

    static constexpr juce::uint32 filledFill = 0xff2d2d2d;
    static constexpr juce::uint32 filledHover = 0xffd368ac;
    static constexpr juce::uint32 menuItemFill = 0xff383838;
    static constexpr juce::uint32 defaultFill = 0xff4c4c4c; // also the menu item at full hover
    static constexpr juce::uint32 lightText = 0xfff2f0e9;
    static constexpr juce::uint32 darkText = 0xff1c1c1c; // also the inner outline
    static constexpr int hoverFadeMs = 150;

    std::function<void (const juce::MouseEvent&)> onRightClick;
    juce::Font font;
    bool isActive = false;
    bool drawsInnerOutline = false;
    bool alwaysLightText = false;
    float cornerSize = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    bool filledStyle = false;
    bool menuItemStyle = false; // the filled look wins when both are set
    bool hoverTintEnabled = false;
    bool hasCustomColours = false;
    juce::Colour customBackground, customText;
    float hoverAmount = 0.0f;
    float hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    bool rightButtonPressed = false;
    juce::Justification textJustification = juce::Justification::centred;
    int textInset = 0;

    void setCustomColours (juce::Colour newBackground, juce::Colour newText);
    void setCornerSize (float newCornerSize);
    void setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    void useMenuItemStyle();
    void useFilledStyle();
    void enableHoverTint();
    void setDrawsInnerOutline (bool shouldDraw);
    void setActive (bool shouldBeActive);

    struct RoundedCorners
    {
        bool topLeft, topRight, bottomLeft, bottomRight;
    };

    RoundedCorners getRoundedCorners() const;
    bool hasRoundedCorners() const;

    void startHoverAnimation (float target);
    void fadeHoverIn() { startHoverAnimation (1.0f); }
    void fadeHoverOut() { startHoverAnimation (0.0f); }

    void fillButtonShape (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area) const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // One step of the hover fade; the timer calls it every 16 ms.
    void timerCallback() override;

private:
    juce::Colour paintFillAndChooseTextColour (juce::Graphics& g, juce::Rectangle<float> area);
    void paintText (juce::Graphics& g, juce::Colour textColour);
    void paintPresetDisplayText (juce::Graphics& g, juce::Rectangle<int> area) const;
    void paintInnerOutline (juce::Graphics& g);
    void paintHoverOutline (juce::Graphics& g);
    juce::Path roundedShape (juce::Rectangle<float> area, float corner) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
