#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A translucent, click-through rectangle that fades in and out on a 16 ms timer,
// optionally holds at its peak, and can repeat. The owner sets the fade fields,
// shows it and starts the timer; the overlay hides itself at the end.
class EphemeralOverlay : public juce::Component
    , public juce::Timer
{
public:
    EphemeralOverlay();
    ~EphemeralOverlay() override;

    // The fade advances by a fixed step per tick, not by the clock.
    static constexpr float secondsPerTick = 1.0f / 60.0f;

    bool holdAtPeak = false; // the fade-in ends holding the peak; a fade-out then ends hidden
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float peakAlpha = 0.2f;
    float startAlpha = 0.0f;
    float elapsedSeconds = 0.0f;
    bool fadingOut = false;
    int cyclesRemaining = 0; // 1 or less: this cycle is the last
    float cornerSize = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    juce::Colour fillColour { 0x33ffffff };

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    void stepFadeIn();
    void stepFadeOut();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
