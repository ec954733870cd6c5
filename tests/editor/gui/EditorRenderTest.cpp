#include "editor/dialogs/ConfirmContent.h"
#include "editor/dialogs/PresetCalloutContent.h"
#include "editor/dialogs/TextInputContent.h"
#include "editor/lookandfeel/EmbeddedFonts.h"
#include "editor/support/EditorTestSupport.h"
#include "editor/support/WidgetTestSupport.h"
#include "engine/ParameterLayout.h"
#include "support/MessageLoop.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
constexpr juce::uint32 menuItemFill = 0xff383838;
constexpr juce::uint32 lightText = 0xfff2f0e9;
constexpr juce::uint32 darkText = 0xff1c1c1c;
constexpr juce::uint32 stateOff = 0xff2d2d2d;
constexpr juce::uint32 stateOn = 0xffec5a37;
constexpr juce::uint32 shortcutsOn = 0xffd368ac;
constexpr juce::uint32 versionOrange = 0xffec5a37;

// The top bar's seven buttons as the layout table places them at 752 wide.
struct BarPlace
{
    const char* name;
    int x, width;
};

const BarPlace barPlaces[] = {
    { "<", 172, 34 },
    { "display", 206, 276 },
    { ">", 482, 34 },
    { "A", 528, 34 },
    { "B", 562, 34 },
    { "+", 608, 34 },
    { "BYP", 654, 50 },
};

int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (coloursNear (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

juce::Colour composite (juce::Colour under, juce::Colour over)
{
    return under.overlaidWith (over);
}

juce::Colour centrePixel (const void* png, int size)
{
    const auto image = juce::ImageCache::getFromMemory (png, size);
    return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
}

class EditorRender : public ::testing::Test
{
protected:
    EditorFixture fixture;
    BrasswickZRXAudioProcessorEditor& editor() { return *fixture.editor; }
};
} // namespace

TEST_F (EditorRender, DefaultEditorShowsTheBackgroundBarKnobsAndDarkMeter)
{
    ASSERT_EQ (editor().getWidth(), 752);
    ASSERT_EQ (editor().getHeight(), 384);

    const auto image = renderComponent (editor());
    writeRender (image, "editor_default");
    const auto background = renderBackgroundOnly();

    // Away from every widget the editor is its background image, halved.
    for (auto [x, y] : { std::pair { 20, 370 }, { 600, 100 }, { 300, 330 }, { 740, 200 } })
        EXPECT_EQ (pixelAt (image, x, y), pixelAt (background, x, y)) << x << ", " << y;

    // The bar buttons: menu-item fill from their left to their right edge, at mid-height.
    for (const auto& place : barPlaces)
    {
        SCOPED_TRACE (place.name);
        EXPECT_EQ (pixelAt (image, place.x + 1, 32), menuItemFill);
        EXPECT_EQ (pixelAt (image, place.x + place.width - 2, 32), menuItemFill);
        EXPECT_EQ (pixelAt (image, place.x + place.width / 2, 16), menuItemFill);
        EXPECT_NE (pixelAt (image, place.x + place.width / 2, 13), menuItemFill) << "above the bar";
        EXPECT_NE (pixelAt (image, place.x + place.width / 2, 51), menuItemFill) << "below the bar";
    }

    // The 12-pixel gaps between the pills show the background.
    for (auto x : { 171, 521, 602, 648, 706 })
        EXPECT_EQ (pixelAt (image, x, 32), pixelAt (background, x, 32)) << x;

    // Rounded outer corners, square inner joins.
    const auto fill = juce::Colour (menuItemFill);
    EXPECT_FALSE (coloursNear (image.getPixelAt (172, 15), fill));
    EXPECT_TRUE (coloursNear (image.getPixelAt (205, 15), fill));
    EXPECT_TRUE (coloursNear (image.getPixelAt (482, 15), fill));
    EXPECT_FALSE (coloursNear (image.getPixelAt (515, 15), fill));

    // Slot A is active at start: light letter on A, dark letter on B.
    const juce::Rectangle<int> letterA { 533, 20, 24, 24 }, letterB { 567, 20, 24, 24 };
    EXPECT_GT (countPixelsNear (image, letterA, juce::Colour (lightText)), 8);
    EXPECT_EQ (countPixelsNear (image, letterA, juce::Colour (darkText)), 0);
    EXPECT_GT (countPixelsNear (image, letterB, juce::Colour (darkText)), 8);
    EXPECT_EQ (countPixelsNear (image, letterB, juce::Colour (lightText)), 0);

    // The preset display names the default preset in light text across its middle.
    EXPECT_EQ (editor().presetDisplayButton.getButtonText(), " Default ");
    EXPECT_GT (countPixelsNear (image, { 300, 20, 90, 24 }, juce::Colour (lightText)), 30);
    EXPECT_EQ (countPixelsNear (image, { 210, 20, 60, 24 }, juce::Colour (lightText)), 0);

    // Each knob's bitmap is centred in its bounds.
    const struct
    {
        const char* name;
        juce::Point<int> centre;
        juce::Colour colour;
    } knobs[] = {
        { "tube", { 112, 208 }, centrePixel (BinaryData::LUMO_Knob_Red_png, BinaryData::LUMO_Knob_Red_pngSize) },
        { "tape", { 272, 208 }, centrePixel (BinaryData::LUMO_Knob_Orange_png, BinaryData::LUMO_Knob_Orange_pngSize) },
        { "tone", { 400, 208 }, centrePixel (BinaryData::LUMO_Knob_White_png, BinaryData::LUMO_Knob_White_pngSize) },
        { "input", { 480, 152 }, centrePixel (BinaryData::LUMO_Knob_Black_png, BinaryData::LUMO_Knob_Black_pngSize) },
        { "output", { 480, 264 }, centrePixel (BinaryData::LUMO_Knob_Black_png, BinaryData::LUMO_Knob_Black_pngSize) },
    };

    for (const auto& knob : knobs)
    {
        SCOPED_TRACE (knob.name);
        const auto expected = composite (background.getPixelAt (knob.centre.x, knob.centre.y), knob.colour);
        EXPECT_TRUE (coloursNear (image.getPixelAt (knob.centre.x, knob.centre.y), expected, 3));
        EXPECT_FALSE (coloursNear (image.getPixelAt (knob.centre.x, knob.centre.y), background.getPixelAt (knob.centre.x, knob.centre.y), 3));
    }

    // The knob bounds end where the table says: the tube knob's bitmap stays inside x 48..176.
    EXPECT_EQ (pixelAt (image, 46, 208), pixelAt (background, 46, 208));
    EXPECT_EQ (pixelAt (image, 178, 208), pixelAt (background, 178, 208));

    // Eighteen unlit LEDs: 17-pixel cells on a 18.5 pitch, columns at x 654.25 and 672.75.
    const auto unlit = juce::Colour (0xe64c4c4c);

    for (int led = 0; led < 9; ++led)
    {
        const auto y = juce::roundToInt (72.0f + 53.5f + (float) (8 - led) * 18.5f + 8.5f);

        for (auto x : { 663, 681 })
        {
            SCOPED_TRACE ("LED " + juce::String (led) + " at x " + juce::String (x));
            EXPECT_TRUE (coloursNear (image.getPixelAt (x, y), composite (background.getPixelAt (x, y), unlit), 2));
        }
    }

    // Between the two columns, between two rows and above the top LED: the meter's bay.
    EXPECT_EQ (pixelAt (image, 672, 143), pixelAt (background, 672, 143));
    EXPECT_EQ (pixelAt (image, 663, 143), pixelAt (background, 663, 143));
    EXPECT_EQ (pixelAt (image, 663, 124), pixelAt (background, 663, 124));

    // Hidden at start: the side panels, the click-away layer and the overlays.
    for (auto* hidden : std::initializer_list<juce::Component*> { &editor().extrasPanel, &editor().advancedPanel, &editor().infoPanel, &editor().infoPanelClickAway, &editor().bypassOverlay })
        EXPECT_FALSE (hidden->isVisible());
}

TEST_F (EditorRender, ExtrasPanelShowsItsButtonsLabelsAndVersion)
{
    editor().extrasToggleButton.triggerClick();
    runMessageLoopUntil ([this]
                         { return editor().extrasPanel.isVisible(); });
    ASSERT_EQ (editor().extrasToggleButton.getButtonText(), "-");

    const auto image = renderComponent (editor());
    writeRender (image, "editor_extras_panel");

    const juce::Point<int> panel { 504, 72 };

    // TRAFO is on by default, TONE pre (off), the limiter SAFE.
    EXPECT_EQ (editor().clipModeButton.getButtonText(), "SAFE");
    EXPECT_EQ (editor().toneButton.getButtonText(), "TONE: PRE");
    EXPECT_EQ (pixelAt (image, panel.x + 60, panel.y + 40), stateOn) << "clip";
    EXPECT_EQ (pixelAt (image, panel.x + 60, panel.y + 80), stateOn) << "trafo";
    EXPECT_EQ (pixelAt (image, panel.x + 60, panel.y + 120), stateOff) << "tone";
    EXPECT_EQ (pixelAt (image, panel.x + 181, panel.y + 120), stateOff) << "tone, right end";
    EXPECT_NE (pixelAt (image, panel.x + 186, panel.y + 120), stateOff) << "past the tone button";

    // White labels under the three knobs, orange version text under them.
    for (auto x : { 16, 88, 160 })
    {
        EXPECT_GT (countPixelsNear (image, { panel.x + x, panel.y + 224, 64, 16 }, juce::Colours::white, 10), 5) << x;
        EXPECT_EQ (countPixelsNear (image, { panel.x + x, panel.y + 242, 64, 10 }, juce::Colours::white, 10), 0) << x;
    }

    EXPECT_EQ (editor().versionLabel.getText(), "ZRX v1.3.2");
    EXPECT_GT (countPixelsNear (image, { panel.x + 16, panel.y + 256, 208, 16 }, juce::Colour (versionOrange), 12), 20);

    // The panel covers the meter's column at its left edge only: x 504..744.
    EXPECT_NE (pixelAt (image, 700, 200), pixelAt (renderBackgroundOnly(), 700, 200));
}

// Each knob paints its value over itself, centred: a bound knob the parameter's own
// text (two decimals, or whole hertz and "OFF" for the cut-offs), the drift amount two
// decimals and the trafo amount a whole percent; Montserrat Medium on the black and
// white knobs, Jost Black on the red and orange ones; in white or black as the
// layout says. The render must equal the bare knob with that text drawn over it.
TEST (EditorKnobTexts, EveryKnobPaintsItsValueInItsFormatFontAndColour)
{
    using Editor = BrasswickZRXAudioProcessorEditor;

    struct Case
    {
        InteractiveSlider Editor::*knob;
        const char* parameter; // null: the knob drives a processor setting
        double value;
        const char* text;
        bool jost;
        float height;
        juce::Colour colour;
    };

    const auto white = juce::Colours::white, black = juce::Colours::black;
    const Case cases[] {
        { &Editor::tubeMixKnob, ParameterIds::tubeMix, 40.5, "40.50", true, 26.0f, white },
        { &Editor::tapeMixKnob, ParameterIds::tapeMix, 7.25, "7.25", true, 26.0f, white },
        { &Editor::inputGainKnob, ParameterIds::inputGain, -3.5, "-3.50", false, 14.0f, white },
        { &Editor::toneTiltKnob, ParameterIds::toneTilt, 70.0, "70.00", false, 14.0f, black },
        { &Editor::outputGainKnob, ParameterIds::outputGain, 6.0, "6.00", false, 14.0f, white },
        { &Editor::lowCutKnob, ParameterIds::outLowCutFreq, 0.0, "OFF", false, 16.0f, black },
        { &Editor::lowCutKnob, ParameterIds::outLowCutFreq, 120.0, "120", false, 16.0f, black },
        { &Editor::globalMixKnob, ParameterIds::globalMix, 50.0, "50.00", false, 16.0f, black },
        { &Editor::highCutKnob, ParameterIds::outHighCutFreq, 8000.0, "8000", false, 16.0f, black },
        { &Editor::highCutKnob, ParameterIds::outHighCutFreq, 20001.0, "OFF", false, 16.0f, black },
        { &Editor::v3AmountKnob, nullptr, 2.5, "2.50", false, 14.0f, black },
        { &Editor::trafoAmountKnob, nullptr, 120.0, "120%", false, 14.0f, black },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " on " + (c.parameter != nullptr ? c.parameter : "a setting knob"));
        EditorFixture fixture;
        auto& knob = (*fixture.editor).*c.knob;

        if (c.parameter != nullptr)
        {
            auto* parameter = fixture.processor.parameters.getParameter (c.parameter);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) c.value));
        }
        else
        {
            knob.setValue (c.value, juce::sendNotificationSync);
        }

        // The bare knob, then with its value shown at full strength, as while it is held.
        ASSERT_FLOAT_EQ (knob.getValueTextAlpha(), 0.0f);
        auto expected = renderComponent (knob);
        knob.resetValueTextFade();
        const auto shown = renderComponent (knob);

        {
            juce::Graphics g (expected);
            g.setColour (c.colour);
            g.setFont (juce::Font (c.jost ? makeJostFont (c.height) : makeMediumFont (c.height)));
            g.drawText (c.text, knob.getLocalBounds(), juce::Justification::centred, false);
        }

        int differing = 0;

        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                differing += coloursNear (shown.getPixelAt (x, y), expected.getPixelAt (x, y), 1) ? 0 : 1;

        EXPECT_EQ (differing, 0);
    }
}

// From the bottom up: the knobs, the bypass dim, the extras panel, the advanced panel
// (which covers the extras panel exactly), whatever order they were shown in.
TEST (EditorLayers, BypassDimLiesUnderTheExtrasPanelWhichLiesUnderTheAdvancedPanel)
{
    enum Step
    {
        dim,
        extras,
        advanced
    };

    struct Case
    {
        const char* what;
        std::vector<Step> steps; // extras and advanced toggle their panel
    };

    const Case cases[] {
        { "dim, extras, advanced", { dim, extras, advanced } },
        { "advanced, extras, dim", { advanced, extras, dim } },
        { "extras, dim", { extras, dim } },
        { "dim, advanced, then extras shown, hidden and shown again", { dim, advanced, extras, extras, extras } },
    };

    // Inside the panels, where the advanced panel's "V3 OFF" covers the extras
    // panel's "SAFE"; below the bar outside them; in the bar.
    const juce::Point<int> buttonSpot { 504 + 60, 72 + 40 }, outsideSpot { 20, 330 }, barSpot { 100, 20 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorFixture fixture;
        auto& editor = *fixture.editor;
        const auto clean = renderComponent (editor);

        for (const auto step : c.steps)
        {
            if (step == dim)
            {
                fixture.processor.parameters.getParameter (ParameterIds::bypassOn)->setValueNotifyingHost (1.0f);
                editor.deliverRequestedUpdate();
            }
            else if (step == extras)
            {
                editor.extrasToggleButton.setToggleState (! editor.extrasToggleButton.getToggleState(), juce::sendNotificationSync);
            }
            else
            {
                editor.keyPressed (juce::KeyPress ('G', {}, 'g'));
            }
        }

        // Every fade at its end.
        for (int tick = 0; tick < 12; ++tick)
            editor.bypassOverlay.timerCallback();

        editor.panelAnimator.cancelAllAnimations (true);
        ASSERT_FLOAT_EQ (editor.bypassOverlay.getAlpha(), 0.8f);
        ASSERT_TRUE (editor.extrasPanel.isVisible());
        const auto advancedShown = editor.advancedPanel.isVisible();

        const auto indexOf = [&editor] (juce::Component& layer)
        { return editor.getIndexOfChildComponent (&layer); };
        EXPECT_LT (indexOf (editor.bypassOverlay), indexOf (editor.extrasPanel));

        if (advancedShown)
        {
            EXPECT_LT (indexOf (editor.extrasPanel), indexOf (editor.advancedPanel));
        }

        const auto image = renderComponent (editor);
        EXPECT_EQ (pixelAt (image, buttonSpot.x, buttonSpot.y), advancedShown ? stateOff : stateOn) << "the top panel, undimmed";

        const auto under = clean.getPixelAt (outsideSpot.x, outsideSpot.y);
        const auto dimmed = image.getPixelAt (outsideSpot.x, outsideSpot.y);
        EXPECT_NEAR (dimmed.getRed(), under.getRed() * 0.2f, 2.0f);
        EXPECT_NEAR (dimmed.getGreen(), under.getGreen() * 0.2f, 2.0f);
        EXPECT_NEAR (dimmed.getBlue(), under.getBlue() * 0.2f, 2.0f);
        EXPECT_EQ (pixelAt (image, barSpot.x, barSpot.y), pixelAt (clean, barSpot.x, barSpot.y)) << "the bar stays lit";
    }
}

// The knob labels of the extras panel take the clicks on them; the drift and trafo
// amount labels and the version text let them through to the panel underneath.
TEST_F (EditorRender, OnlyTheHpfMixAndLpfLabelsCatchClicks)
{
    using Editor = BrasswickZRXAudioProcessorEditor;

    struct Case
    {
        juce::Label Editor::*label;
        const char* text;
        bool advanced;
        bool catchesClicks;
    };

    const Case cases[] {
        { &Editor::hpfLabel, "hpf", false, true },
        { &Editor::mixLabel, "mix", false, true },
        { &Editor::lpfLabel, "lpf", false, true },
        { &Editor::versionLabel, "ZRX v1.3.2", false, false },
        { &Editor::v3AmountLabel, "v3 amt", true, false },
        { &Editor::trafoAmountLabel, "trafo", true, false },
    };

    // Shown, as in a host's window; the mouse finds what it clicks only there.
    editor().setVisible (true);
    editor().extrasToggleButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return editor().extrasPanel.isVisible(); }));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto& label = editor().*c.label;
        ASSERT_EQ (label.getText(), c.text);

        if (c.advanced != editor().advancedPanel.isVisible())
            editor().keyPressed (juce::KeyPress ('G', {}, 'g'));

        auto* panel = c.advanced ? &editor().advancedPanel : &editor().extrasPanel;
        const auto* hit = editor().getComponentAt (editor().getLocalArea (&label, label.getLocalBounds()).getCentre());
        const auto reached = hit == &label ? "the label" : (hit == panel ? "the panel" : "something else");
        EXPECT_STREQ (reached, c.catchesClicks ? "the label" : "the panel");
    }
}

TEST_F (EditorRender, InfoPanelShowsItsThreeButtonsOverTheKnobs)
{
    editor().toggleInfoPanel();
    runMessageLoopFor (250);

    const auto image = renderComponent (editor());
    writeRender (image, "editor_info_panel");

    const juce::Point<int> panel { 8, 72 };

    EXPECT_EQ (pixelAt (image, panel.x + 60, panel.y + 156), stateOff) << "MANUAL";
    EXPECT_EQ (pixelAt (image, panel.x + 60, panel.y + 196), stateOff) << "WEBSITE";
    EXPECT_EQ (pixelAt (image, panel.x + 60, panel.y + 236), shortcutsOn) << "SHORTCUTS";
    EXPECT_NE (pixelAt (image, panel.x + 60, panel.y + 148), stateOff) << "above MANUAL";
    EXPECT_GT (countPixelsNear (image, { panel.x + 56, panel.y + 152, 128, 32 }, juce::Colours::white, 10), 20) << "MANUAL text";
}

TEST_F (EditorRender, LitMeterInTheWindow)
{
    auto& meter = editor().levelMeter;
    meter.stopTimer();

    // A level around -6 dB on the left and -20 dB on the right.
    for (int led = 0; led < 9; ++led)
    {
        meter.leftBrightness[(size_t) led] = led <= 6 ? 1.0f : (led == 7 ? 0.168f : 0.0f);
        meter.rightBrightness[(size_t) led] = led <= 3 ? 1.0f : 0.0f;
    }

    const auto image = renderComponent (editor());
    writeRender (image, "editor_meter_lit");

    const auto centreY = [] (int led)
    { return juce::roundToInt (72.0f + 53.5f + (float) (8 - led) * 18.5f + 8.5f); };

    EXPECT_EQ (pixelAt (image, 663, centreY (0)), 0xffffffffu) << "white low LED";
    EXPECT_EQ (pixelAt (image, 663, centreY (6)), 0xfff15a29u) << "orange mid LED";
    EXPECT_EQ (pixelAt (image, 681, centreY (3)), 0xffffffffu);
    EXPECT_FALSE (coloursNear (image.getPixelAt (681, centreY (4)), juce::Colour (0xffffffff), 40)) << "right LED 4 stays dark";
}

namespace
{
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// A text that names a preset, drawn by one of the places that show preset names.
using NameRender = std::function<juce::Image (const juce::String&)>;

// A character that no font has is drawn as the font's empty box, the same for
// every such character; a character drawn from a font that has it looks like
// neither the box nor any other character.
void expectOwnGlyphs (const char* where, const NameRender& render)
{
    SCOPED_TRACE (where);
    const auto box = render (juce::String::charToString (0x0378)); // unassigned

    const juce::juce_wchar characters[] { 0x0451, 0x6696, 0x304b, 0x3044 }; // "ё", "暖", "か", "い"
    std::vector<juce::Image> glyphs;

    for (const auto character : characters)
    {
        glyphs.push_back (render (juce::String::charToString (character)));
        EXPECT_FALSE (sameImage (glyphs.back(), box)) << "U+" << juce::String::toHexString ((int) character) << " is the empty box (the test machine needs a font with it, as tools/setup.sh installs)";
    }

    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j)
            EXPECT_FALSE (sameImage (glyphs[i], glyphs[j])) << "characters " << i << " and " << j << " look alike";
}

const juce::String warmName = juce::String::fromUTF8 ("\xd0\xa2\xd1\x91\xd0\xbf\xd0\xbb\xd1\x8b\xd0\xb9 \xe6\x9a\x96\xe3\x81\x8b\xe3\x81\x84"); // "Тёплый 暖かい"
} // namespace

// Glyphs that the embedded fonts lack come from a system font (the test machine
// has one with Cyrillic and Japanese glyphs) wherever a preset's name is shown.
TEST_F (EditorRender, PresetNamesInOtherScriptsDrawTheirOwnGlyphs)
{
    auto& display = editor().presetDisplayButton;
    const NameRender inDisplay = [&display] (const juce::String& text)
    {
        display.setButtonText (" " + text + " ");
        return renderComponent (display);
    };

    // A category is a folder's name, a preset row a file's, the current one ticked.
    auto inMenuRow = [] (int kind, bool isCurrent)
    {
        return [kind, isCurrent] (const juce::String& text)
        {
            KyvDialog::PresetCalloutContent menu ({ { kind, text, text, isCurrent } }, {}, {}, {}, true, nullptr, {});
            menu.preferredWidth = 334;
            menu.setSize (334, menu.getHeight());
            return renderComponent (menu);
        };
    };

    const NameRender inSaveDialog = [] (const juce::String& text)
    {
        KyvDialog::PresetNameContent content ("Save Preset", "Enter a name for the new preset", text);
        content.setSize (480, 200);
        return renderComponent (content.textEditor);
    };

    const NameRender inOverwriteQuestion = [] (const juce::String& text)
    {
        KyvDialog::ConfirmContent content ("Overwrite Preset", text.quoted() + " already exists. Overwrite it?", "Overwrite", "Cancel");
        content.setSize (480, 200);
        return renderComponent (content.messageLabel);
    };

    expectOwnGlyphs ("preset display", inDisplay);
    expectOwnGlyphs ("menu category", inMenuRow (KyvDialog::PresetMenuRow::header, false));
    expectOwnGlyphs ("menu preset", inMenuRow (KyvDialog::PresetMenuRow::preset, false));
    expectOwnGlyphs ("menu current preset", inMenuRow (KyvDialog::PresetMenuRow::preset, true));
    expectOwnGlyphs ("save dialog", inSaveDialog);
    expectOwnGlyphs ("overwrite question", inOverwriteQuestion);

    display.setButtonText (" " + warmName + " ");
    writeRender (renderComponent (editor()), "editor_preset_name_in_other_scripts");
}

namespace
{
bool isLightText (juce::Colour pixel)
{
    return pixel.getBrightness() > 0.5f;
}

// The rows that light text covers within the columns; empty when none does.
juce::Range<int> lightRows (const juce::Image& image, juce::Range<int> columns)
{
    int top = image.getHeight(), bottom = 0;

    for (int x = columns.getStart(); x < columns.getEnd(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (isLightText (image.getPixelAt (x, y)))
            {
                top = std::min (top, y);
                bottom = std::max (bottom, y + 1);
            }

    return top < bottom ? juce::Range<int> (top, bottom) : juce::Range<int>();
}

// The columns of the last glyph drawn: the rightmost run of columns with light text.
juce::Range<int> lastGlyphColumns (const juce::Image& image)
{
    auto end = image.getWidth();

    while (end > 0 && lightRows (image, { end - 1, end }).isEmpty())
        --end;

    auto start = end;

    while (start > 0 && ! lightRows (image, { start - 1, start }).isEmpty())
        --start;

    return { start, end };
}

// Whether the last glyph sits wholly above the middle of the rest of the line, as
// the mark's star does; an ellipsis or a letter reaches down to the baseline.
bool endsInTheMark (const juce::Image& display)
{
    const auto last = lastGlyphColumns (display);
    const auto line = lightRows (display, { 0, last.getStart() });
    return ! last.isEmpty() && lightRows (display, last).getEnd() <= (line.getStart() + line.getEnd()) / 2;
}
} // namespace

// A modified preset whose name does not fit the display: the name is cut short
// and the mark after it stays. Before, the cut took the mark with it, and the
// display showed the preset as saved.
TEST_F (EditorRender, ALongModifiedPresetNameKeepsItsMark)
{
    auto& display = editor().presetDisplayButton;
    const auto textWidth = (float) display.getWidth() - 2.0f;
    const auto render = [&] (const juce::String& name, bool modified)
    {
        editor().slotPresetNames[0] = "User/" + name;
        editor().slotDirtyMirror[0] = modified;
        editor().updatePresetDisplay();
        return renderComponent (display);
    };

    struct Case
    {
        const char* name;
        bool fitsWithoutTheMark;
    };

    const Case cases[] = {
        { "Warm Bass Through The Old Console", true },
        { "A Preset Name Far Too Long For The Display To Hold On One Line", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_GT (juce::GlyphArrangement::getStringWidth (display.font, juce::String (" ") + c.name + " *"), textWidth);
        ASSERT_EQ (juce::GlyphArrangement::getStringWidth (display.font, juce::String (" ") + c.name) <= textWidth, c.fitsWithoutTheMark);

        const auto saved = render (c.name, false);
        const auto modified = render (c.name, true);
        EXPECT_EQ (display.getButtonText(), juce::String (" ") + c.name + " * ") << "the full name stays the button's text";
        EXPECT_FALSE (endsInTheMark (saved));
        EXPECT_TRUE (endsInTheMark (modified));
        EXPECT_FALSE (sameImage (saved, modified));
    }

    writeRender (renderComponent (editor()), "editor_long_modified_preset_name");
}
