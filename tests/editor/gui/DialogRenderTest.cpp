#include "DialogTestWindow.h"
#include "editor/dialogs/DialogLaunchers.h"
#include "editor/dialogs/PresetCalloutContent.h"
#include "editor/support/WidgetTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace KyvDialog;

namespace
{
// The brightest pixel in an area, as a brightness from 0 to 1.
float brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    auto brightest = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());
    return brightest;
}

bool anyPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (coloursNear (image.getPixelAt (x, y), colour, tolerance))
                return true;
    return false;
}

bool isInk (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getBrightness() > 0.5f;
}

// The glyphs of a line of light text as runs of inked columns, from the right end
// of the area leftwards, at most maxRuns of them.
std::vector<juce::Range<int>> inkRunsFromTheRight (const juce::Image& image, juce::Rectangle<int> area, size_t maxRuns)
{
    std::vector<juce::Range<int>> runs;
    auto runEnd = -1;

    for (int x = area.getRight() - 1; x >= area.getX() && runs.size() < maxRuns; --x)
    {
        auto inked = false;
        for (int y = area.getY(); y < area.getBottom() && ! inked; ++y)
            inked = isInk (image, x, y);

        if (inked && runEnd < 0)
            runEnd = x + 1;
        else if (! inked && runEnd >= 0)
        {
            runs.emplace_back (x + 1, runEnd);
            runEnd = -1;
        }
    }

    return runs;
}

// The rows that hold ink within some columns of the area.
juce::Range<int> inkedRows (const juce::Image& image, juce::Rectangle<int> area, juce::Range<int> columns)
{
    juce::Range<int> rows;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = columns.getStart(); x < columns.getEnd(); ++x)
            if (isInk (image, x, y))
                rows = rows.isEmpty() ? juce::Range<int> (y, y + 1) : rows.getUnionWith ({ y, y + 1 });

    return rows;
}

// An opaque colour seen through the host's black at alpha 128.
juce::Colour dimmed (juce::Colour under)
{
    return under.overlaidWith (juce::Colour (0x80000000));
}
} // namespace

TEST (DialogRender, ConfirmDialogDimsTheEditorAndShowsItsPanel)
{
    DialogTestWindow window;
    window.moveMouse ({ 5, 380 });
    const auto before = renderComponent (*window.parent);

    showConfirmDialog (window.parent.get(), "Delete Preset", "Are you sure you want to permanently delete\n\"User/Mine\"?", "Delete", "Cancel", {});
    const auto image = renderComponent (*window.parent);
    writeRender (image, "dialog_confirm");

    // Outside the panel and its shadow the editor shows through at half strength.
    for (auto point : { juce::Point<int> (20, 20), juce::Point<int> (740, 10), juce::Point<int> (60, 370) })
        EXPECT_TRUE (coloursNear (image.getPixelAt (point.x, point.y), dimmed (before.getPixelAt (point.x, point.y))))
            << point.toString() << " " << std::hex << pixelAt (image, point.x, point.y);

    // The two filled buttons at (102, 136) and (250, 136) in the panel at (136, 102).
    for (auto buttonX : { 136 + 102, 136 + 250 })
    {
        EXPECT_EQ (pixelAt (image, buttonX + 8, 102 + 136 + 16), BarButton::filledFill);
        EXPECT_EQ (pixelAt (image, buttonX + 120, 102 + 136 + 16), BarButton::filledFill);
        EXPECT_GT (brightestIn (image, { buttonX + 20, 102 + 136 + 6, 88, 20 }), 0.9f) << "the button's white text";
        EXPECT_NE (pixelAt (image, buttonX - 6, 102 + 136 + 16), BarButton::filledFill);
    }

    // The brand and title in light text on the header row, the message below.
    EXPECT_GT (brightestIn (image, { 136 + 12, 102 + 6, 60, 28 }), 0.85f);
    EXPECT_GT (brightestIn (image, { 136 + 120, 102 + 6, 200, 28 }), 0.85f);
    EXPECT_GT (brightestIn (image, { 136 + 14, 102 + 46, 452, 68 }), 0.9f);
    EXPECT_LT (brightestIn (image, { 136 + 14, 102 + 116, 80, 16 }), 0.5f) << "nothing between the message and the buttons";

    // A message has one OK in the middle and nothing where CANCEL would be.
    window.press (juce::KeyPress (juce::KeyPress::escapeKey));
    showConfirmDialog (window.parent.get(), "Delete Preset", "Factory presets cannot be deleted.", "OK", "", {});
    const auto message = renderComponent (*window.parent);
    writeRender (message, "dialog_message");
    EXPECT_EQ (pixelAt (message, 136 + 176 + 8, 102 + 136 + 16), BarButton::filledFill);
    EXPECT_NE (pixelAt (message, 136 + 250 + 120, 102 + 136 + 16), BarButton::filledFill);
    EXPECT_NE (pixelAt (message, 136 + 102 + 8, 102 + 136 + 16), BarButton::filledFill);
}

TEST (DialogRender, NameDialogShowsTheFocusedFieldWithItsSelection)
{
    DialogTestWindow window;
    window.moveMouse ({ 5, 380 });
    showPresetNameDialog (window.parent.get(), "Save Preset", "Enter a name for the new preset", "Warm Tape", {});
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return window.topContent<PresetNameContent>() != nullptr && window.topContent<PresetNameContent>()->textEditor.hasKeyboardFocus (false); }));
    const auto image = renderComponent (*window.parent);
    writeRender (image, "dialog_preset_name");

    // The field at (24, 116, 592, 32) in the panel at (56, 80).
    const juce::Rectangle<int> field (56 + 24, 80 + 116, 592, 32);
    EXPECT_EQ (pixelAt (image, field.getX() + 14, field.getCentreY()), 0xff2d2d2du);
    EXPECT_EQ (pixelAt (image, field.getRight() - 14, field.getCentreY()), 0xff2d2d2du);
    EXPECT_GT (image.getPixelAt (field.getCentreX(), field.getY()).getBrightness(), 0.9f) << "the white outline of the focused field";

    // The selected name: white text on the pink selection over the field.
    const auto selection = juce::Colour (0xff2d2d2d).overlaidWith (juce::Colour (0x42d368ac));
    EXPECT_TRUE (anyPixelNear (image, field.reduced (4), selection, 3));
    EXPECT_GT (brightestIn (image, field.reduced (4)), 0.95f);

    // The prompt above the field, the buttons at (182, 180) and (330, 180).
    EXPECT_GT (brightestIn (image, { 56 + 12, 80 + 86, 616, 16 }), 0.85f);
    EXPECT_EQ (pixelAt (image, 56 + 182 + 8, 80 + 180 + 16), BarButton::filledFill);
    EXPECT_EQ (pixelAt (image, 56 + 330 + 8, 80 + 180 + 16), BarButton::filledFill);
}

TEST (DialogRender, OpenPresetListShowsCurrentHoveredSeparatorAndActions)
{
    DialogTestWindow window;
    std::vector<PresetMenuRow> rows {
        { PresetMenuRow::header, "Factory", "Factory", false },
        { PresetMenuRow::preset, "Factory/Default", "Default", false },
        { PresetMenuRow::preset, "Factory/Warm", "Warm", true },
        { PresetMenuRow::preset, "Factory/Long", "A preset name far too long to fit into the menu's width", false },
        { PresetMenuRow::header, "User", "User", false },
        { PresetMenuRow::separator, {}, {}, false },
        { PresetMenuRow::saveAction, {}, {}, false },
        { PresetMenuRow::deleteAction, {}, {}, false },
    };
    CategoryMap map { { "User", false } };
    PresetCalloutContent menu (rows, {}, {}, {}, false, &map, {});
    menu.preferredWidth = 334;
    menu.setBounds (200, 20, 334, menu.getHeight());
    window.parent->addAndMakeVisible (menu);
    window.moveMouse ({ 700, 370 });

    const auto plain = renderComponent (*window.parent).getClippedImage (menu.getBounds());
    window.moveMouse ({ 200 + 200, 20 + 4 + 28 + 14 }); // over "Default"
    ASSERT_EQ (menu.listBox.getHoveredRow(), 1);
    const auto image = renderComponent (*window.parent).getClippedImage (menu.getBounds());
    writeRender (image, "preset_menu_open");
    window.parent->removeChildComponent (&menu);

    EXPECT_EQ (menu.getHeight(), 8 * 28 + 8);
    auto rowY = [] (int row, int y)
    { return 4 + row * 28 + y; };

    // Row backgrounds span (4, 2) to (width - 4, height - 2) inside the list at (4, 4).
    EXPECT_EQ (pixelAt (image, 300, rowY (2, 14)), 0xff1c1c1cu) << "the current preset";
    EXPECT_EQ (pixelAt (image, 300, rowY (2, 3)), 0xff1c1c1cu);
    EXPECT_NE (pixelAt (image, 300, rowY (2, 1)), 0xff1c1c1cu);
    const auto hoverExpected = plain.getPixelAt (300, rowY (1, 14)).overlaidWith (juce::Colour (0xd98e8e8e));
    EXPECT_TRUE (coloursNear (image.getPixelAt (300, rowY (1, 14)), hoverExpected)) << std::hex << pixelAt (image, 300, rowY (1, 14));
    EXPECT_EQ (pixelAt (image, 300, rowY (3, 14)), pixelAt (plain, 300, rowY (3, 14))) << "no highlight elsewhere";

    // The tick of the current preset, the folder marks at the headers' ends.
    EXPECT_GT (brightestIn (image, { 4 + 12, rowY (2, 6), 12, 16 }), 0.9f);
    EXPECT_LT (brightestIn (image, { 4 + 12, rowY (3, 6), 12, 16 }), 0.5f) << "only the current preset is ticked";
    const auto openMark = brightestIn (image, { 4 + 296, rowY (0, 6), 20, 16 });
    const auto foldedMark = brightestIn (image, { 4 + 296, rowY (4, 6), 20, 16 });
    EXPECT_GT (openMark, 0.8f);
    EXPECT_GT (foldedMark, 0.45f);
    EXPECT_LT (foldedMark, openMark - 0.1f) << "a folded category's mark is fainter";

    // The black separator across the middle of its row.
    const auto separator = image.getPixelAt (160, rowY (5, 13)).getBrightness() + image.getPixelAt (160, rowY (5, 14)).getBrightness();
    const auto besideIt = image.getPixelAt (160, rowY (5, 6)).getBrightness() * 2.0f;
    EXPECT_LT (separator, besideIt - 0.1f);

    // "Save Preset" in white; the disabled delete in dark text.
    EXPECT_GT (brightestIn (image, { 14, rowY (6, 4), 120, 20 }), 0.9f);
    EXPECT_LT (brightestIn (image, { 14, rowY (7, 4), 200, 20 }), 0.4f);

    // The long name is cut to its text area, (10, 0, W - 20, H) of a row W = 326
    // wide in the list at x 4, and ends in an ellipsis: three dots on the baseline
    // of the letter before them.
    const juce::Rectangle<int> longRow (4, rowY (3, 0), 326, 28);
    const auto textRight = longRow.getX() + 10 + longRow.getWidth() - 20;
    const auto glyphs = inkRunsFromTheRight (image, longRow, 4);
    ASSERT_EQ (glyphs.size(), 4u);
    EXPECT_LE (glyphs[0].getEnd(), textRight) << "nothing past the text area";
    EXPECT_GT (glyphs[0].getEnd(), textRight - 12) << "the name runs on to the end of its area";

    const auto letterRows = inkedRows (image, longRow, glyphs[3]);
    EXPECT_GE (letterRows.getLength(), 6) << "a letter before the dots";

    for (size_t dot = 0; dot < 3; ++dot)
    {
        SCOPED_TRACE ("dot " + juce::String ((int) dot) + " from the right");
        const auto dotRows = inkedRows (image, longRow, glyphs[dot]);
        EXPECT_LE (glyphs[dot].getLength(), 3);
        EXPECT_LE (dotRows.getLength(), 3);
        EXPECT_EQ (dotRows.getEnd(), letterRows.getEnd()) << "on the baseline";
    }
}
