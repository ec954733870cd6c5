/*
 * Builds the plug-in's window and keeps it in step with the processor. The constructor runs fixed
 * build steps: knobs, panels, top bar, styling, overlays, then the slot mirrors, which also fill
 * the list of tracked parameter ids that the listener registration walks, so those last two steps
 * must keep their order. Afterwards, parameter callbacks and processor change broadcasts re-mirror
 * the active slot, names, baselines and dirty flags, and restack the overlays. The destructor
 * dismantles in a set order: the closing flag first, then drags, menus, animations, dialogs,
 * callbacks, attachments, listeners, callouts and held mouse buttons, and the look-and-feel
 * objects last.
 */
#include "BrasswickZRXAudioProcessorEditor.h"

#include "BinaryData.h"
#include "editor/lookandfeel/EmbeddedFonts.h"
#include "engine/ParameterLayout.h"

namespace
{
// Wraps the shared medium face. Every button except the preset display uses it; the display is
// built from the fallback variant instead.
juce::Font mediumFont (float height)
{
    return juce::Font (makeMediumFont (height));
}

// Assigned to all four colour ids of the info toggle, so the toggle paints no colour of its own.
const juce::Colour transparent = juce::Colours::transparentBlack;
// Parsed as ARGB, so the leading FF makes it fully opaque.
const juce::Colour versionColour = juce::Colour::fromString ("FFEC5A37");
// The alpha of the black bypass overlay while bypass is on: at 0.8, a fifth of the window's
// brightness shows through.
constexpr float bypassDimAlpha = 0.8f;

// How soon a change raised off the message thread reaches the window: one frame
// of the widgets' 16 ms animations.
constexpr int updatePollMs = 16;
} // namespace

// Left empty, so a callout using this look and feel draws no box or arrow behind its content.
void TransparentCalloutLaf_Global::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&)
{
}

// No border, so the callout's content fills the box to its edges.
int TransparentCalloutLaf_Global::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}

InfoKeyListener::InfoKeyListener (BrasswickZRXAudioProcessorEditor& editorToCommand)
    : editor (&editorToCommand)
{
}

BrasswickZRXAudioProcessorEditor::BrasswickZRXAudioProcessorEditor (BrasswickZRXAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , audioProcessor (processorToEdit)
    , presetManager (processorToEdit.presetManager.get())
    , presetDisplayButton ("Default", juce::Font (makeMediumFontWithFallback (17.0f)))
    , prevPresetButton ("<", mediumFont (18.0f))
    , nextPresetButton (">", mediumFont (18.0f))
    , slotAButton ("A", mediumFont (18.0f))
    , slotBButton ("B", mediumFont (18.0f))
    , extrasToggleButton ("+", mediumFont (23.0f))
    , bypassButton ("BYP", mediumFont (18.0f))
    , manualButton ("MANUAL", mediumFont (15.0f))
    , websiteButton ("WEBSITE", mediumFont (15.0f))
    , shortcutsButton ("SHORTCUTS", mediumFont (15.0f))
    , clipModeButton ("SAFE", mediumFont (15.0f))
    , trafoButton ("TRAFO", mediumFont (15.0f))
    , toneButton ("TONE: PRE", mediumFont (15.0f))
    , v3Button ("V3 OFF", mediumFont (15.0f))
    , tanh27Button ("TANH27 ON", mediumFont (15.0f))
    , levelMeter (processorToEdit)
{
    preloadEmbeddedTypefaces();
    // The baseline table is zeroed before mirrorProcessorSlots copies the processor's values into
    // it.
    clearBaselineTable (slotBaselines);

    setLookAndFeel (&lumoLookAndFeel);
    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();
    // Paired with removeChangeListener in the destructor; broadcasts arrive in
    // changeListenerCallback.
    audioProcessor.addChangeListener (this);
    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::ZRX_BG_png, BinaryData::ZRX_BG_pngSize);

    buildMainKnobs();
    buildPanels();
    buildExtrasPanel();
    buildAdvancedPanel();
    buildTopBar();
    styleBarButtons();
    buildOverlays();
    // This step must come before registerParameterListeners: it fills trackedParamIds, and
    // registering first would find the list empty and listen only to bypass.
    rebuildSlotMirrors();
    registerParameterListeners();
    updatePoller.startTimer (updatePollMs);

    // The editor has one size and is never resizable.
    setSize (editorWidth, editorHeight);
}

BrasswickZRXAudioProcessorEditor::~BrasswickZRXAudioProcessorEditor()
{
    // Set first: componentBeingDeleted, componentVisibilityChanged and the click-away callback all
    // return early once it is true, so closing the menus below does not re-enter them.
    isClosing = true;
    // This runs while the attachments still exist; deleteAttachments comes later.
    endKnobDrags();
    dismissStateMenu();
    cancelOwnAnimations();
    updatePoller.stopTimer();
    discardOpenDialog();
    // The callbacks are cleared before the attachments go, so nothing fired during the rest of the
    // teardown reaches a half-removed member.
    clearCallbacksAndListeners();
    deleteAttachments();

    // Only the eight parameter knobs are listed here; the v3 amount and trafo amount knobs are
    // not.
    for (auto* knob : { &tubeMixKnob, &tapeMixKnob, &inputGainKnob, &toneTiltKnob, &outputGainKnob, &lowCutKnob, &globalMixKnob, &highCutKnob })
        knob->closeInlineEditor();

    audioProcessor.removeChangeListener (this);

    for (const auto& id : trackedParamIds)
        audioProcessor.parameters.removeParameterListener (id, this);

    // Bypass is registered apart from trackedParamIds, so it is removed apart as well.
    audioProcessor.parameters.removeParameterListener (ParameterIds::bypassOn, this);

    // The key listener is removed before it is destroyed, since the component keeps only a pointer
    // to it.
    if (infoKeyListener != nullptr)
    {
        removeKeyListener (infoKeyListener.get());
        infoKeyListener.reset();
    }

    // The callout stops reporting to this editor and drops the callout look and feel before
    // calloutLookAndFeel is reset below.
    if (auto* callout = presetMenuCallout.getComponent())
    {
        callout->removeComponentListener (this);
        callout->setLookAndFeel (nullptr);
        closePresetMenu();
    }

    // Only the pointer is cleared here; nothing is deleted.
    stateMenuCallout = nullptr;
    releaseHeldMouse();
    // Each look and feel is destroyed only after every component using it has been set back to
    // nullptr.
    calloutLookAndFeel.reset();
    infoPanelToggle.setLookAndFeel (nullptr);
    hitboxLookAndFeel.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
void BrasswickZRXAudioProcessorEditor::buildMainKnobs()
{
    auto& state = audioProcessor.parameters;

    addMainKnob (tubeMixKnob, "red", 26.0f);
    configureMixKnob (tubeMixKnob);
    // Created after the styling, so the attachment gives the knob the parameter's range and value.
    tubeMixAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::tubeMix, tubeMixKnob);

    addMainKnob (tapeMixKnob, "orange", 26.0f);
    configureMixKnob (tapeMixKnob);
    tapeMixAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::tapeMix, tapeMixKnob);

    addMainKnob (inputGainKnob, "black", 14.0f);
    inputGainAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::inputGain, inputGainKnob);

    addMainKnob (toneTiltKnob, "white", 14.0f);
    configurePercentKnob (toneTiltKnob);
    toneTiltAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::toneTilt, toneTiltKnob);
    // This overrides the white that styleKnob set through addMainKnob; the call order decides
    // which colour wins.
    toneTiltKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);

    addMainKnob (outputGainKnob, "black", 14.0f);
    outputGainAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::outputGain, outputGainKnob);
}

void BrasswickZRXAudioProcessorEditor::buildPanels()
{
    // Each panel is added and then hidden, so later toFront calls can restack it as soon as it is
    // shown.
    for (auto* panel : { &extrasPanel, &advancedPanel, &infoPanel })
    {
        addAndMakeVisible (*panel);
        panel->setOpaque (false);
        panel->setVisible (false);
    }

    addAndMakeVisible (infoPanelClickAway);
    infoPanelClickAway.setVisible (false);
    infoPanelClickAway.onClick = [this]
    {
        // A click outside closes the info panel only while the editor is open, no dialog is
        // registered and the panel is showing.
        if (! isClosing && openDialogCount.load() <= 0 && infoPanel.isVisible())
            toggleInfoPanel();
    };

    addAndMakeVisible (infoPanelToggle);
    infoPanelToggle.setButtonText ({});

    for (auto colourId : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId, juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        infoPanelToggle.setColour (colourId, transparent);

    // Without keyboard focus, clicking the toggle leaves focus where it was.
    infoPanelToggle.setWantsKeyboardFocus (false);
    hitboxLookAndFeel = std::make_unique<KyvDSPHitboxLNF>();
    infoPanelToggle.setLookAndFeel (hitboxLookAndFeel.get());
    infoPanelToggle.onClick = [this]
    { toggleInfoPanel(); };
}

void BrasswickZRXAudioProcessorEditor::buildExtrasPanel()
{
    extrasPanel.addAndMakeVisible (clipModeButton);
    clipModeButton.addListener (this);
    clipModeButton.getProperties().set ("role", "clip");

    addParameterToggle (trafoButton, ParameterIds::trafoOn, trafoAttachment);
    addParameterToggle (toneButton, ParameterIds::tonePost, toneAttachment);
    toneButton.getProperties().set ("role", "tonePost");

    // Each pair couples a link button with the role string stored on it.
    for (auto [button, role] : { std::pair { &manualButton, "manual" }, std::pair { &websiteButton, "website" }, std::pair { &shortcutsButton, "shortcut" } })
    {
        infoPanel.addAndMakeVisible (*button);
        button->addListener (this);
        button->getProperties().set ("role", role);
    }

    auto& state = audioProcessor.parameters;

    addExtrasKnob (lowCutKnob, "white", 16.0f);
    configureCutoffKnob (lowCutKnob);
    // Values below 10 read OFF once rounded: 9.4 gives 9 and shows OFF, while 9.6 gives 10 and
    // shows "10".
    lowCutKnob.textFromValueFunction = [] (double value)
    {
        const auto hertz = juce::roundToInt (value);
        return hertz < 10 ? juce::String ("OFF") : juce::String (hertz);
    };
    lowCutKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    lowCutAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::outLowCutFreq, lowCutKnob);

    addExtrasKnob (globalMixKnob, "white", 16.0f);
    globalMixKnob.setRange (0.0, 100.0, 0.01);
    configurePercentKnob (globalMixKnob);
    globalMixKnob.setValue (100.0, juce::sendNotificationAsync);
    globalMixKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    globalMixAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::globalMix, globalMixKnob);

    addExtrasKnob (highCutKnob, "white", 16.0f);
    configureCutoffKnob (highCutKnob);
    // The mirror of the low cut: 20000.4 rounds to 20000 and shows "20000", while 20000.6 rounds
    // to 20001 and shows OFF.
    highCutKnob.textFromValueFunction = [] (double value)
    {
        const auto hertz = juce::roundToInt (value);
        return hertz > 20000 ? juce::String ("OFF") : juce::String (hertz);
    };
    highCutKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    highCutAttachment = std::make_unique<SliderAttachment> (state, ParameterIds::outHighCutFreq, highCutKnob);

    addPanelLabel (extrasPanel, hpfLabel, "hpf", false);
    addPanelLabel (extrasPanel, mixLabel, "mix", false);
    addPanelLabel (extrasPanel, lpfLabel, "lpf", false);

    extrasPanel.addAndMakeVisible (versionLabel);
    versionLabel.setText (juce::String ("ZRX v") + JucePlugin_VersionString, juce::dontSendNotification);
    versionLabel.setFont (juce::Font (makeBoldFont (16.0f)));
    versionLabel.setColour (juce::Label::textColourId, versionColour);
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setInterceptsMouseClicks (false, false);
}

void BrasswickZRXAudioProcessorEditor::buildAdvancedPanel()
{
    // V3 amount is not a store parameter. The knob reads the processor's atomic without notifying,
    // and its callback writes back a value clamped to 0 through 5. A double-click returns it to 1.
    addAdvancedKnob (v3AmountKnob, "white", 14.0f);
    v3AmountKnob.getProperties().set ("valueSuffix", "x");
    v3AmountKnob.setRange (0.0, 5.0, 0.01);
    v3AmountKnob.setDoubleClickReturnValue (true, 1.0);
    v3AmountKnob.setValue (audioProcessor.v3Amount.load(), juce::dontSendNotification);
    v3AmountKnob.onValueChange = [this]
    { audioProcessor.v3Amount = juce::jlimit (0.0f, 5.0f, (float) v3AmountKnob.getValue()); };

    addAdvancedKnob (trafoAmountKnob, "white", 14.0f);
    configurePercentKnob (trafoAmountKnob);
    trafoAmountKnob.setRange (50.0, 150.0, 1.0);
    trafoAmountKnob.setValue (100.0, juce::dontSendNotification);
    trafoAmountKnob.onValueChange = [this]
    { audioProcessor.trafoAmount = juce::jlimit (50.0f, 150.0f, (float) trafoAmountKnob.getValue()); };
    // Opening an editor sets the processor's trafoAmount to 100, whatever it held before, to match
    // the knob.
    audioProcessor.trafoAmount = 100.0f;

    for (auto* button : { &v3Button, &tanh27Button })
    {
        advancedPanel.addAndMakeVisible (*button);
        button->addListener (this);
        button->setWantsKeyboardFocus (false);
    }

    // Only these two advanced labels let clicks pass through; the extras labels made by
    // addPanelLabel with false catch their clicks.
    addPanelLabel (advancedPanel, v3AmountLabel, "v3 amt", true);
    addPanelLabel (advancedPanel, trafoAmountLabel, "trafo", true);
}

void BrasswickZRXAudioProcessorEditor::addPanelLabel (juce::Component& panel, juce::Label& label, const juce::String& text, bool passesClicksThrough)
{
    panel.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setFont (mediumFont (16.0f));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);

    if (passesClicksThrough)
        label.setInterceptsMouseClicks (false, false);
}

void BrasswickZRXAudioProcessorEditor::buildTopBar()
{
    for (auto* button : { &prevPresetButton, &nextPresetButton })
    {
        addBarButton (*button, false);
        button->alwaysLightText = true;
        button->setWantsKeyboardFocus (false);
    }

    addBarButton (presetDisplayButton, false);
    presetDisplayButton.textJustification = juce::Justification::centred;
    presetDisplayButton.alwaysLightText = true;
    // Triggered on the press rather than the release, so the display acts as soon as the button
    // goes down.
    presetDisplayButton.setTriggeredOnMouseDown (true);
    presetDisplayButton.getProperties().set ("isPresetDisplay", true);

    addBarButton (slotAButton, false);
    addBarButton (slotBButton, false);
    // A right-click opens the state menu for slot 0 from A and slot 1 from B, anchored on the
    // button that was clicked.
    slotAButton.onRightClick = [this] (const juce::MouseEvent&)
    { showStateMenu (0, slotAButton); };
    slotBButton.onRightClick = [this] (const juce::MouseEvent&)
    { showStateMenu (1, slotBButton); };

    // Only the extras and bypass buttons toggle on click; showExtrasPanel reads the toggle state
    // that the click has just flipped.
    addBarButton (extrasToggleButton, true);
    extrasToggleButton.onClick = [this]
    { showExtrasPanel(); };
    addBarButton (bypassButton, true);
}

void BrasswickZRXAudioProcessorEditor::styleBarButtons()
{
    for (auto* button : { &prevPresetButton, &nextPresetButton, &presetDisplayButton, &slotAButton, &slotBButton, &extrasToggleButton, &bypassButton })
    {
        button->setDrawsInnerOutline (false);
        button->useMenuItemStyle();
        button->setCornerSize (12.0f);
        button->setRoundedCorners (true, true, true, true);
    }

    // These later calls override the all-round corners set in the loop above, giving the outer
    // ends of each pair opposite corner sets.
    for (auto* leftEnd : { &prevPresetButton, &slotAButton })
        leftEnd->setRoundedCorners (true, false, true, false);

    for (auto* rightEnd : { &nextPresetButton, &slotBButton })
        rightEnd->setRoundedCorners (false, true, false, true);

    // The display sits between prev and next with square corners.
    presetDisplayButton.setCornerSize (0.0f);
    presetDisplayButton.setRoundedCorners (false, false, false, false);

    for (auto* button : { &prevPresetButton, &nextPresetButton, &slotAButton, &slotBButton, &bypassButton })
        button->font = mediumFont (18.0f);

    extrasToggleButton.font = mediumFont (23.0f);

    for (auto* button : { &clipModeButton, &trafoButton, &toneButton, &v3Button, &tanh27Button, &manualButton, &websiteButton, &shortcutsButton })
    {
        button->setDrawsInnerOutline (false);
        button->useFilledStyle();
        button->setCornerSize (12.0f);
        button->setRoundedCorners (true, true, true, true);
    }

    for (auto* link : { &manualButton, &websiteButton, &shortcutsButton })
        applyButtonColours (*link, shortcutButtonColours (false));

    updateShortcutsButton();
}

void BrasswickZRXAudioProcessorEditor::buildOverlays()
{
    bypassAttachment = std::make_unique<ButtonAttachment> (audioProcessor.parameters, ParameterIds::bypassOn, bypassButton);

    addAndMakeVisible (bypassOverlay);
    bypassOverlay.setVisible (false);
    bypassOverlay.setInterceptsMouseClicks (false, false);
    bypassOverlay.fillColour = juce::Colours::black;
    bypassOverlay.cornerSize = 0.0f;

    addAndMakeVisible (presetFlashOverlay);
    presetFlashOverlay.setVisible (false);
    presetFlashOverlay.fillColour = juce::Colours::white;
    presetFlashOverlay.cornerSize = 0.0f;
    presetFlashOverlay.roundTopLeft = presetFlashOverlay.roundTopRight = false;
    presetFlashOverlay.roundBottomLeft = presetFlashOverlay.roundBottomRight = false;

    addAndMakeVisible (levelMeter);
    levelMeter.setOpaque (false);
}

void BrasswickZRXAudioProcessorEditor::rebuildSlotMirrors()
{
    // Eleven ids; bypass is tracked separately, and trackedParamIndex maps each id to its position
    // here, 0 to 10.
    trackedParamIds = { ParameterIds::inputGain, ParameterIds::toneTilt, ParameterIds::outputGain, ParameterIds::tubeMix, ParameterIds::tapeMix, ParameterIds::clipMode, ParameterIds::trafoOn, ParameterIds::globalMix, ParameterIds::outLowCutFreq, ParameterIds::outHighCutFreq, ParameterIds::tonePost };

    if (auto* bypass = audioProcessor.parameters.getParameter (ParameterIds::bypassOn))
    {
        // The normalised bypass value counts as on above 0.5; the overlay is then shown at the dim
        // alpha, otherwise hidden at alpha 0.
        bypassOverlayShown = bypass->getValue() > 0.5f;
        bypassOverlay.setAlpha (bypassOverlayShown ? bypassDimAlpha : 0.0f);
        bypassOverlay.setVisible (bypassOverlayShown);
    }

    refreshOverlayOrder();
    updateClipModeButton();
    updateStateButtonTexts();

    infoKeyListener = std::make_unique<InfoKeyListener> (*this);
    addKeyListener (infoKeyListener.get());

    trackedParamIndex.clear();

    for (int i = 0; i < (int) trackedParamIds.size(); ++i)
        trackedParamIndex[trackedParamIds[(size_t) i]] = i;

    // Recorded before mirroring, so changeListenerCallback mirrors again only after a restore that
    // happens later.
    seenStateRestoreCount = audioProcessor.stateRestoreCount.load();
    mirrorProcessorSlots();
}

// The preset list is read when first needed (the menu, a step, a blank name), not
// here: with a large library, reading it would hold up the window's opening.
void BrasswickZRXAudioProcessorEditor::mirrorProcessorSlots()
{
    // Slot 0 lights A; any other value lights B.
    const auto active = audioProcessor.getActiveSlot();
    slotAButton.setActive (active == 0);
    slotBButton.setActive (active != 0);

    // A name is kept as stored: "User/Keys " is another preset than "User/Keys".
    for (int slot = 0; slot < 2; ++slot)
        slotPresetNames[slot] = audioProcessor.getSlotPresetName (slot);

    // A name of only whitespace, such as "  ", counts as blank, although non-blank names are kept
    // untrimmed.
    const auto isBlank = [] (const juce::String& name)
    { return name.trim().isEmpty(); };

    // The list is read only when a name is blank. For example, with A "User/Keys" and B "", B
    // takes the default id, and both names are written back, A unchanged.
    if (isBlank (slotPresetNames[0]) || isBlank (slotPresetNames[1]))
    {
        if (! presetListLoaded)
            refreshPresetList();

        const auto id = findDefaultPresetId (presetList);

        for (auto& name : slotPresetNames)
            if (isBlank (name))
                name = id;

        audioProcessor.setSlotPresetName (0, slotPresetNames[0]);
        audioProcessor.setSlotPresetName (1, slotPresetNames[1]);
    }

    for (int slot = 0; slot < 2; ++slot)
    {
        // Each value is its own atomic load, not one snapshot of the slot.
        slotHasBaselineMirror[slot] = audioProcessor.slotHasBaseline[(size_t) slot].load();

        for (int i = 0; i < BrasswickZRXAudioProcessor::numTrackedParams; ++i)
            slotBaselines[slot][i] = audioProcessor.slotBaseline[(size_t) slot][(size_t) i].load();

        slotDirtyMirror[slot] = audioProcessor.slotDirty[(size_t) slot].load();
    }

    // Called only once the names, baselines and dirty flags for both slots are in place.
    initialiseSlotMirror (0);
    initialiseSlotMirror (1);

    // A restored state brings its own shortcut setting.
    updateShortcutsButton();
}

void BrasswickZRXAudioProcessorEditor::registerParameterListeners()
{
    // After the processor's own listener, so the processor has judged a change
    // before the editor mirrors its outcome.
    for (const auto& id : trackedParamIds)
        if (audioProcessor.parameters.getParameter (id) != nullptr)
            audioProcessor.parameters.addParameterListener (id, this);

    audioProcessor.parameters.addParameterListener (ParameterIds::bypassOn, this);
}

//==============================================================================
void BrasswickZRXAudioProcessorEditor::clearBaselineTable (Baselines& table)
{
    for (auto& slot : table)
        std::fill (std::begin (slot), std::end (slot), 0.0f);
}

void BrasswickZRXAudioProcessorEditor::addMainKnob (InteractiveSlider& knob, const juce::String& knobType, float valueTextHeight)
{
    addAndMakeVisible (knob);
    styleKnob (knob, knobType, valueTextHeight, juce::Colours::white);
}

void BrasswickZRXAudioProcessorEditor::addExtrasKnob (InteractiveSlider& knob, const juce::String& knobType, float valueTextHeight)
{
    extrasPanel.addAndMakeVisible (knob);
    styleKnob (knob, knobType, valueTextHeight, juce::Colours::white);
}

void BrasswickZRXAudioProcessorEditor::addAdvancedKnob (InteractiveSlider& knob, const juce::String& knobType, float valueTextHeight)
{
    advancedPanel.addAndMakeVisible (knob);
    // Advanced knobs get black value text; main and extras knobs get white.
    styleKnob (knob, knobType, valueTextHeight, juce::Colours::black);
}

void BrasswickZRXAudioProcessorEditor::styleKnob (InteractiveSlider& knob, const juce::String& knobType, float valueTextHeight, juce::Colour textColour)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.getProperties().set ("knob_type", knobType);
    knob.valueTextHeight = valueTextHeight;
    knob.setColour (juce::Slider::textBoxTextColourId, textColour);
}

void BrasswickZRXAudioProcessorEditor::configureMixKnob (InteractiveSlider& knob)
{
    // Two decimals and no suffix; the percentDisplay property marks the value as a percentage.
    knob.setNumDecimalPlacesToDisplay (2);
    knob.setTextValueSuffix ({});
    knob.getProperties().set ("integerDisplay", false);
    knob.getProperties().set ("percentDisplay", true);
}

void BrasswickZRXAudioProcessorEditor::configurePercentKnob (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ("%");
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", true);
}

void BrasswickZRXAudioProcessorEditor::configureCutoffKnob (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ({});
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", false);
}

void BrasswickZRXAudioProcessorEditor::addBarButton (BarButton& button, bool toggles)
{
    addAndMakeVisible (button);
    button.addListener (this);

    if (toggles)
        button.setClickingTogglesState (true);
}

void BrasswickZRXAudioProcessorEditor::addParameterToggle (BarButton& button,
                                                           const juce::String& parameterID,
                                                           std::unique_ptr<ButtonAttachment>& target)
{
    extrasPanel.addAndMakeVisible (button);
    button.addListener (this);
    button.setClickingTogglesState (true);
    // The attachment is built after toggling is switched on, so the button's state follows the
    // parameter from the start.
    target = std::make_unique<ButtonAttachment> (audioProcessor.parameters, parameterID, button);
}

//==============================================================================
void BrasswickZRXAudioProcessorEditor::showExtrasPanel()
{
    // The click has already flipped the toggle, so on means the panel should now show and the
    // button reads "-".
    const auto on = extrasToggleButton.getToggleState();
    extrasToggleButton.setButtonText (on ? "-" : "+");

    if (on)
    {
        // A hide that is still fading would hide the panel again when it ends.
        panelAnimator.cancelAnimation (&extrasPanel, true);
        extrasPanel.toFront (false);
        extrasPanel.setVisible (true);
        panelAnimator.fadeIn (&extrasPanel, panelFadeMs);
    }
    else
    {
        if (extrasPanel.isShowing())
            panelAnimator.animateComponent (&extrasPanel, extrasPanel.getBounds(), 0.0f, panelFadeMs, true, 1.0, 1.0);

        extrasPanel.setVisible (false);
    }

    refreshOverlayOrder();
}

void BrasswickZRXAudioProcessorEditor::refreshOverlayOrder()
{
    // Restacking from the bottom up: visible overlays and panels, then callouts taking focus, then
    // the click-away, then the info panel with the click-away right behind it, and the dialog host
    // on top.
    for (auto* layer : std::initializer_list<juce::Component*> { &bypassOverlay, &extrasPanel, &advancedPanel })
        if (layer->isVisible())
            layer->toFront (false);

    for (auto* callout : { presetMenuCallout.getComponent(), stateMenuCallout.getComponent() })
        if (callout != nullptr && callout->isShowing())
            callout->toFront (true);

    if (infoPanelClickAway.isVisible())
        infoPanelClickAway.toFront (false);

    if (infoPanel.isVisible())
    {
        infoPanel.toFront (false);

        if (infoPanelClickAway.isVisible())
            infoPanelClickAway.toBehind (&infoPanel);
    }

    bringDialogHostToFront();
}

void BrasswickZRXAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the edited processor's broadcasts are handled.
    if (source != &audioProcessor)
        return;

    // A restored state may bring another active slot, other names, flags and
    // baselines: the editor takes them all over, as a newly opened one would.
    // Parameter changes alone leave them to their own paths.
    if (const auto restores = audioProcessor.stateRestoreCount.load(); restores != seenStateRestoreCount)
    {
        seenStateRestoreCount = restores;
        mirrorProcessorSlots();
    }

    // Runs on every broadcast, restore or not.
    refreshOverlayOrder();
    updateClipModeButton();
    updateStateButtonTexts();
    repaint();
}

void BrasswickZRXAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (isClosing)
        return;

    // Drops the pointer to a callout being deleted, so later checks see nullptr instead of a dead
    // component.
    if (&component == presetMenuCallout.getComponent())
        presetMenuCallout = nullptr;

    if (&component == stateMenuCallout.getComponent())
        stateMenuCallout = nullptr;

    releasePresetNavHoverLock();
}

void BrasswickZRXAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    if (isClosing || dynamic_cast<juce::CallOutBox*> (&component) == nullptr)
        return;

    // Deferred by a millisecond; the safe pointer skips the call if the editor has been deleted by
    // then.
    juce::Timer::callAfterDelay (1,
                                 [safeThis = SafeEditor (this)]
                                 {
                                     if (safeThis != nullptr)
                                         safeThis->releasePresetNavHoverLock();
                                 });
}

//==============================================================================
void BrasswickZRXAudioProcessorEditor::registerDialogHost (juce::Component* host)
{
    activeDialogHost = host;
    // The count rises even for a null host; unregisterDialogHost lowers it.
    ++openDialogCount;

    if (host != nullptr)
    {
        // The host covers the whole window, is brought to the front and takes keyboard focus.
        host->setBounds (getLocalBounds());
        host->toFront (true);
        host->grabKeyboardFocus();
    }
}

void BrasswickZRXAudioProcessorEditor::unregisterDialogHost (juce::Component* host)
{
    if (activeDialogHost.getComponent() == host)
        activeDialogHost = nullptr;

    // fetch_sub returns the previous count: with 1 or less (including an unmatched call at 0) the
    // count is pinned to 0 and never goes negative.
    if (openDialogCount.fetch_sub (1) <= 1)
        openDialogCount = 0;
}

//==============================================================================
void BrasswickZRXAudioProcessorEditor::cancelOwnAnimations()
{
    panelAnimator.cancelAllAnimations (true);

    // The desktop's animator is shared by every editor in the process: only the
    // fades of this editor's own components (its callouts and their proxies) are
    // finished here, so other instances' windows keep theirs.
    auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();
    // Safe pointers are collected first and checked before use, so a component deleted while an
    // earlier fade is finished gets skipped.
    juce::Array<juce::Component::SafePointer<juce::Component>> descendants;

    // Collects depth first, reaching every descendant of the editor, however deeply nested.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            descendants.add (child);
            collect (*child);
        }
    };

    collect (*this);

    for (auto& component : descendants)
        if (component != nullptr && desktopAnimator.isAnimating (component.getComponent()))
            desktopAnimator.cancelAnimation (component.getComponent(), true);
}

void BrasswickZRXAudioProcessorEditor::discardOpenDialog()
{
    // Deleting the host takes its content with it and delivers no result.
    if (auto* host = activeDialogHost.getComponent())
        delete host;

    // Cleared even when there was no host, and the count is reset whatever its value.
    activeDialogHost = nullptr;
    openDialogCount = 0;
}

// A window closed under a held button never hears the release, so the drags it
// holds are ended while the attachments can still end their gestures.
void BrasswickZRXAudioProcessorEditor::endKnobDrags()
{
    // All ten knobs, including the two advanced ones that have no attachment.
    for (auto* knob : { &tubeMixKnob, &tapeMixKnob, &inputGainKnob, &toneTiltKnob, &outputGainKnob, &lowCutKnob, &globalMixKnob, &highCutKnob, &v3AmountKnob, &trafoAmountKnob })
        knob->endDrag();
}

// The framework still takes the button for held, and would take the next window's
// first press for part of this drag. The release is delivered once nothing is left
// to act on it, away from every control, so that a held button lets go unclicked.
void BrasswickZRXAudioProcessorEditor::releaseHeldMouse()
{
    // A copy: a delivered event may add a source to the framework's list.
    const auto sources = juce::Desktop::getInstance().getMouseSources();

    for (const auto& source : sources)
    {
        auto* held = source.getComponentUnderMouse();

        // Only sources still dragging on this editor or one of its descendants are released.
        if (! source.isDragging() || held == nullptr || ! (held == this || isParentOf (held)))
            continue;

        if (auto* peer = held->getPeer())
        {
            // The buttons are removed from the global modifiers first, so the event sent at the
            // off-screen position reads as a release.
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
            peer->handleMouseEvent (source.getType(),
                                    juce::MouseInputSource::offscreenMousePos,
                                    juce::ModifierKeys::currentModifiers,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis(),
                                    {},
                                    source.getIndex());
        }
    }
}

void BrasswickZRXAudioProcessorEditor::clearCallbacksAndListeners()
{
    // Every lambda set during building is cleared, so none can fire into the rest of the teardown.
    infoPanelToggle.onClick = nullptr;
    v3AmountKnob.onValueChange = nullptr;
    trafoAmountKnob.onValueChange = nullptr;
    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;
    extrasToggleButton.onClick = nullptr;
    infoPanelClickAway.onClick = nullptr;

    for (auto* button : { &presetDisplayButton, &prevPresetButton, &nextPresetButton, &slotAButton, &slotBButton, &extrasToggleButton, &bypassButton, &manualButton, &websiteButton, &shortcutsButton, &clipModeButton, &trafoButton, &toneButton, &v3Button, &tanh27Button })
        button->removeListener (this);
}

void BrasswickZRXAudioProcessorEditor::deleteAttachments()
{
    for (auto* attachment : { &inputGainAttachment, &toneTiltAttachment, &outputGainAttachment, &tubeMixAttachment, &tapeMixAttachment, &lowCutAttachment, &globalMixAttachment, &highCutAttachment })
        attachment->reset();

    // The button attachments go after the slider attachments.
    for (auto* attachment : { &bypassAttachment, &trafoAttachment, &toneAttachment })
        attachment->reset();
}
