#pragma once

#include "engine/dsp/DriftSaturation.h"
#include "engine/dsp/DryWetMix.h"
#include "engine/dsp/FilterDesigns.h"
#include "engine/dsp/OutputFilters.h"
#include "engine/dsp/OutputLimiter.h"
#include "engine/dsp/OutputMeter.h"
#include "engine/dsp/PreciseFilterPair.h"
#include "engine/dsp/ToneOrderFade.h"
#include "engine/dsp/Transformer.h"
#include "engine/dsp/TubeTapePass.h"
#include "engine/dsp/TubeTapeStages.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <limits>
#include <vector>

class BrasswickZRXAudioProcessor : public juce::AudioProcessor
    , public juce::ChangeBroadcaster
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
    // The host stops processing: the next block starts playback afresh.
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    // The host's own bypass: fades out and back in as bypassOn does.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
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
    // A slot that loaded a preset knows its file, which its name may not tell
    // apart from another (two files whose names read alike); the saved state keeps
    // the name alone. The file is empty while the slot knows its preset by name only.
    struct SlotPreset
    {
        juce::String name;
        std::filesystem::path file;
    };

    SlotPreset getSlotPreset (int slot);
    void setSlotPreset (int slot, const juce::String& name, const std::filesystem::path& file);
    void switchToSlotA();
    void switchToSlotB();
    bool copySlot (int from, int to);
    bool resetSlotToDefaults (int slot);
    bool getSlotState (int slot, juce::MemoryBlock& out);
    bool setSlotState (int slot, const juce::MemoryBlock& blob);
    void setSlotInfo (int slot, const juce::String& presetName, bool dirty, bool hasBaseline, const std::vector<float>& baseline);
    void setSlotInfo (int slot, const juce::String& presetName, const std::filesystem::path& presetFile, bool dirty, bool hasBaseline, const std::vector<float>& baseline);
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

    // Output level of a channel in the last processed block, in dB (-100 for silence).
    float getOutputLevelDb (int channel) const;
    // Number of processed blocks since construction; tells the meter a new reading came.
    int getMeterUpdateCount() const;

    // The plug-in seeds the tape drift randomly; tests seed it to repeat a render.
    void setDriftSeed (juce::int64 seed);

    juce::AudioProcessorValueTreeState parameters;
    std::array<std::atomic<float>*, numRawParams> rawParamValues {};

    // Comparison slots.
    juce::MemoryBlock slotStateA, slotStateB;
    juce::SpinLock slotStateLock;
    std::atomic<bool> isStateA { true };
    std::atomic<bool> uiShortcutsEnabled { true };
    bool stateInitialised = false;
    // Counts the saved states applied, so that an open editor can tell a restore,
    // which may change every slot, from a plain parameter change.
    std::atomic<juce::uint32> stateRestoreCount { 0 };

    // The preset store; it borrows parameters, so it is declared after them.
    std::unique_ptr<PresetManager> presetManager;

    std::array<juce::String, 2> slotPresetName { "Factory/Default", "Factory/Default" };
    std::array<std::filesystem::path, 2> slotPresetFile;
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
    // The parameters and editor settings one block works with, read once.
    struct BlockControls
    {
        bool bypass = false;
        bool trafoOn = true;
        int limiterMode = 0;
        float inputGainDb = 0.0f;
        float outputGainDb = 0.0f;
        float toneTilt = 50.0f;
        float lowCut = 0.0f;
        float highCut = 20001.0f;
        float globalMix = 100.0f;
        bool tonePost = false;
        float tube = 0.0f;
        float tape = 0.0f;
        bool useTanh27 = true;
        bool driftEnabled = false;
        float driftAmount = 0.0f;

        float wetShare() const noexcept { return bypass ? 0.0f : globalMix / 100.0f; }
    };

    // A gain ramped linearly across one block.
    struct GainRamp
    {
        float start = 1.0f;
        float end = 1.0f;
    };

    BlockControls readBlockControls() const;
    void resetSmoothers (const BlockControls& controls, double sampleRate);
    void setSmootherTargets (const BlockControls& controls);
    void createFilterDesigns (double sampleRate);
    void assignPassCoefficients (TubeTapePass& pass);
    void fillInactiveSlotOnFirstPreparation();
    void resetTapeActivity (float tape, float sampleRate);

    void process (juce::AudioBuffer<float>& buffer, bool hostBypassed);
    void processPiece (juce::AudioBuffer<float>& buffer, bool hostBypassed);
    void processFullyDry (int numSamples);
    void processChain (juce::AudioBuffer<float>& buffer, const BlockControls& controls, const FilterDesignSmoothers& designStart, GainRamp inputRamp, bool crossfading);
    static GainRamp advanceGainRamp (juce::SmoothedValue<float>& smoother, int numSamples);
    void updateTapeHold (float tape, float sampleRate, int numSamples);
    bool updateToneHold (float sampleRate, int numSamples);
    TubeTapeBlockInputs makePassInputs (const BlockControls& controls, bool toneActive, int numChannels, int numSamples);
    void runTransformer (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, bool useTanh27);
    void updateFilterCoefficients (float sampleRate, float tilt, float tapeCurve, float tape, float tube);
    void advanceDriftWalks (const TubeTapeBlockInputs& inputs, bool crossfading);
    void processPasses (juce::AudioBuffer<float>& buffer, const TubeTapeBlockInputs& inputs, FilterDesignSmoothers designGlide, bool crossfading);
    void processPassPiece (juce::AudioBuffer<float>& piece, int start, const TubeTapeBlockInputs& inputs, bool crossfading);
    void processTubeTapeBlock (TubeTapePass& pass, juce::AudioBuffer<float>& buffer, bool toneAfterStages, const TubeTapeBlockInputs& inputs);
    void processTubeTapeStages (TubeTapePass& pass, juce::AudioBuffer<float>& buffer, const TubeTapeBlockInputs& inputs);
    void processOutputStages (juce::AudioBuffer<float>& buffer, const BlockControls& controls, int numChannels, int numSamples);
    void updateOutputMeter (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples);
    void recoverFromNonFiniteOutput (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples);
    void resetSignalState();

    // Tone order: which side of the tube and tape stages the tone filters sit on.
    void updateToneOrder (bool tonePost);
    void beginCrossfadePass (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples);
    void finishCrossfadePass (juce::AudioBuffer<float>& buffer, const TubeTapeBlockInputs& inputs);
    void resetCrossfadePass();

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void loadDefaultPreset();
    void cacheParameterPointers();
    void listenToTrackedParameters();

    void switchToSlot (int slot);
    SlotPreset existingPresetOrDefault (const juce::String& presetName, const std::filesystem::path& presetFile) const;
    bool refreshDirtyFlag (int slot, bool skipInsideTrackingWindow);
    bool applyParameterTree (juce::ValueTree tree);
    void moveSwitchesToTheirSteps();
    void restoreSlotBlobs (const juce::XmlElement& state);
    void restoreSlotInfo (const juce::XmlElement& ui);
    void applySavedGlobalBypass (bool on);

    void deliverPendingUpdate();

    std::atomic<bool> uiUpdatePending { false };
    std::atomic<juce::uint32> trackedChangeCount { 0 };

    // Delivers the change messages asked for with requestUIUpdate on the message
    // thread. A request only raises uiUpdatePending: it may come from the audio
    // thread, where posting a message would take the framework's queue lock.
    juce::TimedCallback pendingUpdatePoller { [this]
                                              { deliverPendingUpdate(); } };

    // Audio engine.
    using CoefficientsPtr = juce::dsp::IIR::Coefficients<float>::Ptr;
    using Smoother = juce::SmoothedValue<float>;

    TubeTapePass mainPass, crossfadePass;
    juce::AudioBuffer<float> crossfadeBuffer;

    // Shared by every pair that uses them, in both passes, and redesigned in place.
    CoefficientsPtr tiltLowShelf, tiltHighShelf, tiltPresencePeak, tubeInputPeak, tubeOutputPeak, tapeLowBump, safetyLowPass,
        tapePreEmphasis, tapeDeEmphasis, tapeSplitHighPass, tapeHighShelf4k, tapeHighShelf10k, tapeMidPeak, tapePresenceDip;

    Transformer transformer;
    FilterPair safetyLowPassFilter;
    PreciseFilterPair trafoFilter, safetyHighPassFilter;
    OutputFilters outputFilters;
    DriftSaturation driftSaturation;
    OutputLimiter limiter;
    OutputMeter outputMeter;
    DryWetMix dryWetMixer;
    juce::Random driftRandom;

    // 0 until a preparation completes: until then blocks pass untouched.
    int maxBlockSize = 0;
    double preparedSampleRate = 44100.0;
    // Set by a preparation or a reset; the next block takes it.
    std::atomic<bool> startingPlayback { false };
    float lastDesignSampleRate = 0.0f;
    float lastDesignTilt = std::numeric_limits<float>::quiet_NaN();
    float lastDesignTapeCurve = std::numeric_limits<float>::quiet_NaN();
    float lastDesignTape = std::numeric_limits<float>::quiet_NaN();
    float lastDesignTube = std::numeric_limits<float>::quiet_NaN();

    int toneHoldRemaining = 0;
    bool tapeActive = false;
    int tapeHoldRemaining = 0;
    float tapeActivity = 0.0f;
    TubeTapeStages::TimeConstants tapeTimeConstants;

    ToneOrderFade toneOrder;

    // The stage ramps where a pass found or left them, so that the second pass of
    // a tone-order change runs the same ramps as the main one.
    struct StageRamps
    {
        Smoother tube, tape;
        float tapeActivity = 0.0f;
    };

    StageRamps getStageRamps() const;
    void setStageRamps (const StageRamps& ramps);

    Smoother mixSmoother, tubeSmoother, tapeSmoother, inputGainSmoother, outputGainSmoother, trafoOnSmoother;
    FilterDesignSmoothers designSmoothers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrasswickZRXAudioProcessor)
};
