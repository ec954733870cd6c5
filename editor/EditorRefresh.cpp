/*
 * Turns parameter and processor changes into editor updates, and drives the flash and bypass-dim
 * overlays. parameterChanged may run on any thread. It only sets atomic flags and updateRequested.
 * deliverRequestedUpdate takes that request and runs handleAsyncUpdate, which applies each dirty
 * flag in turn. Each slot's dirty tracking reads mirrors of the processor's atomics and pauses
 * until a deadline set by suppressParameterTracking. The overlays are EphemeralOverlay components
 * that are reshaped and moved into their target's parent; their own timer then runs the fade.
 */
#include "BrasswickZRXAudioProcessorEditor.h"

#include "editor/ChoiceParameters.h"
#include "engine/MillisecondClock.h"
#include "engine/ParameterLayout.h"

namespace
{
ButtonColours coloursFromText (const char* background, const char* text, const char* hover)
{
    // The text "white" is the one name accepted; any other text goes to juce::Colour::fromString
    // as hex.
    const auto parse = [] (const char* colour)
    { return juce::String (colour) == "white" ? juce::Colours::white : juce::Colour::fromString (colour); };
    return { parse (background), parse (text), parse (hover) };
}

const ButtonColours offColours = coloursFromText ("FF2D2D2D", "white", "FF4C4C4C");

// The overlay timer period in milliseconds.
constexpr int overlayTimerMs = 16;
constexpr int bypassFadeMs = 150;
constexpr float bypassDimAlpha = 0.8f;
// An alpha at or below this counts as showing nothing.
constexpr float hiddenAlpha = 0.001f;
constexpr float slotFlashAlpha = 0.4f;
constexpr float presetFlashAlpha = 0.4f;
const juce::Colour slotFlashColour (0xffb84444);

struct FlashCorners
{
    float size = 12.0f;
    bool topLeft = true, topRight = true, bottomLeft = true, bottomRight = true;
};

// Only a BarButton supplies its own corners; any other component gets a 12-pixel radius with all
// four corners rounded.
FlashCorners cornersOf (const juce::Component& target)
{
    if (auto* button = dynamic_cast<const BarButton*> (&target))
    {
        const auto rounded = button->getRoundedCorners();
        return { button->cornerSize, rounded.topLeft, rounded.topRight, rounded.bottomLeft, rounded.bottomRight };
    }

    return {};
}

void shapeOverlay (EphemeralOverlay& overlay, juce::Colour colour, const FlashCorners& corners)
{
    overlay.fillColour = colour;
    overlay.cornerSize = corners.size;
    overlay.roundTopLeft = corners.topLeft;
    overlay.roundTopRight = corners.topRight;
    overlay.roundBottomLeft = corners.bottomLeft;
    overlay.roundBottomRight = corners.bottomRight;
    overlay.repaint();
}

// The overlay must share the target's parent to lie exactly over it.
void moveOverlayBeside (EphemeralOverlay& overlay, juce::Component& target, juce::Component& fallbackParent)
{
    auto* parent = target.getParentComponent();

    if (parent == nullptr)
        parent = &fallbackParent;

    // Reparenting happens only when the parent actually changes.
    if (overlay.getParentComponent() == parent)
        return;

    if (auto* oldParent = overlay.getParentComponent())
        oldParent->removeChildComponent (&overlay);

    parent->addAndMakeVisible (overlay);
}

void startFlash (EphemeralOverlay& overlay, juce::Component& target, int fadeInMs, int fadeOutMs, float peakAlpha, int cycles)
{
    // The target's bounds are in its parent's coordinates, which match the overlay's only because
    // moveOverlayBeside shares that parent.
    overlay.setBounds (target.getBounds());
    overlay.toFront (false);

    overlay.holdAtPeak = false;
    overlay.fadeInMs = fadeInMs;
    overlay.fadeOutMs = fadeOutMs;
    overlay.peakAlpha = peakAlpha;
    overlay.startAlpha = 0.0f;
    overlay.elapsedSeconds = 0.0f;
    overlay.fadingOut = false;
    overlay.cyclesRemaining = cycles;

    overlay.setAlpha (0.0f);
    overlay.setVisible (true);
    overlay.toFront (false);
    overlay.startTimer (overlayTimerMs);
}

// Rises from wherever the overlay is to the dim level and holds there.
void fadeBypassDimIn (EphemeralOverlay& overlay)
{
    overlay.holdAtPeak = true;
    overlay.fadeInMs = bypassFadeMs;
    overlay.peakAlpha = bypassDimAlpha;
    // Starting from the current alpha lets a reversal continue mid-fade; bypassing again at 0.3
    // rises from 0.3 to 0.8.
    overlay.startAlpha = overlay.getAlpha();
    overlay.elapsedSeconds = 0.0f;
    overlay.fadingOut = false;
    overlay.setVisible (true);
    overlay.toFront (false);
    overlay.startTimer (overlayTimerMs);
}

// Falls from the alpha reached to nothing and hides; an overlay that shows
// nothing already is hidden at once.
void fadeBypassDimOut (EphemeralOverlay& overlay)
{
    overlay.fadeOutMs = bypassFadeMs;
    overlay.startAlpha = overlay.getAlpha();

    // An overlay that is hidden, or at or below 0.001, is hidden at once rather than faded.
    if (! overlay.isVisible() || overlay.getAlpha() <= hiddenAlpha)
    {
        overlay.stopTimer();
        overlay.setAlpha (0.0f);
        overlay.setVisible (false);
        return;
    }

    overlay.holdAtPeak = true;
    overlay.elapsedSeconds = 0.0f;
    overlay.fadingOut = true;
    overlay.startTimer (overlayTimerMs);
}
} // namespace

// Any thread, the audio thread under host automation: touches only atomics and
// hands the work to the message thread.
void BrasswickZRXAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == ParameterIds::bypassOn)
    {
        // Any normalised value above 0.5 counts as bypassed.
        pendingBypassValue = newValue > 0.5f;
        bypassChanged = true;
        updateRequested = true;
        return;
    }

    // The buttons follow even inside the tracking window; only the dirty mirror waits.
    if (parameterID == ParameterIds::trafoOn || parameterID == ParameterIds::tonePost)
    {
        stateButtonsDirty = true;
        updateRequested = true;
    }

    if (parameterID == ParameterIds::clipMode)
    {
        clipModeDirty = true;
        updateRequested = true;
    }

    // Only tracked parameters, and only outside the suppression window, can change the slot's
    // dirty mark.
    if (isParameterTrackingSuppressed() || trackedParamIndex.find (parameterID) == trackedParamIndex.end())
        return;

    const auto active = audioProcessor.isStateA.load() ? 0 : 1;

    // Without a baseline the active slot has nothing to compare against, so its dirty mark is left
    // alone.
    if (! slotHasBaselineMirror[active].load (std::memory_order_relaxed))
        return;

    // The processor's listener ran first and has judged this change already.
    const auto dirty = audioProcessor.slotDirty[(size_t) active].load();

    // exchange returns the previous value, so the label is refreshed only when the dirty state
    // flips.
    if (slotDirtyMirror[active].exchange (dirty, std::memory_order_relaxed) != dirty)
        markPresetLabelDirty();
}

void BrasswickZRXAudioProcessorEditor::deliverRequestedUpdate()
{
    // Clearing the flag before handling means that a request set during the handling waits for the
    // next delivery instead of being lost.
    if (updateRequested.exchange (false))
        handleAsyncUpdate();
}

void BrasswickZRXAudioProcessorEditor::handleAsyncUpdate()
{
    if (isClosing)
        return;

    // Each flag is cleared before it is acted on, so a change arriving during the update sets it
    // again.
    if (bypassChanged.exchange (false))
    {
        const auto bypassed = pendingBypassValue.load();

        // Toggled and back before this update: nothing moves.
        if (bypassed != bypassOverlayShown)
        {
            bypassOverlayShown = bypassed;

            if (bypassed)
                fadeBypassDimIn (bypassOverlay);
            else
                fadeBypassDimOut (bypassOverlay);

            refreshOverlayOrder();
        }
    }

    if (clipModeDirty.exchange (false))
        updateClipModeButton();

    if (stateButtonsDirty.exchange (false))
        updateStateButtonTexts();

    if (presetLabelDirty.exchange (false))
        updatePresetDisplay();
}

void BrasswickZRXAudioProcessorEditor::markPresetLabelDirty()
{
    presetLabelDirty = true;
    updateRequested = true;
}

void BrasswickZRXAudioProcessorEditor::suppressParameterTracking (int ms)
{
    // The window lasts at least 1 ms; at now = 5000 with ms = 0, the deadline is 5001.
    const auto deadline = MillisecondClock::now() + (juce::uint32) juce::jmax (ms, 1);
    auto current = trackingSuppressedUntilMs.load();

    // Only ever raised: a shorter window asked for later never cuts a longer one short.
    while (current < deadline && ! trackingSuppressedUntilMs.compare_exchange_weak (current, deadline))
    {
    }
}

bool BrasswickZRXAudioProcessorEditor::isParameterTrackingSuppressed() const
{
    return MillisecondClock::now() < trackingSuppressedUntilMs.load();
}

void BrasswickZRXAudioProcessorEditor::recaptureSlotBaseline (int slot)
{
    // Only slots 0 and 1 exist; any other index does nothing.
    if (slot < 0 || slot > 1)
        return;

    audioProcessor.captureSlotBaseline (slot);

    for (int i = 0; i < (int) trackedParamIds.size(); ++i)
    {
        // The index never passes the last entry of the processor's tracked baseline.
        const auto index = juce::jmin (i, BrasswickZRXAudioProcessor::numTrackedParams - 1);
        slotBaselines[slot][index] = audioProcessor.slotBaseline[(size_t) slot][(size_t) index].load();
    }

    // The mirrors are copied after the capture, so they match the new baseline.
    slotDirtyMirror[slot].store (audioProcessor.slotDirty[(size_t) slot].load(), std::memory_order_relaxed);
    slotHasBaselineMirror[slot].store (audioProcessor.slotHasBaseline[(size_t) slot].load(), std::memory_order_relaxed);
    markPresetLabelDirty();
}

//==============================================================================
void BrasswickZRXAudioProcessorEditor::flashButton (juce::Component& button, float peakAlpha)
{
    shapeOverlay (buttonFlashOverlay, juce::Colours::white, cornersOf (button));
    moveOverlayBeside (buttonFlashOverlay, button, *this);
    // 60 ms in, 260 ms out, one cycle, with the peak clamped to 0 to 1.
    startFlash (buttonFlashOverlay, button, 60, 260, juce::jlimit (0.0f, 1.0f, peakAlpha), 1);
    bringDialogHostToFront();
}

void BrasswickZRXAudioProcessorEditor::flashSlotButton (int slot)
{
    // Above 1 means the slot that is not active.
    if (slot > 1)
        slot = audioProcessor.isStateA.load() ? 1 : 0;

    auto& button = slot <= 0 ? slotAButton : slotBButton;
    shapeOverlay (buttonFlashOverlay, slotFlashColour, cornersOf (button));
    moveOverlayBeside (buttonFlashOverlay, button, *this);
    // The slot flash runs two cycles.
    startFlash (buttonFlashOverlay, button, 60, 260, slotFlashAlpha, 2);
    bringDialogHostToFront();
}

void BrasswickZRXAudioProcessorEditor::flashPresetDisplay()
{
    // This overlay is neither reshaped nor reparented here, so it keeps whatever shape and parent
    // it already has.
    startFlash (presetFlashOverlay, presetDisplayButton, 50, 300, presetFlashAlpha, 1);
    bringDialogHostToFront();
}

void BrasswickZRXAudioProcessorEditor::bringDialogHostToFront()
{
    // With no dialog open there is nothing to raise.
    if (openDialogCount.load() <= 0)
        return;

    auto* host = activeDialogHost.getComponent();

    if (host == nullptr)
        return;

    // Taking the focus from the dialog's name field would send what the user
    // types next to the editor's shortcuts instead of the field.
    host->toFront (false);

    // Focus is grabbed only when neither the host nor any of its children holds it.
    if (! host->hasKeyboardFocus (true))
        host->grabKeyboardFocus();
}

//==============================================================================
void BrasswickZRXAudioProcessorEditor::updateStateButtonTexts()
{
    const auto trafo = isParameterOn (ParameterIds::trafoOn);
    const auto tone = isParameterOn (ParameterIds::tonePost);
    // V3 and TANH27 come from the processor's atomics, not from parameters.
    const auto v3 = audioProcessor.v3Enabled.load();
    const auto tanh27 = audioProcessor.tanh27Enabled.load();

    // The trafo button changes colour only; its text stays as it is.
    applyButtonColours (trafoButton, stateButtonColours (trafo));

    toneButton.setButtonText (tone ? "TONE: POST" : "TONE: PRE");
    applyButtonColours (toneButton, stateButtonColours (tone));

    v3Button.setButtonText (v3 ? "V3 ON" : "V3 OFF");
    applyButtonColours (v3Button, stateButtonColours (v3));
    v3AmountKnob.setValue (audioProcessor.v3Amount.load(), juce::dontSendNotification);

    tanh27Button.setButtonText (tanh27 ? "TANH27 ON" : "TANH27");
    applyButtonColours (tanh27Button, stateButtonColours (tanh27));
}

void BrasswickZRXAudioProcessorEditor::updateClipModeButton()
{
    static const char* const modeNames[] { "OFF", "SAFE", "AGGRO" };
    // Indices 0, 1 and 2 pick OFF, SAFE and AGGRO.
    const auto mode = getChoiceParameterIndex (audioProcessor.parameters, ParameterIds::clipMode);

    clipModeButton.setButtonText (modeNames[mode]);
    applyButtonColours (clipModeButton, clipModeButtonColours (mode));
}

void BrasswickZRXAudioProcessorEditor::updateShortcutsButton()
{
    const auto on = audioProcessor.uiShortcutsEnabled.load();
    shortcutsButton.setToggleState (on, juce::dontSendNotification);
    applyButtonColours (shortcutsButton, shortcutButtonColours (on));
}

void BrasswickZRXAudioProcessorEditor::applyButtonColours (BarButton& button, const ButtonColours& colours)
{
    button.setCustomColours (colours.background, colours.text);
    // The hover colour travels as an ARGB integer in the button's properties.
    button.getProperties().set ("hoverARGB", (int) colours.hover.getARGB());
    button.repaint();
}

ButtonColours BrasswickZRXAudioProcessorEditor::stateButtonColours (bool on)
{
    static const auto onColours = coloursFromText ("FFEC5A37", "white", "FFF07B5F");
    return on ? onColours : offColours;
}

ButtonColours BrasswickZRXAudioProcessorEditor::shortcutButtonColours (bool on)
{
    static const auto onColours = coloursFromText ("FFD368AC", "white", "FFDC91C2");
    return on ? onColours : offColours;
}

ButtonColours BrasswickZRXAudioProcessorEditor::clipModeButtonColours (int mode)
{
    static const auto safeColours = coloursFromText ("FFEC5A37", "white", "FFF07B5F");
    static const auto aggroColours = coloursFromText ("white", "FFEC5A37", "FFF49C87");

    // Mode 1 is SAFE, mode 2 is AGGRO, and any other value uses the off colours.
    if (mode == 1)
        return safeColours;

    return mode == 2 ? aggroColours : offColours;
}

bool BrasswickZRXAudioProcessorEditor::isParameterOn (const char* id) const
{
    auto* parameter = audioProcessor.parameters.getParameter (id);
    // A missing parameter counts as off; otherwise a normalised value above 0.5 is on.
    return parameter != nullptr && parameter->getValue() > 0.5f;
}
