/*
 * Sets up the plug-in processor. The constructor builds the stereo buses and parameter tree, loads
 * the default preset into both comparison slots, caches the raw parameter pointers, attaches
 * listeners to the tracked parameters, then starts a 20 ms timer. Requests for an editor update
 * from any thread only raise an atomic flag, which that timer turns into at most one change
 * message per tick. The destructor undoes these steps in reverse order. The remaining overrides
 * give fixed answers: no MIDI, one program and no tail.
 */
#include "BrasswickZRXAudioProcessor.h"

#include "ParameterLayout.h"
#include "editor/BrasswickZRXAudioProcessorEditor.h"
#include "presets/PresetPaths.h"

namespace
{
// The order must match the RawParam enum, since entry i fills rawParamValues[i].
constexpr std::array<const char*, BrasswickZRXAudioProcessor::numRawParams> rawParamIds {
    ParameterIds::bypassOn,
    ParameterIds::inputGain,
    ParameterIds::outputGain,
    ParameterIds::trafoOn,
    ParameterIds::outLowCutFreq,
    ParameterIds::outHighCutFreq,
    ParameterIds::globalMix,
    ParameterIds::clipMode,
    ParameterIds::tonePost,
    ParameterIds::toneTilt,
    ParameterIds::tubeMix,
    ParameterIds::tapeMix
};

// This order, not the raw one, sets the index of each entry in trackedParamIds and trackedParams.
constexpr std::array<const char*, BrasswickZRXAudioProcessor::numTrackedParams> trackedIds {
    ParameterIds::inputGain,
    ParameterIds::toneTilt,
    ParameterIds::outputGain,
    ParameterIds::tubeMix,
    ParameterIds::tapeMix,
    ParameterIds::clipMode,
    ParameterIds::trafoOn,
    ParameterIds::globalMix,
    ParameterIds::outLowCutFreq,
    ParameterIds::outHighCutFreq,
    ParameterIds::tonePost
};

// Used both to locate the preset file and as the name each slot shows.
constexpr const char* defaultPresetId = "Factory/Default";

// How soon a requested change message reaches the editor.
constexpr int pendingUpdatePollMs = 20;
} // namespace

BrasswickZRXAudioProcessor::BrasswickZRXAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, parameterTreeType, createParameterLayout())
{
    parameters.state.setProperty (filterOffSentinelsVersionId, 1, nullptr);

    presetManager = std::make_unique<PresetManager> (parameters, "ZRX");
    loadDefaultPreset();

    cacheParameterPointers();
    listenToTrackedParameters();

    // Started last, so no change message is sent before construction finishes.
    pendingUpdatePoller.startTimer (pendingUpdatePollMs);
}

BrasswickZRXAudioProcessor::~BrasswickZRXAudioProcessor()
{
    // The timer stops first, so deliverPendingUpdate cannot run while the processor is being
    // destroyed.
    pendingUpdatePoller.stopTimer();
    uiUpdatePending = false;

    for (const auto& id : trackedParamIds)
        if (id.isNotEmpty())
            parameters.removeParameterListener (id, this);
}

void BrasswickZRXAudioProcessor::loadDefaultPreset()
{
    // Nothing listens to the parameters yet, so this load marks no slot dirty.
    const auto file = presetManager->resolvePresetFile (defaultPresetId);
    // When the file is missing or fails to load, both slots still take the default name but an
    // empty path.
    const auto loaded = file.existsAsFile() && presetManager->loadPresetFile (file);

    for (const auto slot : { 0, 1 })
        setSlotPreset (slot, defaultPresetId, loaded ? PresetPaths::filesystemPathOf (file) : std::filesystem::path());
}

void BrasswickZRXAudioProcessor::cacheParameterPointers()
{
    for (size_t i = 0; i < rawParamIds.size(); ++i)
        rawParamValues[i] = parameters.getRawParameterValue (rawParamIds[i]);
}

void BrasswickZRXAudioProcessor::listenToTrackedParameters()
{
    for (size_t i = 0; i < trackedIds.size(); ++i)
    {
        trackedParamIds[i] = trackedIds[i];
        // An unknown id leaves a null pointer, and no listener is attached for it.
        trackedParams[i] = parameters.getParameter (trackedParamIds[i]);

        if (trackedParams[i] != nullptr)
            parameters.addParameterListener (trackedParamIds[i], this);
    }
}

const juce::String BrasswickZRXAudioProcessor::getName() const
{
    return "ZRX";
}

void BrasswickZRXAudioProcessor::releaseResources()
{
    // Clears any pending request, so no update is delivered after the host releases the processor.
    uiUpdatePending = false;
}

double BrasswickZRXAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool BrasswickZRXAudioProcessor::acceptsMidi() const
{
    return false;
}

bool BrasswickZRXAudioProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* BrasswickZRXAudioProcessor::createEditor()
{
    return new BrasswickZRXAudioProcessorEditor (*this);
}

bool BrasswickZRXAudioProcessor::hasEditor() const
{
    return true;
}

int BrasswickZRXAudioProcessor::getNumPrograms()
{
    return 1;
}

int BrasswickZRXAudioProcessor::getCurrentProgram()
{
    return 0;
}

void BrasswickZRXAudioProcessor::setCurrentProgram (int)
{
}

const juce::String BrasswickZRXAudioProcessor::getProgramName (int)
{
    return {};
}

void BrasswickZRXAudioProcessor::changeProgramName (int, const juce::String&)
{
}

bool BrasswickZRXAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    const auto outputChannels = output.size();

    // Example: mono to mono and stereo to stereo pass; mono to stereo, or any output other than
    // one or two channels, is refused.
    return (outputChannels == 1 || outputChannels == 2) && layouts.getMainInputChannelSet() == output;
}

void BrasswickZRXAudioProcessor::requestUIUpdate()
{
    // Only sets an atomic flag, so it takes no lock when called from the audio thread.
    uiUpdatePending = true;
}

void BrasswickZRXAudioProcessor::deliverPendingUpdate()
{
    // exchange reads and clears the flag in one step, so several requests between polls produce
    // one message, and a request made after the exchange waits for the next tick.
    if (uiUpdatePending.exchange (false))
        sendChangeMessage();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The entry point the framework calls to create the plug-in instance.
    return new BrasswickZRXAudioProcessor();
}
