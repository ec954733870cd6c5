#pragma once

#include "HoverListBox.h"
#include "presets/PresetFile.h"

#include <functional>
#include <map>
#include <vector>

namespace KyvDialog
{
/** One row of the preset menu. */
struct PresetMenuRow
{
    enum Kind
    {
        header = 0,
        preset = 1,
        separator = 2,
        saveAction = 3,
        deleteAction = 4
    };

    int kind = preset;
    juce::String id; // a preset's id; a header's category key (its label when empty)
    juce::String label; // the text a header or preset shows
    bool isCurrent = false;
    PresetFile file {}; // a preset's own file
};

using CategoryMap = std::map<juce::String, bool>;

/** The preset menu's panel: category headers that fold their presets, the
    presets with the current one ticked, a separator and the "Save Preset" and
    "Delete Current Preset" actions. A choice runs its callback, then asks the
    owner to close the menu through onDismiss. The panel fits its height to the
    rows, up to ten before the list scrolls, and keeps an enclosing callout the
    same size at calloutPosition. */
class PresetCalloutContent : public juce::Component
    , public juce::ListBoxModel
{
public:
    PresetCalloutContent (std::vector<PresetMenuRow> rows,
                          std::function<void (const PresetMenuRow&)> presetChosen,
                          std::function<void()> savePreset,
                          std::function<void()> deletePreset,
                          bool canDelete,
                          CategoryMap* categoryMap,
                          std::function<void()> dismiss);
    ~PresetCalloutContent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    static constexpr int rowHeight = 28;
    static constexpr int maxVisibleRows = 10;
    static constexpr int listInset = 4;
    static constexpr float panelCornerSize = 12.0f;

    std::vector<PresetMenuRow> visibleRows;
    std::vector<PresetMenuRow> allRows;
    std::function<void()> onDismiss;
    std::function<void (const PresetMenuRow&)> onPresetChosen;
    std::function<void()> onSavePreset;
    std::function<void()> onDeletePreset;
    bool canDeleteCurrent = false;
    juce::Point<int> calloutPosition { -1, -1 };
    int preferredWidth = 0;
    HoverListBox listBox;

private:
    static juce::String categoryKey (const PresetMenuRow& header);
    CategoryMap& categories();
    bool isCategoryExpanded (const PresetMenuRow& header);
    void toggleCategory (const PresetMenuRow& header);
    void rebuildVisibleRows();
    void fitToRows();
    int firstVisibleCurrentPreset() const;
    void selectCurrentPreset();
    void paintRowBackground (const PresetMenuRow& row, juce::Graphics& g, int rowNumber, int width, int height, bool rowIsSelected);
    void paintRowForeground (const PresetMenuRow& row, juce::Graphics& g, int width, int height);
    static void dismissIfAlive (juce::Component::SafePointer<PresetCalloutContent> content);

    CategoryMap* expandedCategories = nullptr;
    CategoryMap ownExpandedCategories;
    bool initialScrollPending = false;
    juce::String scrollToCategoryKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};

// The tick before the current preset.
void drawTickMark (juce::Graphics& g, juce::Rectangle<float> area);

// The folder outline at the end of a category header.
void drawDisclosureMark (juce::Graphics& g, juce::Rectangle<float> area, float alpha);
} // namespace KyvDialog
