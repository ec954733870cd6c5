/*
 * Opens and closes the preset menu, a modal callout placed under the preset bar. Closing it
 * through togglePresetMenu starts a short window in which toggling does nothing. showPresetMenu
 * builds the rows from a cached grouping, marks the active slot's preset and launches a
 * CallOutBox. Its callbacks hold a SafeEditor, so they do nothing once the editor is gone or
 * closing. While the menu is open, the three bar buttons carry a "menuHoverLock" property and are
 * held at full hover; closePresetMenu clears it and fades every button the mouse is not over. A
 * non-null presetMenuCallout is the shared sign that a menu is open.
 */
#include "BrasswickZRXAudioProcessorEditor.h"

#include "engine/MillisecondClock.h"

// The preset menu: a callout under the preset bar with the presets in folding
// categories and the save and delete actions.

namespace
{
constexpr int menuWidth = 334;
constexpr int menuRowHeight = 28;
// Caps the list's height; at 28 pixels a row, this shows ten rows before the content must scroll.
constexpr int menuMaxListHeight = 280;
constexpr int menuInsets = 8;
constexpr int menuGapBelowBar = 6;
constexpr int menuFadeInMs = 150;
// Compared against MillisecondClock::now(), so this is the length of the reopen window in
// milliseconds.
constexpr juce::uint32 reopenBlockMs = 220;

// A menu action: the menu closes first, so the action's dialog opens over the editor.
std::function<void()> closeMenuThen (BrasswickZRXAudioProcessorEditor::SafeEditor safeThis, void (BrasswickZRXAudioProcessorEditor::*action)())
{
    // Captures a member-function pointer, so one helper serves both the save and delete actions;
    // it is called through ->* on the live editor.
    return [safeThis, action]
    {
        if (safeThis == nullptr || safeThis->isClosing)
            return;

        // Closes only a menu that is still open, so a callout already dismissed is not closed
        // twice.
        if (safeThis->presetMenuCallout != nullptr)
            safeThis->closePresetMenu();

        (safeThis.getComponent()->*action)();
    };
}
} // namespace

void BrasswickZRXAudioProcessorEditor::togglePresetMenu()
{
    if (isClosing)
        return;

    if (presetMenuCallout != nullptr)
    {
        closePresetMenu();
        // Only a close made through the toggle starts the reopen window.
        blockPresetMenuReopen();
        return;
    }

    // Inside the window a toggle is ignored; for example, a block set at 1000 ms lasts until 1220
    // ms.
    if (! isPresetMenuReopenBlocked())
        showPresetMenu();
}

bool BrasswickZRXAudioProcessorEditor::isPresetMenuReopenBlocked() const
{
    return MillisecondClock::now() < presetMenuReopenBlockedUntilMs;
}

void BrasswickZRXAudioProcessorEditor::blockPresetMenuReopen()
{
    presetMenuReopenBlockedUntilMs = MillisecondClock::now() + reopenBlockMs;
}

std::vector<KyvDialog::PresetMenuRow> BrasswickZRXAudioProcessorEditor::buildPresetMenuRows()
{
    // Read anew: another instance or a file manager may have changed the folders.
    refreshPresetList();

    // Grouping and sorting run only when the cached rows are empty; otherwise the cached grouping
    // is reused as it stands.
    if (presetMenuRows.empty())
        presetMenuRows = groupPresetMenuRows();

    auto rows = presetMenuRows;
    // Slot index 0 is A and 1 is B, the same mapping slotPresetNames uses.
    const auto active = audioProcessor.isStateA.load() ? 0 : 1;
    const auto& current = slotPresetNames[active];
    const auto currentFile = slotPresetFile (active);

    // The slot's own file marks its row; twins that read alike share the name.
    for (auto& row : rows)
        row.isCurrent = row.kind == KyvDialog::PresetMenuRow::preset && (currentFile.empty() ? row.id == current : row.file.native() == currentFile.native());

    return rows;
}

// The menu's rows for the list as it stands, none of them marked as current.
std::vector<KyvDialog::PresetMenuRow> BrasswickZRXAudioProcessorEditor::groupPresetMenuRows() const
{
    auto groups = groupPresetList();
    std::vector<juce::String> categories;

    for (auto& [category, entries] : groups.categories)
    {
        // The third argument tells the sort whether it is ordering the Factory category, which is
        // sorted differently from the rest.
        sortMenuCategoryEntries (entries.begin(), entries.end(), category.equalsIgnoreCase ("Factory"));
        categories.push_back (category);
    }

    sortCategoryNames (categories.begin(), categories.end());

    const auto factory = std::find_if (categories.begin(), categories.end(), [] (const juce::String& c)
                                       { return c.equalsIgnoreCase ("Factory"); });
    // Moves Factory to the front and keeps the order of the rest, so [A, Factory, Z] becomes
    // [Factory, A, Z]. With no Factory category the rotation is (begin, end, end), which changes
    // nothing.
    std::rotate (categories.begin(), factory, factory == categories.end() ? factory : std::next (factory));

    sortUncategorisedEntries (groups.uncategorised.begin(), groups.uncategorised.end());

    std::vector<KyvDialog::PresetMenuRow> rows;
    // Reserves room for every preset, header and trailing row, and never less than 256 entries.
    rows.reserve (juce::jmax ((size_t) 256, presetList.size() + categories.size() + 4));

    for (const auto& category : categories)
    {
        addPresetMenuHeaderRow (rows, category);

        for (const auto& entry : groups.categories[category])
            addPresetMenuItemRow (rows, entry, {});
    }

    // The "User Presets" header appears only when some presets have no category.
    if (! groups.uncategorised.empty())
    {
        addPresetMenuHeaderRow (rows, "User Presets");

        for (const auto& entry : groups.uncategorised)
            addPresetMenuItemRow (rows, entry, {});
    }

    // These three rows always end the list, even when there are no presets.
    for (auto kind : { KyvDialog::PresetMenuRow::separator, KyvDialog::PresetMenuRow::saveAction, KyvDialog::PresetMenuRow::deleteAction })
        rows.push_back ({ kind, {}, {}, false });

    return rows;
}

void BrasswickZRXAudioProcessorEditor::showPresetMenu()
{
    // Closes the slot state menu first, so the two callouts never show at once.
    dismissStateMenu();

    if (isClosing)
        return;

    auto rows = buildPresetMenuRows();
    // Delete is offered only when the active slot's preset is not a factory preset.
    const auto canDeleteCurrent = ! isFactoryPresetName (slotPresetNames[audioProcessor.isStateA.load() ? 0 : 1]);
    // Three visible rows give 84 + 8 = 92 pixels; twenty give 560, capped at 280, plus 8 for 288.
    const auto height = juce::jmin (menuRowHeight * countVisiblePresetMenuRows (rows, expandedCategories), menuMaxListHeight) + menuInsets;

    const SafeEditor safeThis (this);
    auto content = std::make_unique<KyvDialog::PresetCalloutContent> (
        std::move (rows),
        [safeThis] (const KyvDialog::PresetMenuRow& row)
        {
            if (safeThis != nullptr && ! safeThis->isClosing)
                safeThis->loadPresetByName (row.id, row.file.path());
        },
        closeMenuThen (safeThis, &BrasswickZRXAudioProcessorEditor::savePresetAsAction),
        closeMenuThen (safeThis, &BrasswickZRXAudioProcessorEditor::deletePresetAction),
        canDeleteCurrent,
        &expandedCategories,
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->closePresetMenu();
        });

    // The menu keeps the preset bar lit for as long as it is open.
    for (auto* button : { &prevPresetButton, &presetDisplayButton, &nextPresetButton })
    {
        // The property keeps the buttons lit until closePresetMenu or releasePresetNavHoverLock
        // clears it.
        button->getProperties().set ("menuHoverLock", true);
        button->startHoverAnimation (1.0f);
    }

    // Left edge of the previous button, 6 pixels below the bottom of the display button.
    const juce::Point<int> position (prevPresetButton.getX(), presetDisplayButton.getBottom() + menuGapBelowBar);
    content->calloutPosition = position;
    content->preferredWidth = menuWidth;
    content->setSize (menuWidth, height);

    // The callout owns its content, is modal and deletes itself once dismissed.
    auto* callout = &juce::CallOutBox::launchAsynchronously (std::move (content), { position.x, position.y, menuWidth, 1 }, this);
    callout->setLookAndFeel (calloutLookAndFeel.get());
    callout->setArrowSize (0.0f);
    callout->addComponentListener (this);
    callout->setSize (menuWidth, height);
    callout->setTopLeftPosition (position);

    // Puts the callout back at the intended position once the message loop has run; the
    // SafePointer skips this if the callout has already been deleted.
    juce::Timer::callAfterDelay (1,
                                 [safeCallout = juce::Component::SafePointer<juce::CallOutBox> (callout), position]
                                 {
                                     if (safeCallout != nullptr)
                                         safeCallout->setTopLeftPosition (position);
                                 });

    callout->setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (callout, menuFadeInMs);

    // Stored so that togglePresetMenu and closePresetMenu can find the open menu.
    presetMenuCallout = callout;
    refreshOverlayOrder();
}

void BrasswickZRXAudioProcessorEditor::closePresetMenu()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr)
        return;

    // Off the message thread the close is posted to the message thread and runs there, unless the
    // editor is closing.
    if (! messageManager->isThisTheMessageThread())
    {
        if (! isClosing)
            juce::MessageManager::callAsync ([safeThis = SafeEditor (this)]
                                             {
                                                 if (safeThis != nullptr)
                                                     safeThis->closePresetMenu(); });
        return;
    }

    if (auto* callout = presetMenuCallout.getComponent())
    {
        // Passing true jumps the fade to its end before the callout is dismissed.
        juce::Desktop::getInstance().getAnimator().cancelAnimation (callout, true);
        callout->removeComponentListener (this);
        callout->setLookAndFeel (nullptr);
        callout->dismiss();
    }

    // Cleared even when the callout has already deleted itself, so a dangling reference never
    // reads as an open menu.
    presetMenuCallout = nullptr;

    for (auto* button : { &prevPresetButton, &presetDisplayButton, &nextPresetButton })
        button->getProperties().set ("menuHoverLock", false);

    // While closing, the buttons are only repainted; otherwise each button not under the mouse
    // fades out of hover.
    if (isClosing)
    {
        for (auto* button : { &prevPresetButton, &presetDisplayButton, &nextPresetButton })
            button->repaint();
    }
    else
    {
        updatePresetNavHover();
    }
}

void BrasswickZRXAudioProcessorEditor::releasePresetNavHoverLock()
{
    // While the callout is showing, the lock stays, so the bar stays lit.
    if (auto* callout = presetMenuCallout.getComponent(); callout != nullptr && callout->isShowing())
        return;

    for (auto* button : { &prevPresetButton, &presetDisplayButton, &nextPresetButton })
        button->getProperties().set ("menuHoverLock", false);

    updatePresetNavHover();
}

void BrasswickZRXAudioProcessorEditor::updatePresetNavHover()
{
    // Buttons under the mouse keep their hover; the rest fade to zero.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();

    for (auto* button : { &prevPresetButton, &presetDisplayButton, &nextPresetButton })
        if (! button->getScreenBounds().contains (mouse))
            button->startHoverAnimation (0.0f);
}
