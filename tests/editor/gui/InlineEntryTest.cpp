#include "GuiWindowSupport.h"
#include "editor/lookandfeel/KyvLookAndFeels.h"
#include "editor/lookandfeel/LumoLookAndFeel.h"
#include "editor/support/WidgetTestSupport.h"
#include "editor/widgets/EphemeralOverlay.h"
#include "editor/widgets/InteractiveSlider.h"
#include "support/DrivenClock.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// A real top-level window holding a knob and a second focusable field, so that
// focus, key routing and clicks elsewhere behave as in a host.
class KnobWindow : public juce::Component
{
public:
    KnobWindow()
    {
        setLookAndFeel (&lookAndFeel);
        knob = std::make_unique<InteractiveSlider>();
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setRange (50.0, 150.0, 1.0);
        knob->setValue (100.0, juce::dontSendNotification);
        knob->setTextValueSuffix ("%");
        knob->getProperties().set ("knob_type", "white");
        knob->getProperties().set ("integerDisplay", true);
        knob->getProperties().set ("percentDisplay", true);
        knob->valueTextHeight = 16.0f;
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
        knob->setBounds (16, 16, 64, 64);
        addAndMakeVisible (*knob);

        elsewhere.setBounds (100, 16, 100, 24);
        addAndMakeVisible (elsewhere);

        setSize (220, 96);
        setOpaque (true);
        showAsFocusedWindow (*this);
    }

    ~KnobWindow() override
    {
        knob = nullptr;
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { fillEditorBackdrop (g, getLocalBounds()); }

    void press (const juce::KeyPress& key) { sendKey (*this, key); }
    void mouse (juce::Point<float> position, juce::ModifierKeys mods) { sendMouse (*this, position, mods); }
    void type (const juce::String& text) { typeText (*this, text); }

    juce::TextEditor* entry() const
    {
        auto* label = knob->getInlineEditLabel();
        return label != nullptr ? label->getCurrentTextEditor() : nullptr;
    }

    void openEntry()
    {
        knob->mouseDoubleClick (makeMouseEvent (*knob, { 32.0f, 32.0f }, {}, { 32.0f, 32.0f }, 2));
        runMessageLoopUntil ([this]
                             { return entry() != nullptr && entry()->hasKeyboardFocus (true); },
                             2000);
    }

    bool entryClosed() const { return knob->getInlineEditLabel() == nullptr && knob->getNumChildComponents() == 0; }

    LumoLookAndFeel lookAndFeel;
    std::unique_ptr<InteractiveSlider> knob;
    juce::TextEditor elsewhere;
};
} // namespace

TEST (InlineEntry, ReturnCommitsTheTypedValueAndClosesSafely)
{
    KnobWindow window;
    ASSERT_TRUE (window.getPeer()->isFocused()) << "the window needs the keyboard focus";

    auto changes = 0;
    window.knob->onValueChange = [&]
    { ++changes; };

    window.openEntry();
    ASSERT_NE (window.entry(), nullptr);
    ASSERT_TRUE (window.entry()->hasKeyboardFocus (true));
    EXPECT_TRUE (window.knob->isInlineEditorOpen());
    EXPECT_EQ (window.entry()->getText(), "") << "the entry opens empty";

    window.type ("120");
    EXPECT_EQ (window.entry()->getText(), "120");
    writeRender (window.createComponentSnapshot (window.knob->getBounds().expanded (8), true, 3.0f), "knob_inline_entry");

    // The key handler returns into an editor that must still exist.
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_DOUBLE_EQ (window.knob->getValue(), 120.0);
    EXPECT_EQ (changes, 1);

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window.entryClosed(); }));
    EXPECT_FALSE (window.knob->isInlineEditorOpen());
    EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 1.0f) << "the new value shows before the usual fade";
    EXPECT_DOUBLE_EQ (window.knob->getValue(), 120.0);
    writeRender (window.createComponentSnapshot (window.knob->getBounds().expanded (8), true, 3.0f), "knob_after_entry");
}

TEST (InlineEntry, ReturnThenKnobDeletedBeforeTheEntryCloses)
{
    KnobWindow window;
    window.openEntry();
    ASSERT_NE (window.entry(), nullptr);

    window.type ("70");
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_DOUBLE_EQ (window.knob->getValue(), 70.0);

    // The posted close finds nothing left to close.
    window.knob = nullptr;
    runMessageLoopFor (50);
}

TEST (InlineEntry, EscapeAndFocusLossRestoreTheValueFromTheDoubleClick)
{
    KnobWindow window;

    for (auto cancelByClickingElsewhere : { false, true })
    {
        SCOPED_TRACE (cancelByClickingElsewhere ? "focus elsewhere" : "escape");
        window.knob->setValue (100.0, juce::dontSendNotification);
        window.openEntry();
        ASSERT_NE (window.entry(), nullptr);

        window.type ("130");
        window.knob->setValue (90.0, juce::sendNotificationSync); // moved meanwhile, e.g. by automation

        if (cancelByClickingElsewhere)
            window.elsewhere.grabKeyboardFocus();
        else
            window.press (juce::KeyPress (juce::KeyPress::escapeKey));

        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return window.entryClosed(); }));
        EXPECT_DOUBLE_EQ (window.knob->getValue(), 100.0);
        EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 1.0f);
    }
}

TEST (InlineEntry, GarbageCommitsNothingAndSecondDoubleClickIsIgnored)
{
    KnobWindow window;
    window.openEntry();
    auto* firstLabel = window.knob->getInlineEditLabel();
    ASSERT_NE (firstLabel, nullptr);

    window.knob->mouseDoubleClick (makeMouseEvent (*window.knob, { 32.0f, 32.0f }, {}, { 32.0f, 32.0f }, 2));
    EXPECT_EQ (window.knob->getInlineEditLabel(), firstLabel);

    window.type ("OFF");
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window.entryClosed(); }));
    EXPECT_DOUBLE_EQ (window.knob->getValue(), 100.0);
}

TEST (InlineEntry, KnobDeletedWhileTheEntryIsOpen)
{
    KnobWindow window;
    window.openEntry();
    ASSERT_NE (window.entry(), nullptr);
    window.type ("1");

    window.knob = nullptr;
    runMessageLoopFor (50);
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

TEST (DialogTextField, OutlineShowsOnlyWithFocus)
{
    KnobWindow window;
    KyvDialogLookAndFeel dialogLook;
    juce::TextEditor field;
    field.setLookAndFeel (&dialogLook);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2d2d2d));
    field.setBounds (100, 50, 110, 36);
    window.addAndMakeVisible (field);

    auto edgeOf = [&]
    {
        const auto image = field.createComponentSnapshot (field.getLocalBounds());
        return image.getPixelAt (55, 0);
    };

    window.elsewhere.grabKeyboardFocus();
    runMessageLoopFor (20);
    const auto unfocused = edgeOf();
    EXPECT_LT (unfocused.getBrightness(), 0.3f);

    field.grabKeyboardFocus();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return field.hasKeyboardFocus (true); }));
    const auto focused = edgeOf();
    EXPECT_GT (focused.getBrightness(), 0.9f) << std::hex << focused.getARGB();

    window.removeChildComponent (&field);
    field.setLookAndFeel (nullptr);
}

TEST (KnobWindow, RealDragWithShiftThenTheValueTextFadesOut)
{
    DrivenClock clock;
    KnobWindow window;
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto leftShift = left.withFlags (juce::ModifierKeys::shiftModifier);
    const juce::Point<float> centre (48.0f, 48.0f);

    window.mouse (centre, {});
    window.mouse (centre, left);
    window.mouse (centre + juce::Point<float> (50.0f, 0.0f), left);
    EXPECT_NEAR (window.knob->getValue(), 110.0, 0.5); // 500 px cover 100 steps

    window.mouse (centre + juce::Point<float> (50.0f, 0.0f), leftShift);
    EXPECT_NEAR (window.knob->getValue(), 110.0, 0.5) << "pressing Shift does not move the value";
    window.mouse (centre + juce::Point<float> (130.0f, 0.0f), leftShift);
    EXPECT_NEAR (window.knob->getValue(), 112.0, 0.5); // 80 px of 4000
    EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 1.0f);

    window.mouse (centre + juce::Point<float> (130.0f, 0.0f), {});
    EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 1.0f);

    // Held for 1.5 s, then gone half a second later.
    const auto released = clock.now();

    for (const auto ms : { 1499u, 1500u, 1999u, 2000u })
    {
        clock.advanceTo (released + ms);
        window.knob->timerCallback();
        EXPECT_EQ (window.knob->getValueTextAlpha() > 0.0f, ms < 2000) << ms << " ms after the release";
    }

    EXPECT_FLOAT_EQ (window.knob->getValueTextAlpha(), 0.0f);
}

TEST (KnobWindow, OverlayFlashHidesItself)
{
    KnobWindow window;
    EphemeralOverlay flash;
    flash.setBounds (window.knob->getBounds());
    window.addChildComponent (flash);

    flash.fadeInMs = 60;
    flash.fadeOutMs = 260;
    flash.peakAlpha = 0.4f;
    flash.cyclesRemaining = 2;
    flash.setVisible (true);
    flash.startTimer (16);

    // Forty ticks of 16 ms: about two thirds of a second, whatever the clock says.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! flash.isVisible(); },
                                      3000));
    EXPECT_FALSE (flash.isTimerRunning());
    EXPECT_FLOAT_EQ (flash.getAlpha(), 0.0f);
}
