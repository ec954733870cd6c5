#pragma once

#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

class BrasswickZRXAudioProcessor : public juce::AudioProcessor
    , public juce::ChangeBroadcaster
    , private juce::AsyncUpdater
    , private juce::AudioProcessorValueTreeState::Listener
{
public:
    // Indexes into rawParamValues, in the order the audio path reads them.
    enum RawParam
    {
        rawBypassOn,
        rawInputGain,
        rawOutputGain,
        rawTrafoOn,
        rawOutLowCutFreq,
        rawOutHighCutFreq,
        rawGlobalMix,
        rawClipMode,
        rawTonePost,
        rawToneTilt,
        rawTubeMix,
        rawTapeMix,
        numRawParams
    };

    static constexpr int numTrackedParams = 11;

    BrasswickZRXAudioProcessor();
    ~BrasswickZRXAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Asks for one change message to the editor; callable from any thread.
    void requestUIUpdate();

    // Comparison slots: slot 0 is A, slot 1 is B, and every slot index is clamped
    // to that. No slot operation throws; failures leave the slots and the live
    // parameters as they were.
    int getActiveSlot() const noexcept;
    juce::String getSlotPresetName (int slot);
    void setSlotPresetName (int slot, const juce::String& name);
    void switchToSlotA();
    void switchToSlotB();
    bool copySlot (int from, int to);
    bool resetSlotToDefaults (int slot);
    bool getSlotState (int slot, juce::MemoryBlock& out);
    bool setSlotState (int slot, const juce::MemoryBlock& blob);
    void setSlotInfo (int slot, const juce::String& presetName, bool dirty, bool hasBaseline, const std::vector<float>& baseline);
    void getSlotBaseline (int slot, std::vector<float>& out) const;
    bool isValidStateBlob (const juce::MemoryBlock& blob) const;
    void storeCurrentStateInSlot (juce::MemoryBlock& out);
    bool applyStateBlob (const juce::MemoryBlock& blob);

    // Dirty tracking: a slot is dirty when a tracked value reads differently from
    // the slot's baseline.
    void updateSlotDirtyState (int slot);
    void captureSlotBaseline (int slot);
    void ensureSlotBaseline (int slot);
    void suppressParameterTracking();
    void clearParameterTrackingSuppression();
    bool isParameterTrackingSuppressed() const;

    // A slot's baseline as the saved state writes and reads it.
    juce::String formatBaselineList (int slot) const;
    void parseBaselineList (int slot, const juce::String& text);

    juce::AudioProcessorValueTreeState parameters;
    std::array<std::atomic<float>*, numRawParams> rawParamValues {};

    // Comparison slots.
    juce::MemoryBlock slotStateA, slotStateB;
    juce::SpinLock slotStateLock;
    std::atomic<bool> isStateA { true };
    std::atomic<bool> uiShortcutsEnabled { true };
    bool stateInitialised = false;

    // The preset store; it borrows parameters, so it is declared after them.
    std::unique_ptr<PresetManager> presetManager;

    std::array<juce::String, 2> slotPresetName { "Factory/Default", "Factory/Default" };
    std::array<std::atomic<bool>, 2> slotDirty {};
    std::array<std::atomic<bool>, 2> slotHasBaseline {};
    std::array<std::array<std::atomic<float>, numTrackedParams>, 2> slotBaseline {};

    // Dirty tracking.
    std::array<juce::String, numTrackedParams> trackedParamIds;
    std::array<juce::RangedAudioParameter*, numTrackedParams> trackedParams {};
    std::atomic<juce::uint32> trackingSuppressedUntilMs { 0 };

    juce::CriticalSection presetNameLock;

    // Settings the editor drives; the audio thread reads them once per block.
    std::atomic<float> trafoAmount { 100.0f };
    std::atomic<bool> v3Enabled { false };
    std::atomic<float> v3Amount { 1.0f };
    std::atomic<bool> tanh27Enabled { true };

private:
    void handleAsyncUpdate() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void loadDefaultPreset();
    void cacheParameterPointers();
    void listenToTrackedParameters();

    void switchToSlot (int slot);
    juce::String existingPresetNameOrDefault (const juce::String& presetName) const;
    bool refreshDirtyFlag (int slot, bool skipInsideTrackingWindow);
    bool applyParameterTree (juce::ValueTree tree);
    void restoreSlotBlobs (const juce::XmlElement& state);
    void restoreSlotInfo (const juce::XmlElement& ui);
    void applySavedGlobalBypass (bool on);

    std::atomic<bool> uiUpdatePending { false };
    std::atomic<juce::uint32> trackedChangeCount { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrasswickZRXAudioProcessor)
};
