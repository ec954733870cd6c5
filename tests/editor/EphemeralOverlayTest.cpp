/*
 * Drives EphemeralOverlay's fade by setting its fields directly and calling timerCallback by hand,
 * one tick per call, rather than waiting on the real timer. start copies a Fade into the overlay,
 * resets its progress and starts its timer. runToEnd ticks until the overlay stops its own timer,
 * then reports the tick count and the highest alpha seen. The cases cover tick counts for one or
 * more blink cycles, holding at the peak, a later fade-out, and a render of a rounded and a square
 * overlay.
 */
#include "editor/support/WidgetTestSupport.h"
#include "editor/widgets/EphemeralOverlay.h"

#include <gtest/gtest.h>

namespace
{
struct Fade
{
    bool holdAtPeak;
    int fadeInMs, fadeOutMs;
    float peakAlpha;
    // Copied to cyclesRemaining; the cases show that 0 behaves like 1.
    int cycles;
};

void start (EphemeralOverlay& overlay, const Fade& fade)
{
    overlay.holdAtPeak = fade.holdAtPeak;
    overlay.fadeInMs = fade.fadeInMs;
    overlay.fadeOutMs = fade.fadeOutMs;
    overlay.peakAlpha = fade.peakAlpha;
    // Progress starts from zero alpha and not fading out, which a fresh fade needs; the held test
    // sets these fields differently to start a fade-out.
    overlay.startAlpha = 0.0f;
    overlay.elapsedSeconds = 0.0f;
    overlay.fadingOut = false;
    overlay.cyclesRemaining = fade.cycles;
    overlay.setVisible (true);
    overlay.startTimer (16);
}

// Ticks until the timer stops; returns the number of ticks and the highest alpha.
std::pair<int, float> runToEnd (EphemeralOverlay& overlay)
{
    int ticks = 0;
    float highest = 0.0f;

    // The 1000-tick cap ends the loop even if the timer never stops.
    while (overlay.isTimerRunning() && ticks < 1000)
    {
        overlay.timerCallback();
        highest = juce::jmax (highest, overlay.getAlpha());
        ++ticks;
    }

    // Stopping here keeps the real timer from ticking after the loop has already counted the end.
    overlay.stopTimer();
    return { ticks, highest };
}
} // namespace

TEST (EphemeralOverlay, StartsHiddenAndLetsClicksThrough)
{
    EphemeralOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), 0.0f);

    bool selfClicks = true, childClicks = true;
    overlay.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_FALSE (childClicks);
}

TEST (EphemeralOverlay, TickCountsToHidden)
{
    // 60 ms in and 260 ms out at 1/60 s per tick: 4 ticks in, 16 ticks out.
    struct Case
    {
        const char* name;
        Fade fade;
        int ticks;
        bool visibleAtEnd;
    };

    // A hold stops after the 4 fade-in ticks and stays visible at the peak whatever the cycle
    // count. With a zero fade-in the first tick already reaches the peak.
    const Case cases[] = {
        { "one cycle", { false, 60, 260, 0.4f, 1 }, 20, false },
        { "no cycles count as one", { false, 60, 260, 0.4f, 0 }, 20, false },
        { "two cycles blink twice", { false, 60, 260, 0.4f, 2 }, 40, false },
        { "hold stops at the peak", { true, 60, 260, 0.4f, 3 }, 4, true },
        { "zero fade-in peaks on the first tick", { true, 0, 260, 0.4f, 1 }, 1, true },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        EphemeralOverlay overlay;
        start (overlay, testCase.fade);

        const auto [ticks, highest] = runToEnd (overlay);
        EXPECT_EQ (ticks, testCase.ticks);
        EXPECT_NEAR (highest, testCase.fade.peakAlpha, 0.005f);
        EXPECT_EQ (overlay.isVisible(), testCase.visibleAtEnd);
        EXPECT_NEAR (overlay.getAlpha(), testCase.visibleAtEnd ? testCase.fade.peakAlpha : 0.0f, 0.005f);
    }
}

TEST (EphemeralOverlay, HeldOverlayFadesOutOnceWhateverTheCycles)
{
    EphemeralOverlay overlay;
    start (overlay, { true, 50, 300, 0.8f, 5 });
    runToEnd (overlay);
    ASSERT_TRUE (overlay.isVisible());

    // Starts a fade-out from the held peak by hand, the same way start sets up a fade-in.
    overlay.startAlpha = overlay.peakAlpha;
    overlay.elapsedSeconds = 0.0f;
    overlay.fadingOut = true;
    overlay.startTimer (16);

    overlay.timerCallback();
    EXPECT_LT (overlay.getAlpha(), 0.8f);
    EXPECT_GT (overlay.getAlpha(), 0.7f);

    const auto [ticks, highest] = runToEnd (overlay);
    // The extra tick is the one at 716. 300 ms at 1/60 s per tick makes 18 ticks.
    EXPECT_EQ (ticks + 1, 18); // 300 ms out
    EXPECT_FALSE (overlay.isVisible());
}

TEST (EphemeralOverlay, LooksFinished)
{
    juce::Component parent;
    parent.setSize (360, 80);

    EphemeralOverlay rounded, square;
    rounded.setBounds (16, 16, 150, 48);
    rounded.fillColour = juce::Colours::white;
    square.setBounds (194, 16, 150, 48);
    square.fillColour = juce::Colours::black;
    // A zero corner size makes the black overlay a plain rectangle.
    square.cornerSize = 0.0f;

    for (auto* overlay : { &rounded, &square })
    {
        parent.addChildComponent (overlay);
        start (*overlay, { true, 50, 300, 0.4f, 1 });
        runToEnd (*overlay);
    }

    juce::Image image (juce::Image::ARGB, parent.getWidth(), parent.getHeight(), true);
    {
        juce::Graphics g (image);
        fillEditorBackdrop (g, parent.getLocalBounds());
        parent.paintEntireComponent (g, true);
    }

    // A 40 % white flash over the dark backdrop, clear of the rounded corner.
    EXPECT_GT (image.getPixelAt (90, 40).getBrightness(), 0.35f);
    // (17, 17) lies one pixel inside the rounded overlay's corner, where the rounding leaves the
    // dark backdrop.
    EXPECT_LT (image.getPixelAt (17, 17).getBrightness(), 0.3f);
    // A 40 % black overlay only darkens the dark backdrop further.
    EXPECT_LT (image.getPixelAt (270, 40).getBrightness(), 0.12f);
    EXPECT_TRUE (writeRender (image, "overlays").existsAsFile());
}
