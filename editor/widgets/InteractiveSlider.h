#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The editor's knob: a rotary slider without a text box that paints its value
// while adjusted (held 1.5 s after release, then faded out over 0.5 s), drags
// finely with Shift, and takes a typed value on double-click.
//
// Properties read: "knob_type" ("black" and "white" knobs use Montserrat for the
// value text, the others Jost), "integerDisplay" (whole numbers) and
// "percentDisplay" (a range within 0..1 is shown and typed times 100).
class InteractiveSlider : public juce::Slider
    , private juce::Timer
{
public:
    // The transparent inline entry over the knob.
    class InlineEditLabel : public juce::Label
    {
    public:
        // Return calls onReturn when set, instead of the framework's default.
        class InlineConfirmTextEditor : public juce::TextEditor
        {
        public:
            std::function<void()> onReturn;
            void returnPressed() override;
        };

        juce::Colour textColour;
        juce::FontOptions font;

    protected:
        juce::TextEditor* createEditorComponent() override;
    };

    InteractiveSlider();
    ~InteractiveSlider() override;

    static constexpr int valueHoldMs = 1500;
    static constexpr int valueFadeTickMs = 33;
    static constexpr int valueFadeMs = 500;

    int normalDragPixels = 500;
    int fineDragPixels = 4000;
    float valueTextHeight = 18.0f;

    juce::FontOptions getValueTextFont() const;
    float getValueTextAlpha() const noexcept { return valueTextAlpha; }
    bool isInlineEditorOpen() const noexcept { return isInlineEditing; }
    InlineEditLabel* getInlineEditLabel() const noexcept { return inlineEditLabel.get(); }

    // Deletes the inline entry at once, open or waiting for its clean-up; while
    // editing, the value text comes back at full opacity.
    void closeInlineEditor();
    // Ends a drag whose release will not come, as the release would: the drag's
    // gesture ends with it.
    void endDrag();
    void resetValueTextFade();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    // One step of the value-text hold and fade.
    void timerCallback() override;

private:
    double displayScale() const;
    int dragPixelsFor (const juce::ModifierKeys& mods) const;
    bool dragUsesSensitivity() const;
    void rebaseDragForSensitivity (int newPixels);
    void showValueText();
    void startValueHold();
    void openInlineEditor();
    void commitInlineEdit();
    void onInlineEditorHidden();
    void setValueAsOneGesture (double newValue);

    // Owned, so that a field waiting for its posted clean-up dies with the knob.
    std::unique_ptr<InlineEditLabel> inlineEditLabel;
    juce::uint32 valueHoldStartMs = 0;
    bool valueFadeStarted = false;
    juce::uint32 valueFadeStartMs = 0;
    float valueTextAlpha = 0.0f;
    bool isInlineEditing = false;
    double valueBeforeEdit = 0.0;
    bool inlineEditCommitted = false;

    // The drag as the framework sees it: Shift changes during a drag restart the
    // scaling from the current value, so only the movement after the change is
    // scaled differently.
    double valueAtDragStart = 0.0;
    juce::Point<float> dragStartPosition, lastDragPosition, dragOffset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
