#pragma once

#include "editor/PresetListFunctions.h"
#include "editor/PresetListReader.h"
#include "editor/dialogs/DialogRegistrar.h"
#include "editor/lookandfeel/KyvLookAndFeels.h"
#include "editor/lookandfeel/LumoLookAndFeel.h"
#include "editor/widgets/BarButton.h"
#include "editor/widgets/EphemeralOverlay.h"
#include "editor/widgets/InfoPanel.h"
#include "editor/widgets/InteractiveSlider.h"
#include "editor/widgets/LEDBar.h"
#include "engine/BrasswickZRXAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// The look of the preset and A/B callouts: no background, arrow or border, so the
// content paints the whole callout.
class TransparentCalloutLaf_Global : public KyvGlobalLNF
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
};

// The commands that buttons and keyboard shortcuts end in.
enum EditorCommandId
{
    toggleExtrasPanelCommand = 0xA5C1,
    switchSlotCommand = 0xA5C2,
    toggleBypassCommand = 0xA5C3,
    copySlotToOtherCommand = 0xA5C4,
    toggleTrafoCommand = 0xA5C5,
    togglePresetMenuCommand = 0xA5CA,
    nextPresetCommand = 0xA5CB,
    previousPresetCommand = 0xA5CC
};

class BrasswickZRXAudioProcessorEditor;

// Turns shortcut keys into editor commands before the editor's own keyPressed.
class InfoKeyListener : public juce::KeyListener
{
public:
    explicit InfoKeyListener (BrasswickZRXAudioProcessorEditor& editorToCommand);

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    juce::Component::SafePointer<BrasswickZRXAudioProcessorEditor> editor;
};

// True while a text field, or a component inside one, has the keyboard focus.
bool isTextEditorFocused();

// The plug-in window: a fixed 752 x 384 editor with its knobs and buttons bound to
// the processor's parameters, the level meter, three side panels and the overlays
// that dim, flash and catch clicks. Everything that must outlive a closed window
// lives in the processor; each editor rebuilds its state from it.
class BrasswickZRXAudioProcessorEditor : public juce::AudioProcessorEditor
    , public juce::Button::Listener
    , public juce::ChangeListener
    , public juce::ComponentListener
    , public juce::AudioProcessorValueTreeState::Listener
    , public KyvDialog::DialogRegistrar
{
public:
    static constexpr int editorWidth = 752;
    static constexpr int editorHeight = 384;
    static constexpr int panelFadeMs = 150;
    static constexpr int clickAwayHideDelayMs = 220;

    explicit BrasswickZRXAudioProcessorEditor (BrasswickZRXAudioProcessor& processorToEdit);
    ~BrasswickZRXAudioProcessorEditor() override;

    // Layout and look.
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Commands: buttons and keyboard shortcuts.
    bool keyPressed (const juce::KeyPress& key) override;
    void handleCommandMessage (int commandId) override;
    void buttonClicked (juce::Button* button) override;

    // Change messages from the processor, and the callouts coming and going.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;

    // Refresh: parameter changes from any thread, handled on the message thread.
    // A change only raises flags; the update poller hands them to handleAsyncUpdate,
    // as posting a message from the audio thread would take the framework's queue
    // lock. deliverRequestedUpdate runs a raised update at once.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate();
    void deliverRequestedUpdate();

    // In-editor dialogs.
    void registerDialogHost (juce::Component* host) override;
    void unregisterDialogHost (juce::Component* host) override;

    // Stacks the floating layers; every show or hide ends with it.
    void refreshOverlayOrder();
    void showExtrasPanel();
    void toggleInfoPanel();
    // Ends the click-away layer's trail once it has run its time.
    void hideClickAwayWhenDue();

    void markPresetLabelDirty();
    void suppressParameterTracking (int ms);
    bool isParameterTrackingSuppressed() const;
    void recaptureSlotBaseline (int slot);
    void updateStateButtonTexts();
    void updateClipModeButton();
    void updateShortcutsButton();
    void applyButtonColours (BarButton& button, const ButtonColours& colours);
    static ButtonColours stateButtonColours (bool on);
    static ButtonColours shortcutButtonColours (bool on);
    static ButtonColours clipModeButtonColours (int mode);
    bool isParameterOn (const char* id) const;
    void flashButton (juce::Component& button, float peakAlpha);
    void flashSlotButton (int slot);
    void flashPresetDisplay();
    // Raises an open dialog above every layer, leaving the focus with a field inside it.
    void bringDialogHostToFront();

    // Preset list and navigation.
    void refreshPresetList();
    PresetGroups groupPresetList() const;
    void updatePresetDisplay();
    void initialiseSlotMirror (int slot);
    // A choice that comes with its file (a menu row, a step, a save) loads that
    // very file: two files whose names read alike share an id.
    void loadPresetByName (const juce::String& name, const std::filesystem::path& file = {});
    void reportPresetNotLoaded (const juce::String& id, const juce::String& reason);
    // The file an id names as the list names files; empty when there is none, or
    // when two files share the id.
    std::filesystem::path presetFileForId (const juce::String& id) const;
    // The file of a slot's preset: the one it loaded, else the one its name names.
    std::filesystem::path slotPresetFile (int slot);

    // Preset menu.
    void togglePresetMenu();
    bool isPresetMenuReopenBlocked() const;
    void blockPresetMenuReopen();
    void showPresetMenu();
    std::vector<KyvDialog::PresetMenuRow> buildPresetMenuRows();
    std::vector<KyvDialog::PresetMenuRow> groupPresetMenuRows() const;
    void closePresetMenu();
    void releasePresetNavHoverLock();
    void updatePresetNavHover();

    // Preset save, overwrite and delete. The result callbacks reach the editor
    // only through a safe pointer.
    using SafeEditor = juce::Component::SafePointer<BrasswickZRXAudioProcessorEditor>;
    // A message with a single "OK", as every preset failure the user can cause ends.
    void showPresetMessage (const juce::String& title, const juce::String& message);
    void savePresetAsAction();
    static void overwritePresetAction (SafeEditor editor, int result, const juce::String& typedName);
    // Saves where a save of the clean name goes now (the loaded preset's own file
    // when its name reads so), or to the target an overwrite question named.
    void savePresetAction (const juce::String& cleanName);
    void savePresetAction (const PresetManager::UserPresetTarget& target);
    PresetManager::UserPresetTarget findSaveTarget (const juce::String& cleanName);
    void deletePresetAction();
    static void onDeletePresetConfirmed (SafeEditor editor, const juce::String& presetId, const std::filesystem::path& presetFile, int result);
    juce::String describeDeleteFailure (const juce::String& presetId, const std::filesystem::path& presetFile, bool mayDelete) const;

    // A/B state menu.
    void showStateMenu (int slot, juce::Component& anchorButton);
    void dismissStateMenu();
    bool copySlotStateToClipboard (int slot);
    bool pasteStateToSlot (int slot);
    bool resetSlot (int slot);
    void refreshSlotMirror (int slot);

    // Set-up helpers of the constructor.
    using Baselines = float[2][BrasswickZRXAudioProcessor::numTrackedParams];
    static void clearBaselineTable (Baselines& table);
    void addMainKnob (InteractiveSlider& knob, const juce::String& knobType, float valueTextHeight);
    void addExtrasKnob (InteractiveSlider& knob, const juce::String& knobType, float valueTextHeight);
    void addAdvancedKnob (InteractiveSlider& knob, const juce::String& knobType, float valueTextHeight);
    void configureMixKnob (InteractiveSlider& knob);
    void configurePercentKnob (InteractiveSlider& knob);
    void configureCutoffKnob (InteractiveSlider& knob);
    void addBarButton (BarButton& button, bool toggles);
    void addParameterToggle (BarButton& button,
                             const juce::String& parameterID,
                             std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>& target);

    // Opens a link of the info panel; tests replace it so that nothing is launched.
    std::function<void (const juce::URL&)> openLink = [] (const juce::URL& url)
    { url.launchInDefaultBrowser(); };
    static const juce::URL& manualUrl();
    static const juce::URL& websiteUrl();

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // Slot mirrors and refresh state, rebuilt from the processor by the constructor.
    // parameterChanged reads and writes the two flag mirrors on the audio thread.
    juce::String slotPresetNames[2] { "Default", "Default" };
    std::atomic<bool> slotDirtyMirror[2] { false, false };
    Baselines slotBaselines {};
    std::atomic<bool> slotHasBaselineMirror[2] { false, false };
    std::vector<juce::String> trackedParamIds;
    std::unordered_map<juce::String, int> trackedParamIndex;
    std::atomic<juce::uint32> trackingSuppressedUntilMs { 0 };
    juce::uint32 seenStateRestoreCount = 0; // the processor's count the mirrors follow

    BrasswickZRXAudioProcessor& audioProcessor;
    LumoLookAndFeel lumoLookAndFeel;
    juce::Image backgroundImage;
    PresetManager* presetManager = nullptr;
    std::vector<PresetEntry> presetList;
    PresetFilesById presetListFiles; // each listed id's file, as scanned; empty for an id two files share
    bool presetListLoaded = false;
    juce::uint64 presetListVersion = 0; // the shared reader's version the list was copied at
    std::vector<KyvDialog::PresetMenuRow> presetMenuRows; // the list's menu rows, none marked; empty until built

    // Where each slot last stepped to or picked in the list, and the slot's name
    // then: while the slot keeps that name, a step goes on from there, so a preset
    // that could not be read is passed rather than tried again.
    struct PresetListPosition
    {
        juce::String slotName, id;
        std::filesystem::path file;
    };
    PresetListPosition presetListPositions[2];
    std::map<juce::String, bool> expandedCategories;

    std::atomic<bool> presetLabelDirty { false }, bypassChanged { false }, stateButtonsDirty { false }, clipModeDirty { false };
    std::atomic<bool> pendingBypassValue { false };
    std::atomic<int> openDialogCount { 0 };
    juce::Component::SafePointer<juce::Component> activeDialogHost;

    InteractiveSlider tubeMixKnob, tapeMixKnob, inputGainKnob, toneTiltKnob, outputGainKnob, lowCutKnob, globalMixKnob, highCutKnob;

    juce::Component::SafePointer<juce::CallOutBox> presetMenuCallout, stateMenuCallout;
    juce::uint32 presetMenuReopenBlockedUntilMs = 0;
    juce::uint32 presetStepKeysQueuedUntilMs = 0; // arrow presses before this waited while a step ran
    std::unique_ptr<InfoKeyListener> infoKeyListener;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLookAndFeel;
    std::unique_ptr<juce::LookAndFeel> hitboxLookAndFeel;
    bool isClosing = false;

    BarButton presetDisplayButton, prevPresetButton, nextPresetButton, slotAButton, slotBButton, extrasToggleButton, bypassButton;
    InfoPanel infoPanel;
    InfoPanelToggleButton infoPanelToggle;
    InfoPanelClickAwayOverlay infoPanelClickAway;
    InfoPanel extrasPanel, advancedPanel;
    BarButton manualButton, websiteButton, shortcutsButton, clipModeButton, trafoButton, toneButton, v3Button, tanh27Button;

    InteractiveSlider v3AmountKnob;
    juce::Label v3AmountLabel;
    InteractiveSlider trafoAmountKnob;
    juce::Label trafoAmountLabel;

    std::unique_ptr<SliderAttachment> inputGainAttachment, toneTiltAttachment, outputGainAttachment, tubeMixAttachment, tapeMixAttachment,
        lowCutAttachment, globalMixAttachment, highCutAttachment;
    juce::Label hpfLabel, mixLabel, lpfLabel;
    std::unique_ptr<ButtonAttachment> bypassAttachment, trafoAttachment, toneAttachment;

    EphemeralOverlay bypassOverlay, presetFlashOverlay, buttonFlashOverlay;
    bool bypassOverlayShown = false;
    LEDBar levelMeter;
    juce::Label versionLabel;
    juce::ComponentAnimator panelAnimator;
    bool advancedPanelShown = false;

    std::atomic<bool> updateRequested { false };
    juce::TimedCallback updatePoller { [this]
                                       { deliverRequestedUpdate(); } };
    juce::uint32 clickAwayHideAtMs = 0;
    juce::TimedCallback clickAwayHider { [this]
                                         { hideClickAwayWhenDue(); } };

private:
    void buildMainKnobs();
    void buildPanels();
    void buildExtrasPanel();
    void buildAdvancedPanel();
    void buildTopBar();
    void styleBarButtons();
    void buildOverlays();
    void rebuildSlotMirrors();
    void mirrorProcessorSlots();
    void registerParameterListeners();
    static void styleKnob (InteractiveSlider& knob, const juce::String& knobType, float valueTextHeight, juce::Colour textColour);
    void addPanelLabel (juce::Component& panel, juce::Label& label, const juce::String& text, bool passesClicksThrough);

    const juce::Image& backgroundAtScale (float scale);

    void endKnobDrags();
    void releaseHeldMouse();
    void clearCallbacksAndListeners();
    void deleteAttachments();
    void cancelOwnAnimations();
    void discardOpenDialog();

    juce::Image scaledBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrasswickZRXAudioProcessorEditor)
};
