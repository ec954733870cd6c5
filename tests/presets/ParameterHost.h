#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A bare processor holding the system's parameter store, for driving a preset
// store without the rest of the plug-in; or holding a store of a test's own layout.
class ParameterHost : public juce::AudioProcessor
{
public:
    ParameterHost();
    explicit ParameterHost (juce::AudioProcessorValueTreeState::ParameterLayout layout);

    const juce::String getName() const override { return "ParameterHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // The plain value of a parameter.
    float valueOf (const juce::String& id) const;
    void setValue (const juce::String& id, float plainValue);
    // Every parameter's plain value, by id.
    std::map<juce::String, float> snapshot() const;

    juce::AudioProcessorValueTreeState parameters;
};
