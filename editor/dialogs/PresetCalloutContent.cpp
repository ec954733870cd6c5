/*
 * Shows the preset list in a callout. The full flat list of headers, presets, separators and save
 * and delete actions is kept in allRows, and it is filtered into visibleRows, which the list box
 * reads as its model. Fold state lives in a CategoryMap: the caller's map when one is given, so
 * folds carry over to later openings, or else an owned one. Each rebuild refilters the rows, sizes
 * this content and its CallOutBox to fit, sets the scroll position and reselects the current
 * preset. A click either folds a header or runs a callback and then onDismiss.
 */
#include "PresetCalloutContent.h"

#include "editor/lookandfeel/EmbeddedFonts.h"
#include "editor/widgets/PanelRenderer.h"

namespace KyvDialog
{
namespace
{
constexpr juce::uint32 panelAccent = 0xff4c4c4c;
constexpr juce::uint32 darkRowFill = 0xff1c1c1c;
constexpr juce::uint32 hoverRowFill = 0xd98e8e8e;
constexpr juce::uint32 dimText = 0xff1c1c1c;
constexpr float rowCornerSize = 12.0f;
constexpr float rowFontHeight = 17.0f;
constexpr float headerFontHeight = 18.0f;
constexpr int textLeft = 10;
constexpr int markWidth = 16;

void drawRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);
    g.drawText (text, area, juce::Justification::centredLeft, true);
}
} // namespace

PresetCalloutContent::PresetCalloutContent (std::vector<PresetMenuRow> rows,
                                            std::function<void (const PresetMenuRow&)> presetChosen,
                                            std::function<void()> savePreset,
                                            std::function<void()> deletePreset,
                                            bool canDelete,
                                            CategoryMap* categoryMap,
                                            std::function<void()> dismiss)
    : visibleRows (std::move (rows))
    , onDismiss (std::move (dismiss))
    , onPresetChosen (std::move (presetChosen))
    , onSavePreset (std::move (savePreset))
    , onDeletePreset (std::move (deletePreset))
    , canDeleteCurrent (canDelete)
    , listBox ("PresetList", this)
    , expandedCategories (categoryMap)
{
    // Attaches the hover listener right away rather than waiting for the first resized.
    listBox.listenToContent();
    setOpaque (false);
    addAndMakeVisible (listBox);

    listBox.setMultipleSelectionEnabled (false);
    listBox.setRowHeight (rowHeight);
    listBox.updateContent();
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    listBox.setColour (juce::ListBox::outlineColourId, juce::Colour (0x00000000));
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80ffffff));
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff383838));

    // The initializer moved rows into visibleRows, so the full list is copied from there. Every
    // later rebuild refilters from allRows.
    allRows = visibleRows;

    // Each category starts out expanded. emplace leaves an existing entry alone, so a shared map
    // keeps any category folded in an earlier opening.
    for (const auto& row : allRows)
        if (row.kind == PresetMenuRow::header)
            categories().emplace (categoryKey (row), true);

    rebuildVisibleRows();

    // The scroll to the current preset waits for resized, when the list box has its real bounds.
    const auto current = firstVisibleCurrentPreset();

    if (current >= 0)
    {
        listBox.selectRow (current, true, true);
        initialScrollPending = true;
    }

    setWantsKeyboardFocus (true);
}

PresetCalloutContent::~PresetCalloutContent() = default;

juce::String PresetCalloutContent::categoryKey (const PresetMenuRow& header)
{
    // When a header has an id, its id is the key, so two headers with the same label but different
    // ids fold separately.
    return header.id.isNotEmpty() ? header.id : header.label;
}

CategoryMap& PresetCalloutContent::categories()
{
    return expandedCategories != nullptr ? *expandedCategories : ownExpandedCategories;
}

bool PresetCalloutContent::isCategoryExpanded (const PresetMenuRow& header)
{
    const auto& map = categories();
    const auto found = map.find (categoryKey (header));
    // A category that is not in the map counts as expanded.
    return found == map.end() || found->second;
}

void PresetCalloutContent::toggleCategory (const PresetMenuRow& header)
{
    const auto key = categoryKey (header);
    // operator[] inserts the key if it is missing, so toggling a category that has no entry
    // records it as folded.
    categories()[key] = ! isCategoryExpanded (header);
    scrollToCategoryKey = key;
    rebuildVisibleRows();
}

void PresetCalloutContent::rebuildVisibleRows()
{
    auto* viewport = listBox.getViewport();
    // The scroll offset is kept unless a toggled header asks to be brought to the top.
    const auto viewPosition = viewport->getViewPosition();
    auto targetY = viewPosition.y;

    visibleRows.clear();
    // The flag carries from each header to the rows after it. Presets that come before any header
    // are shown, and only presets are ever hidden; separators and actions stay.
    auto expanded = true;

    for (const auto& row : allRows)
    {
        if (row.kind == PresetMenuRow::header)
            expanded = isCategoryExpanded (row);
        else if (row.kind == PresetMenuRow::preset && ! expanded)
            continue;

        visibleRows.push_back (row);
    }

    listBox.updateContent();
    // This runs before the scroll is set, so the viewport already has its new size.
    fitToRows();

    if (scrollToCategoryKey.isNotEmpty())
    {
        for (size_t i = 0; i < visibleRows.size(); ++i)
        {
            if (visibleRows[i].kind == PresetMenuRow::header && categoryKey (visibleRows[i]) == scrollToCategoryKey)
            {
                // A header at visible index 3 gives an offset of 3 * rowHeight, which puts that
                // header at the top of the list.
                targetY = (int) i * rowHeight;
                break;
            }
        }

        scrollToCategoryKey.clear();
    }

    viewport->setViewPosition (viewPosition.x, targetY);
    // Folding shifts row indices, so the selection is found again by its isCurrent flag.
    selectCurrentPreset();
    repaint();
}

int PresetCalloutContent::firstVisibleCurrentPreset() const
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].kind == PresetMenuRow::preset && visibleRows[i].isCurrent)
            return (int) i;

    // Returns -1 when no current preset is visible, for example when its category is folded.
    return -1;
}

void PresetCalloutContent::selectCurrentPreset()
{
    const auto current = firstVisibleCurrentPreset();

    if (current >= 0)
        listBox.selectRow (current, true, true);
    else
        listBox.deselectAllRows();
}

void PresetCalloutContent::fitToRows()
{
    // The height grows with the rows up to maxVisibleRows, and beyond that the list scrolls. Three
    // visible rows give 3 * rowHeight + 2 * listInset.
    const auto shownRows = juce::jmin ((int) visibleRows.size(), maxVisibleRows);
    const auto height = rowHeight * shownRows + 2 * listInset;
    const auto width = preferredWidth > 0 ? preferredWidth : getWidth();

    if (getWidth() != width || getHeight() != height)
        setSize (width, height);

    auto* callout = findParentComponentOfClass<juce::CallOutBox>();

    // Called from the constructor, the content has no callout yet, so only its own size changes.
    if (callout == nullptr)
        return;

    if (callout->getWidth() != width || callout->getHeight() != height)
        callout->setSize (width, height);

    const auto position = calloutPosition;

    // A negative coordinate means no pinned position, so the callout keeps its own placement.
    if (position.x < 0 || position.y < 0)
        return;

    callout->setTopLeftPosition (position);

    // The callout places itself again once it has settled; put it back after.
    juce::Timer::callAfterDelay (1, [safeCallout = juce::Component::SafePointer<juce::CallOutBox> (callout), position]
                                 {
                                     // The callout may be gone before the timer fires.
                                     if (safeCallout != nullptr)
                                         safeCallout->setTopLeftPosition (position); });
}

void PresetCalloutContent::paint (juce::Graphics& g)
{
    auto style = accentPanelStyle (juce::Colour (panelAccent));
    style.cornerSize = panelCornerSize;
    paintPanel (g, getLocalBounds().toFloat(), style);
}

void PresetCalloutContent::resized()
{
    listBox.setBounds (listInset, listInset, juce::jmax (0, getWidth() - 2 * listInset), juce::jmax (0, getHeight() - 2 * listInset));

    // std::exchange reads the flag and clears it, so this scroll happens only on the first resize
    // after construction.
    if (! std::exchange (initialScrollPending, false))
        return;

    const auto current = firstVisibleCurrentPreset();

    if (current < 0)
        return;

    listBox.selectRow (current, true, true);
    auto* viewport = listBox.getViewport();
    // Puts the current preset one row below the top, with the row before it showing. Current row 5
    // scrolls to 4 * rowHeight; row 0 scrolls to 0.
    viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (0, current - 1) * rowHeight);
}

int PresetCalloutContent::getNumRows()
{
    return (int) visibleRows.size();
}

void PresetCalloutContent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (rowNumber, (int) visibleRows.size()))
        return;

    const auto& row = visibleRows[(size_t) rowNumber];
    paintRowBackground (row, g, rowNumber, width, height, rowIsSelected);
    paintRowForeground (row, g, width, height);
}

void PresetCalloutContent::paintRowBackground (const PresetMenuRow& row, juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected)
{
    const auto isAction = row.kind == PresetMenuRow::saveAction || row.kind == PresetMenuRow::deleteAction;
    auto fill = juce::Colour();

    // The first matching case wins. A current preset is always dark, even when hovered. A selected
    // save row, or a selected delete row when deletion is allowed, is dark. Hovered presets and
    // actions get the light fill, and every other row gets no fill.
    if (row.kind == PresetMenuRow::preset && row.isCurrent)
        fill = juce::Colour (darkRowFill);
    else if (rowIsSelected && (row.kind == PresetMenuRow::saveAction || (row.kind == PresetMenuRow::deleteAction && canDeleteCurrent)))
        fill = juce::Colour (darkRowFill);
    else if ((row.kind == PresetMenuRow::preset || isAction) && rowNumber == listBox.getHoveredRow())
        fill = juce::Colour (hoverRowFill);
    else
        return;

    g.setColour (fill);
    // The fill is inset 4 pixels on each side and 2 pixels at the top and bottom.
    g.fillRoundedRectangle (4.0f, 2.0f, (float) juce::jmax (0, width - 8), (float) juce::jmax (0, height - 4), rowCornerSize);
}

void PresetCalloutContent::paintRowForeground (const PresetMenuRow& row, juce::Graphics& g, int width, int height)
{
    // The text runs from textLeft to 20 pixels short of the row's right edge.
    const auto textWidth = (float) juce::jmax (0, width - 20);
    const auto rowHeightF = (float) juce::jmax (0, height);
    const auto markSpace = juce::jmin (textWidth, (float) markWidth);
    const auto white = juce::Colours::white;

    switch (row.kind)
    {
        case PresetMenuRow::header:
        {
            // A category is a folder's name, which may be in any script.
            g.setFont (juce::Font (makeBoldFontWithFallback (headerFontHeight)));
            // The header text is shortened by up to 26 pixels to clear the folder mark drawn near
            // the right end. The mark is brighter (0.9) when the category is expanded and fainter
            // (0.45) when it is folded.
            drawRowText (g, row.label, { (float) textLeft, 0.0f, textWidth - juce::jmin (textWidth, 26.0f), rowHeightF }, white);
            drawDisclosureMark (g, { textWidth - 10.0f, 6.0f, 20.0f, (float) juce::jmax (0, height - 12) }, isCategoryExpanded (row) ? 0.9f : 0.45f);
            break;
        }
        case PresetMenuRow::preset:
        {
            g.setFont (juce::Font (makeMediumFontWithFallback (rowFontHeight)));

            if (row.isCurrent)
            {
                drawTickMark (g, { 12.0f, 6.0f, juce::jmax (0.0f, markSpace - 4.0f), (float) juce::jmax (0, height - 12) });
                // The current preset's text starts after the tick's space.
                drawRowText (g, "  " + row.label, { markSpace + (float) textLeft, 0.0f, textWidth - markSpace, rowHeightF }, white);
            }
            else
            {
                // Other presets are padded with spaces, so their labels start further right than
                // at textLeft.
                drawRowText (g, "       " + row.label, { (float) textLeft, 0.0f, textWidth, rowHeightF }, white);
            }
            break;
        }
        case PresetMenuRow::separator:
        {
            // The separator is a 1-pixel black line across the row's middle, inset 8 pixels at
            // each end.
            const auto middle = (float) (height / 2);
            g.setColour (juce::Colours::black);
            g.drawLine (8.0f, middle, (float) width - 8.0f, middle, 1.0f);
            break;
        }
        case PresetMenuRow::saveAction:
        case PresetMenuRow::deleteAction:
        {
            const auto isSave = row.kind == PresetMenuRow::saveAction;
            g.setFont (juce::Font (makeMediumFontWithFallback (rowFontHeight)));
            drawRowText (g,
                         isSave ? "Save Preset" : "Delete Current Preset",
                         { (float) textLeft, 0.0f, textWidth, rowHeightF },
                         isSave || canDeleteCurrent ? white : juce::Colour (dimText));
            break;
        }
        default:
            break;
    }
}

void PresetCalloutContent::listBoxItemClicked (int rowNumber, const juce::MouseEvent&)
{
    if (! juce::isPositiveAndBelow (rowNumber, (int) visibleRows.size()))
        return;

    // The callbacks may delete the menu, and folding rebuilds the rows.
    const auto row = visibleRows[(size_t) rowNumber];
    const auto self = juce::Component::SafePointer<PresetCalloutContent> (this);

    // callback is taken by value, so the copy outlives this content if the call deletes it.
    // dismissIfAlive then checks self before touching onDismiss.
    auto runThenDismiss = [&self] (auto callback, auto... arguments)
    {
        if (callback)
            callback (arguments...);

        dismissIfAlive (self);
    };

    switch (row.kind)
    {
        case PresetMenuRow::header:
            // Folding does not dismiss the menu. The deselect clears the selection the click gave
            // the header.
            toggleCategory (row);
            listBox.deselectAllRows();
            break;
        case PresetMenuRow::preset:
            listBox.selectRow (rowNumber, true, true);
            runThenDismiss (onPresetChosen, row);
            break;
        case PresetMenuRow::separator:
            listBox.deselectAllRows();
            break;
        case PresetMenuRow::saveAction:
            runThenDismiss (onSavePreset);
            break;
        case PresetMenuRow::deleteAction:
            // When deletion is not allowed, an empty function is passed, so the click only
            // dismisses the menu.
            runThenDismiss (canDeleteCurrent ? onDeletePreset : std::function<void()>());
            break;
        default:
            break;
    }
}

void PresetCalloutContent::dismissIfAlive (juce::Component::SafePointer<PresetCalloutContent> content)
{
    if (content == nullptr)
        return;

    // The callback is copied before the call, because dismissing may delete the content that holds
    // onDismiss.
    if (const auto dismiss = content->onDismiss)
        dismiss();
}

//==============================================================================
void drawTickMark (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Strokes a check mark through three points given as fractions of the area: from (0.15, 0.55)
    // down to (0.4, 0.8), then up to (0.85, 0.2).
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    juce::Path tick;
    tick.startNewSubPath (x + 0.15f * w, y + 0.55f * h);
    tick.lineTo (x + 0.4f * w, y + 0.8f * h);
    tick.lineTo (x + 0.85f * w, y + 0.2f * h);

    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawDisclosureMark (juce::Graphics& g, juce::Rectangle<float> area, float alpha)
{
    // Outlines a folder in the largest square centred in the area. A tab rises across the top, and
    // the body's four corners are rounded with a radius of at most 3 pixels.
    const auto s = juce::jmin (area.getWidth(), area.getHeight());
    const auto square = area.withSizeKeepingCentre (s, s);
    const auto left = square.getX(), top = square.getY();
    const auto r = juce::jmin (0.18f * s, 3.0f);
    const auto m = 0.1f * s;
    // For s = 20: r = 3 (0.18 * 20 = 3.6 is capped), m = 2, tabTop = top + 3.6 and shoulder = top
    // + 6.6. The tab then runs from left + 2 up to left + 4, across to left + 13, and down to left
    // + 15.
    const auto tabTop = top + 0.18f * s, shoulder = top + 0.33f * s;

    juce::Path folder;
    folder.startNewSubPath (left + r, shoulder);
    folder.lineTo (left + m, shoulder);
    folder.lineTo (left + 2.0f * m, tabTop);
    folder.lineTo (left + m + 0.55f * s, tabTop);
    folder.lineTo (left + 2.0f * m + 0.55f * s, shoulder);
    folder.lineTo (left + s - r, shoulder);
    folder.quadraticTo (left + s, shoulder, left + s, shoulder + r);
    folder.lineTo (left + s, top + s - r);
    folder.quadraticTo (left + s, top + s, left + s - r, top + s);
    folder.lineTo (left + r, top + s);
    folder.quadraticTo (left, top + s, left, top + s - r);
    folder.lineTo (left, shoulder + r);
    folder.quadraticTo (left, shoulder, left + r, shoulder);

    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.strokePath (folder, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace KyvDialog
