/*
 * Tests the info panel that the logo toggles: its fade-in and stacking, and the full-size
 * click-away layer that closes it and lingers after a hide. It also covers the dialog hosts that
 * keep the panel open, the link and shortcuts buttons, and how the logo's hit box draws and
 * repaints its hover glow. Where timing matters, a DrivenClock sets the time, so a test can step
 * to exact milliseconds and call hideClickAwayWhenDue itself rather than wait on the timer.
 */
#include "editor/support/EditorTestSupport.h"
#include "editor/support/RecordingPeer.h"
#include "editor/support/WidgetTestSupport.h"
#include "support/DrivenClock.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
class InfoPanelToggle : public ::testing::Test
{
protected:
    BrasswickZRXAudioProcessorEditor& editor() { return *fixture.editor; }

    void clickLogo()
    {
        // The message loop runs after the click so the show or hide it starts has taken effect
        // before the caller checks.
        editor().infoPanelToggle.triggerClick();
        runMessageLoopFor (20);
    }

    void clickAway()
    {
        auto& overlay = editor().infoPanelClickAway;
        // mouseDown is called on the layer directly, without a window, at (700, 300) in the
        // layer's own coordinates.
        overlay.mouseDown (makeMouseEvent (overlay, { 700.0f, 300.0f }));
    }

    // In JUCE, child order is z-order: the last child is drawn in front.
    int indexOf (juce::Component& child) { return editor().getIndexOfChildComponent (&child); }

    EditorFixture fixture;
};
} // namespace

TEST_F (InfoPanelToggle, LogoClickFadesThePanelInAboveEverythingAndClickingAgainHidesIt)
{
    clickLogo();

    auto& panel = editor().infoPanel;
    auto& overlay = editor().infoPanelClickAway;
    ASSERT_TRUE (panel.isVisible());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_LT (panel.getAlpha(), 1.0f) << "fading in";
    // The layer spans the whole editor, so a click anywhere outside the panel lands on it.
    EXPECT_EQ (overlay.getBounds(), editor().getLocalBounds());

    // The panel on top, the click-away layer right behind it, over every other layer.
    const auto last = editor().getNumChildComponents() - 1;
    EXPECT_EQ (indexOf (panel), last);
    EXPECT_EQ (indexOf (overlay), last - 1);

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return panel.getAlpha() >= 1.0f; },
                                      1000));

    clickLogo();
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (InfoPanelToggle, ClickAwayLayerStaysTwoHundredTwentyMillisecondsAfterTheHide)
{
    auto& panel = editor().infoPanel;
    auto& overlay = editor().infoPanelClickAway;

    clickLogo();
    DrivenClock clock;

    // A click anywhere else closes the panel.
    clickAway();
    const auto hiddenAt = clock.now();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_TRUE (overlay.isVisible());

    // While the layer trails the panel, past its 150 ms fade, clicks on it do
    // nothing, however early its timer comes.
    for (const auto ms : { 160u, 219u })
    {
        clock.advanceTo (hiddenAt + ms);
        // Calling the due check by hand plays a timer that fires early. At 160 and 219 ms the 220
        // ms mark isn't reached, so the layer must stay.
        editor().hideClickAwayWhenDue();
        clickAway();
        EXPECT_FALSE (panel.isVisible()) << ms << " ms after the hide";
        EXPECT_TRUE (overlay.isVisible()) << ms << " ms after the hide";
    }

    // At 220 ms its own timer takes it away.
    clock.advanceTo (hiddenAt + 220);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return ! overlay.isVisible(); }));
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (InfoPanelToggle, ClickAwayLeavesThePanelOpenWhileADialogIsOpen)
{
    clickLogo();

    juce::Component standInHost;
    editor().addAndMakeVisible (standInHost);
    // Any registered dialog host, here a bare component, makes a click-away leave the panel open.
    editor().registerDialogHost (&standInHost);

    clickAway();
    EXPECT_TRUE (editor().infoPanel.isVisible());

    editor().unregisterDialogHost (&standInHost);
    editor().removeChildComponent (&standInHost);
    clickAway();
    EXPECT_FALSE (editor().infoPanel.isVisible());
}

TEST_F (InfoPanelToggle, ReopeningWithinTheTrailKeepsTheLayerBehindThePanel)
{
    auto& overlay = editor().infoPanelClickAway;

    DrivenClock clock;
    clickLogo();
    clickLogo();
    // Show, hide, show: the third click reopens the panel while the first hide's trail is still
    // running.
    clickLogo();
    clock.advance (300);
    // 300 ms is past the 220 ms trail, so the delayed hide is due, yet it must keep the layer
    // because the panel is visible again.
    editor().hideClickAwayWhenDue();

    EXPECT_TRUE (editor().infoPanel.isVisible());
    EXPECT_TRUE (overlay.isVisible()) << "the delayed hide finds the panel shown again";
}

TEST_F (InfoPanelToggle, LinksOpenTheMakersPagesWithoutLaunching)
{
    clickLogo();

    editor().manualButton.triggerClick();
    editor().websiteButton.triggerClick();
    // Both clicks come before a single loop run, and the links are expected in click order: index
    // 0 from the manual button, index 1 from the website button.
    runMessageLoopFor (20);

    ASSERT_EQ (fixture.openedLinks.size(), 2);
    EXPECT_TRUE (fixture.openedLinks[0].startsWith ("https://"));
    EXPECT_TRUE (fixture.openedLinks[0].containsIgnoreCase ("manual"));
    EXPECT_TRUE (fixture.openedLinks[1].startsWith ("https://"));
    EXPECT_NE (fixture.openedLinks[0], fixture.openedLinks[1]);
}

TEST_F (InfoPanelToggle, ShortcutsButtonSwitchesTheProcessorSettingAndItsColours)
{
    auto& shortcuts = editor().shortcutsButton;
    ASSERT_TRUE (fixture.processor.uiShortcutsEnabled.load());
    EXPECT_TRUE (shortcuts.getToggleState());
    EXPECT_EQ (shortcuts.customBackground, juce::Colour (0xffd368ac));
    // The property holds the colour as an int. 0xffdc91c2 is above the int range, so both sides
    // are cast to int to compare the same bit pattern.
    EXPECT_EQ ((int) shortcuts.getProperties()["hoverARGB"], (int) 0xffdc91c2);

    shortcuts.triggerClick();
    runMessageLoopFor (20);
    EXPECT_FALSE (fixture.processor.uiShortcutsEnabled.load());
    EXPECT_FALSE (shortcuts.getToggleState());
    EXPECT_EQ (shortcuts.customBackground, juce::Colour (0xff2d2d2d));
    EXPECT_EQ ((int) shortcuts.getProperties()["hoverARGB"], (int) 0xff4c4c4c);

    // The setting lives in the processor: the next editor shows it off.
    fixture.openEditor();
    EXPECT_FALSE (fixture.editor->shortcutsButton.getToggleState());

    fixture.editor->shortcutsButton.triggerClick();
    runMessageLoopFor (20);
    EXPECT_TRUE (fixture.processor.uiShortcutsEnabled.load());
}

// Undo, or a project recalled with the window open: the switch shows the setting
// the restore brought, in its colours. Before, it kept the old look.
TEST_F (InfoPanelToggle, ShortcutsButtonFollowsAStateTheHostRestores)
{
    auto& processor = fixture.processor;

    for (const auto restored : { false, true })
    {
        SCOPED_TRACE (restored ? "restored on" : "restored off");
        processor.uiShortcutsEnabled = restored;
        juce::MemoryBlock state;
        processor.getStateInformation (state);

        // The live setting is flipped after saving, so the new editor first shows the opposite of
        // what the saved state holds.
        processor.uiShortcutsEnabled = ! restored;
        auto& shortcuts = fixture.openEditor().shortcutsButton;
        ASSERT_EQ (shortcuts.getToggleState(), ! restored);

        processor.setStateInformation (state.getData(), (int) state.getSize());
        ASSERT_EQ (processor.uiShortcutsEnabled.load(), restored);
        // The button may follow the restored state only once the message loop runs, so the check
        // waits for it.
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return shortcuts.getToggleState() == restored; }));
        EXPECT_EQ (shortcuts.customBackground, juce::Colour (restored ? 0xffd368ac : 0xff2d2d2d));
        EXPECT_EQ ((int) shortcuts.getProperties()["hoverARGB"], (int) (restored ? 0xffdc91c2 : 0xff4c4c4c));
    }
}

TEST_F (InfoPanelToggle, HitBoxGlowsOnlyWithItsHoverAmount)
{
    auto& toggle = editor().infoPanelToggle;
    // The timer is stopped so the hoverAmount set by hand stays put while rendering.
    toggle.stopTimer();

    // 0.0005 x 0.8 x 255 is about 0.1, which rounds to alpha 0, so the checked pixels stay fully
    // transparent.
    toggle.hoverAmount = 0.0005f;
    auto image = renderComponent (toggle);

    for (auto [x, y] : { std::pair { 64, 32 }, { 2, 32 }, { 64, 2 } })
        EXPECT_EQ (pixelAt (image, x, y), 0u) << "nothing at " << x << ", " << y;

    toggle.hoverAmount = 0.5f;
    image = renderComponent (toggle);
    writeRender (image, "info_toggle_glow");

    // 0xFF1C1C1C at alpha 0.5 x 0.8 x 255 = 102; the image stores it premultiplied.
    for (auto [x, y] : { std::pair { 64, 32 }, { 12, 1 }, { 126, 32 } })
    {
        // The points sit at the centre and near the top and right edges, so the glow must cover
        // the box out to its edges.
        EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 102) << x << ", " << y;
        EXPECT_TRUE (coloursNear (image.getPixelAt (x, y), juce::Colour (0x661c1c1c), 1)) << x << ", " << y;
    }

    EXPECT_EQ (pixelAt (image, 0, 0), 0u) << "rounded corner";
    EXPECT_EQ (image.getWidth(), 128);
    EXPECT_EQ (image.getHeight(), 64);
}

TEST_F (InfoPanelToggle, HoverFadeRepaintsTheHitBoxAlone)
{
    RepaintRecorder window (editor());
    // The meter's timer is stopped because its repaints would land outside the toggle's area.
    editor().levelMeter.stopTimer();
    window.clear();

    DrivenClock clock;
    auto& toggle = editor().infoPanelToggle;
    toggle.mouseEnter (makeMouseEvent (toggle, { 10.0f, 10.0f }, {}));
    // Advancing the clock 150 ms lets the fade's timer reach full hover within the wait.
    clock.advance (150);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return toggle.hoverAmount >= 1.0f; },
                                      1000));

    ASSERT_FALSE (window.repainted.isEmpty());
    // The bounds of all recorded repaints equal the toggle's 128 x 64 box at x 32, so the fade
    // dirtied nothing else.
    EXPECT_EQ (window.repainted.getBounds(), juce::Rectangle<int> (32, 0, 128, 64));
}
