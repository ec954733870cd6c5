/*
 * Tests PresetCalloutContent, a preset menu built from a flat list of PresetMenuRow entries of
 * headers, presets, a separator and save and delete actions. MenuUnderTest places the menu at (40,
 * 20) in a DialogTestWindow, and each callback the menu fires is appended to events, so their
 * order shows the order of calls. Row centres are computed from the 28-pixel rows, the 4-pixel
 * inset of the list and the viewport's scroll, so clicks land on the rows as they are drawn. The
 * tests check visibleRows after folding, the menu's height, the selected and hovered rows, the
 * scroll position, and what folding writes into the caller's CategoryMap.
 */
#include "DialogTestWindow.h"
#include "editor/dialogs/PresetCalloutContent.h"
#include "editor/support/WidgetTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace KyvDialog;

namespace
{
// The menu is expected to be 8 pixels taller than its rows: a count of rows times 28, plus 4 above
// and 4 below.
constexpr int rowHeight = 28; // the menu's rows
constexpr int menuWidth = 334; // as the editor sizes it

// Fields are given in the order kind, id, label, current; every helper below leaves the fields it
// does not need empty.
PresetMenuRow header (const juce::String& id, const juce::String& label) { return { PresetMenuRow::header, id, label, false }; }
PresetMenuRow preset (const juce::String& id, const juce::String& label, bool current = false) { return { PresetMenuRow::preset, id, label, current }; }
PresetMenuRow separator() { return { PresetMenuRow::separator, {}, {}, false }; }
PresetMenuRow saveRow() { return { PresetMenuRow::saveAction, {}, {}, false }; }
PresetMenuRow deleteRow() { return { PresetMenuRow::deleteAction, {}, {}, false }; }

// The menu the editor builds: categories, the current preset, a separator and
// the two actions. The user category has no id and folds by its label.
std::vector<PresetMenuRow> menuRows()
{
    // Eight rows with "Warm" current at index 2. The User header's empty id makes its label "User"
    // its key in the map.
    return { header ("Factory", "Factory"),
             preset ("Factory/Default", "Default"),
             preset ("Factory/Warm", "Warm", true),
             header ("", "User"),
             preset ("User/Mine", "Mine"),
             separator(),
             saveRow(),
             deleteRow() };
}

// A menu over the test window with every choice it reports written down.
struct MenuUnderTest
{
    MenuUnderTest (DialogTestWindow& w, std::vector<PresetMenuRow> rows, CategoryMap* map, bool canDelete = true)
        : window (w)
    {
        // The last callback is the dismiss request, which the tests expect after any choice.
        menu = std::make_unique<PresetCalloutContent> (
            std::move (rows),
            [this] (const PresetMenuRow& row)
            { events.add ("chosen " + row.id); },
            [this]
            { events.add ("save"); },
            [this]
            { events.add ("delete"); },
            canDelete,
            map,
            [this]
            { events.add ("dismiss"); });
        // Only the width is set from outside; the height is whatever the menu gave itself when it
        // was built.
        menu->preferredWidth = menuWidth;
        menu->setTopLeftPosition (40, 20);
        menu->setSize (menuWidth, menu->getHeight());
        window.parent->addAndMakeVisible (*menu);
    }

    ~MenuUnderTest()
    {
        // A callback may already have reset the menu, as in the deleting case, so removal is
        // skipped when it is null.
        if (menu != nullptr)
            window.parent->removeChildComponent (menu.get());
    }

    // The centre of a visible row, in the parent's coordinates.
    juce::Point<int> rowCentre (int row) const
    {
        auto* viewport = menu->listBox.getViewport();
        // For example, row 2 in an unscrolled list is at y = 4 + 56 + 14 = 74 inside the menu,
        // which is 94 in the parent.
        return menu->getPosition() + juce::Point<int> (menuWidth / 2, 4 + row * rowHeight + rowHeight / 2 - viewport->getViewPositionY());
    }

    juce::StringArray labels() const
    {
        juce::StringArray shown;
        for (const auto& row : menu->visibleRows)
            shown.add (row.kind == PresetMenuRow::separator ? "-" : row.label);
        return shown;
    }

    int viewY() const { return menu->listBox.getViewport()->getViewPositionY(); }

    DialogTestWindow& window;
    std::unique_ptr<PresetCalloutContent> menu;
    juce::StringArray events;
};

// Three categories, each a header followed by its presets, then the separator and both actions.
// currentIndex counts presets across all categories from 0, and -1 marks none. For example, with
// five per category, index 7 is "Drums/P2" at row 9.
std::vector<PresetMenuRow> longMenu (int presetsPerCategory, int currentIndex = -1)
{
    std::vector<PresetMenuRow> rows;
    int index = 0;

    for (auto category : { "Bass", "Drums", "Vocals" })
    {
        rows.push_back (header (category, category));
        for (int i = 0; i < presetsPerCategory; ++i, ++index)
            rows.push_back (preset (juce::String (category) + "/P" + juce::String (i), "P" + juce::String (i), index == currentIndex));
    }

    rows.push_back (separator());
    rows.push_back (saveRow());
    rows.push_back (deleteRow());
    return rows;
}
} // namespace

TEST (PresetMenu, ShowsEveryRowAndFitsItsHeightToThem)
{
    DialogTestWindow window;
    CategoryMap map;
    MenuUnderTest menu (window, menuRows(), &map);

    EXPECT_EQ (menu.labels(), juce::StringArray ({ "Factory", "Default", "Warm", "User", "Mine", "-", "", "" }));
    // 8 rows times 28 plus 8 gives 232.
    EXPECT_EQ (menu.menu->getHeight(), 8 * rowHeight + 8);
    EXPECT_EQ (menu.menu->listBox.getBounds(), juce::Rectangle<int> (4, 4, menuWidth - 8, 8 * rowHeight));
    EXPECT_EQ (menu.menu->listBox.getName(), "PresetList");
    // The row for "Warm", marked current.
    EXPECT_EQ (menu.menu->listBox.getSelectedRow(), 2) << "the current preset";

    // Headers new to the caller's map are added as expanded, under their key.
    EXPECT_EQ (map, (CategoryMap { { "Factory", true }, { "User", true } }));

    std::vector<PresetMenuRow> tenRows { header ("Bass", "Bass") };
    for (int i = 0; i < 6; ++i)
        tenRows.push_back (preset ("Bass/P" + juce::String (i), "P" + juce::String (i)));
    tenRows.insert (tenRows.end(), { separator(), saveRow(), deleteRow() });

    // Three rows give 3 × 28 + 8 = 92, and ten rows give 288. longMenu (5) has 21 rows but also
    // stops at 288, the ten-row height, and scrolls.
    const struct
    {
        std::vector<PresetMenuRow> rows;
        int height;
        bool scrolls;
    } sizes[] = { { { header ("Bass", "Bass"), separator(), saveRow() }, 92, false },
                  { tenRows, 288, false },
                  { longMenu (5), 288, true } };

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.rows.size());
        MenuUnderTest sized (window, size.rows, nullptr);
        auto* viewport = sized.menu->listBox.getViewport();
        EXPECT_EQ (sized.menu->getHeight(), size.height);
        // The list scrolls only when its content is taller than the viewport.
        EXPECT_EQ (viewport->getViewedComponent()->getHeight() > viewport->getViewHeight(), size.scrolls);
    }
}

TEST (PresetMenu, CurrentPresetStartsSecondFromTheTopUnlessItsCategoryIsFolded)
{
    DialogTestWindow window;
    MenuUnderTest open (window, longMenu (5, 7), nullptr); // "Drums/P2", row 9
    EXPECT_EQ (open.menu->listBox.getSelectedRow(), 9);
    // Row 9 sits second from the top, so the view is scrolled down by 8 rows.
    EXPECT_EQ (open.viewY(), 8 * rowHeight);

    CategoryMap drumsFolded { { "Drums", false } };
    MenuUnderTest folded (window, longMenu (5, 7), &drumsFolded);
    // Folding Drums hides its five presets, the current one among them, so nothing is selected and
    // the view stays at the top.
    EXPECT_EQ (folded.menu->visibleRows.size(), 21u - 5u);
    EXPECT_EQ (folded.menu->listBox.getSelectedRow(), -1);
    EXPECT_EQ (folded.viewY(), 0);
}

TEST (PresetMenu, ClickingAHeaderFoldsItsCategoryAndBringsItToTheTop)
{
    DialogTestWindow window;
    CategoryMap map;
    MenuUnderTest menu (window, menuRows(), &map);

    window.click (menu.rowCentre (0)); // "Factory"
    // Folding Factory hides Default and Warm, records false under "Factory", and shrinks the menu
    // to 6 × 28 + 8.
    EXPECT_EQ (menu.labels(), juce::StringArray ({ "Factory", "User", "Mine", "-", "", "" }));
    EXPECT_FALSE (map["Factory"]);
    EXPECT_EQ (menu.menu->getHeight(), 6 * rowHeight + 8);
    EXPECT_EQ (menu.menu->listBox.getSelectedRow(), -1) << "the click leaves no row selected";
    EXPECT_TRUE (menu.events.isEmpty());

    // With Factory folded, row 1 is now the User header.
    window.click (menu.rowCentre (1)); // "User", which has no id
    EXPECT_EQ (menu.labels(), juce::StringArray ({ "Factory", "User", "-", "", "" }));
    EXPECT_FALSE (map["User"]);

    window.click (menu.rowCentre (0));
    EXPECT_EQ (menu.labels(), juce::StringArray ({ "Factory", "Default", "Warm", "User", "-", "", "" }));
    EXPECT_TRUE (map["Factory"]);

    // A separator click selects nothing and reports nothing.
    window.click (menu.rowCentre (4));
    EXPECT_EQ (menu.menu->listBox.getSelectedRow(), -1);
    EXPECT_TRUE (menu.events.isEmpty());

    // In a scrolling list the folded header moves to the top as far as it can.
    MenuUnderTest scrolling (window, longMenu (6), nullptr); // 3 x 7 + 3 rows
    scrolling.menu->listBox.getViewport()->setViewPosition (0, 2 * rowHeight);
    window.click (scrolling.rowCentre (7)); // "Drums"
    EXPECT_EQ (scrolling.menu->visibleRows.size(), 18u);
    EXPECT_EQ (scrolling.viewY(), 7 * rowHeight);
    // 18 rows still exceed ten, so the height stays at its 288 cap.
    EXPECT_EQ (scrolling.menu->getHeight(), 288);

    // Folding Vocals leaves 12 rows, and ten are shown, so the view can scroll by at most 2 rows.
    window.click (scrolling.rowCentre (8)); // "Vocals", near the end
    EXPECT_EQ (scrolling.menu->visibleRows.size(), 12u);
    EXPECT_EQ (scrolling.viewY(), 2 * rowHeight) << "as far as the list scrolls";
}

TEST (PresetMenu, ChoicesRunTheirCallbackThenAskToClose)
{
    // Rows in menuRows: 1 is Default, 4 is Mine, 6 is save and 7 is delete. When deleting is not
    // allowed, the delete row only dismisses.
    const struct
    {
        int row;
        bool canDelete;
        const char* expected;
    } cases[] = {
        { 1, true, "chosen Factory/Default,dismiss" },
        { 4, true, "chosen User/Mine,dismiss" },
        { 6, true, "save,dismiss" },
        { 7, true, "delete,dismiss" },
        { 7, false, "dismiss" },
    };

    DialogTestWindow window;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        MenuUnderTest menu (window, menuRows(), nullptr, c.canDelete);
        window.click (menu.rowCentre (c.row));
        EXPECT_EQ (menu.events.joinIntoString (","), c.expected);
    }

    // A choice that deletes the menu asks nothing of the menu afterwards.
    MenuUnderTest deleting (window, menuRows(), nullptr);
    // The menu is destroyed inside its own callback; no "dismiss" may follow.
    deleting.menu->onPresetChosen = [&] (const PresetMenuRow& row)
    {
        deleting.events.add ("chosen " + row.id);
        deleting.menu = nullptr;
    };
    window.click (deleting.rowCentre (1));
    EXPECT_EQ (deleting.events.joinIntoString (","), "chosen Factory/Default");
}

TEST (PresetMenu, HoverFollowsTheMouseOverTheRows)
{
    DialogTestWindow window;
    MenuUnderTest menu (window, menuRows(), nullptr);
    auto& list = menu.menu->listBox;
    // Counts the list's onMouseExit calls.
    auto exits = 0;
    list.onMouseExit = [&]
    { ++exits; };

    // Starting outside the menu makes the next move enter it.
    window.moveMouse ({ 600, 300 });
    window.moveMouse (menu.rowCentre (1));
    EXPECT_EQ (list.getHoveredRow(), 1);
    window.moveMouse (menu.rowCentre (2));
    EXPECT_EQ (list.getHoveredRow(), 2);
    // 10 px below the centre of row 4 is still within that 28-pixel row.
    window.moveMouse (menu.rowCentre (4) + juce::Point<int> (0, 10));
    EXPECT_EQ (list.getHoveredRow(), 4);

    window.moveMouse ({ 600, 300 });
    EXPECT_EQ (list.getHoveredRow(), -1);
    // The current preset stays selected at row 2.
    EXPECT_EQ (menu.menu->listBox.getSelectedRow(), 2) << "hovering selects nothing";
    EXPECT_GT (exits, 0);
}

TEST (PresetMenu, FoldingResizesTheEnclosingCalloutInItsPlace)
{
    // The editor's callout has neither border nor arrow.
    struct BorderlessCalloutLook : juce::LookAndFeel_V4
    {
        // With no border and no arrow, the callout's bounds match the content's bounds.
        int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }
        void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
    };

    DialogTestWindow window;
    BorderlessCalloutLook look;
    CategoryMap map;
    const juce::Point<int> place (40, 30);

    // Empty callbacks: this test only clicks a header. calloutPosition matches the callout's
    // top-left, which must not move after the fold.
    PresetCalloutContent menu (menuRows(), {}, {}, {}, true, &map, {});
    menu.calloutPosition = place;
    menu.preferredWidth = menuWidth;
    menu.setSize (menuWidth, menu.getHeight());

    // The callout is given a 1-pixel-high strip at the place; its size is then set by hand.
    juce::CallOutBox callout (menu, { place.x, place.y, menuWidth, 1 }, window.parent.get());
    callout.setLookAndFeel (&look);
    callout.setArrowSize (0.0f);
    callout.setSize (menuWidth, menu.getHeight());
    callout.setTopLeftPosition (place);
    // The callout sits at (40, 30) with the menu's size, 334 by 232.
    ASSERT_EQ (callout.getBounds(), juce::Rectangle<int> (40, 30, menuWidth, 8 * rowHeight + 8));

    // The first row's centre in parent coordinates: the 4-pixel inset plus half a row.
    window.click (place + juce::Point<int> (menuWidth / 2, 4 + rowHeight / 2)); // "Factory"
    EXPECT_EQ (menu.getHeight(), 6 * rowHeight + 8);
    EXPECT_EQ (callout.getBounds(), juce::Rectangle<int> (40, 30, menuWidth, 6 * rowHeight + 8));

    // Lets any queued layout of the callout run before checking it again.
    runMessageLoopFor (30);
    EXPECT_EQ (callout.getBounds(), juce::Rectangle<int> (40, 30, menuWidth, 6 * rowHeight + 8)) << "still in place once the callout has settled";
    callout.setLookAndFeel (nullptr);
}

TEST (PresetMenu, OneWheelNotchOverTheRowsScrollsAsFarAsOverAPlainListBox)
{
    DialogTestWindow window;
    // 288 pixels fit ten 28-pixel rows.
    MenuUnderTest menu (window, longMenu (6), nullptr); // 24 rows, 10 of them shown

    // A plain list box with as many rows of the same height, in a box of the same size.
    struct EmptyRows : juce::ListBoxModel
    {
        int getNumRows() override { return 24; }
        void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    } emptyRows;

    // The plain list box has the same row height and the same size as the menu's list, and sits
    // beside it.
    juce::ListBox plain ({}, &emptyRows);
    plain.setRowHeight (rowHeight);
    plain.setBounds (menu.menu->getRight() + 20, menu.menu->getY() + 4, menu.menu->listBox.getWidth(), menu.menu->listBox.getHeight());
    window.parent->addAndMakeVisible (plain);
    // Row 3's centre is 3 × 28 + 14 = 98 pixels below the plain list's top.
    const auto plainRowCentre = plain.getPosition() + juce::Point<int> (plain.getWidth() / 2, 3 * rowHeight + rowHeight / 2);
    auto plainViewY = [&plain]
    { return plain.getViewport()->getViewPositionY(); };

    // -1 scrolls down, the case checked with "down" below.
    window.wheelNotch (menu.rowCentre (3), -1);
    window.wheelNotch (plainRowCentre, -1);
    runMessageLoopFor (20); // a scroll bar passes its moves on asynchronously
    EXPECT_GT (plainViewY(), 0);
    EXPECT_EQ (menu.viewY(), plainViewY()) << "down";

    window.wheelNotch (menu.rowCentre (3), 1);
    window.wheelNotch (plainRowCentre, 1);
    runMessageLoopFor (20);
    EXPECT_EQ (menu.viewY(), plainViewY()) << "up";

    window.parent->removeChildComponent (&plain);
}
