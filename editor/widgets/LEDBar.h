#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class BrasswickZRXAudioProcessor;

// The output level meter: two columns of nine round LEDs, left and right channel,
// polled from the processor's meter readings every 16 ms. An LED lights fully at
// its threshold and glows partly as the level nears it from the LED below; the
// displayed level falls at a fixed rate and each LED eases toward its target.
// A reading that stops changing for six ticks counts as silence.
class LEDBar : public juce::Component
    , public juce::Timer
{
public:
    static constexpr int numLeds = 9;
    static constexpr int tickMs = 16;
    static constexpr int staleTickLimit = 6;
    static constexpr float silenceDb = -100.0f;

    using Column = std::array<float, numLeds>;
    using Cells = std::array<juce::Rectangle<float>, numLeds>;

    explicit LEDBar (BrasswickZRXAudioProcessor& processorToMeter);
    ~LEDBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // One poll of the readings: ballistics, brightness smoothing, and a repaint of
    // each column whose LEDs moved visibly.
    void timerCallback() override;

    void resetMeter();
    void layoutCells();

    // The area a tick repaints for one column of LEDs (0 left, 1 right).
    juce::Rectangle<int> getColumnBounds (int column) const;

    // Moves one column's brightnesses one tick toward the targets for the level;
    // true when an LED changed visibly.
    bool updateSegmentBrightness (float levelDb, Column& brightness) const;

    // How bright LED index glows at a steady level, before smoothing.
    float targetBrightness (int index, float levelDb) const;

    BrasswickZRXAudioProcessor& processor;

    const juce::Colour lowSegmentColour = juce::Colour::fromString ("FFFFFFFF");
    const juce::Colour midSegmentColour = juce::Colour::fromString ("FFF15A29");
    const juce::Colour topSegmentColour = juce::Colour::fromString ("FFBE1E2D");
    static constexpr std::array<float, numLeds> segmentThresholdsDb { -50.0f, -40.0f, -30.0f, -24.0f, -18.0f, -12.0f, -7.0f, -3.0f, -0.5f };

    bool layoutValid = false;
    Cells leftCells {}, rightCells {};
    Column leftBrightness {}, rightBrightness {};
    int lastUpdateCount = 0;
    int staleTicks = 0;
    float leftLevelDb = silenceDb, rightLevelDb = silenceDb;

    static constexpr float releaseDbPerTick = 1.3125f;
    static constexpr float riseCoefficient = 0.45f;
    static constexpr float fallCoefficient = 0.15f;
    static constexpr float rampKnee = 0.08f;
    static constexpr float rampMinBrightness = 0.1f;
    static constexpr float rampMaxBrightness = 0.92f;
    static constexpr float snapEpsilon = 0.002f;
    static constexpr float repaintThreshold = 0.003f;

private:
    // The LEDs drawn once at their exact places and at the pixel scale of the
    // window: a column's nine unlit LEDs in one image, and each LED fully lit in
    // one of its own. A paint only copies them, each lit LED at its brightness.
    struct Sprite
    {
        juce::Image image;
        juce::Point<int> origin; // in physical pixels
    };

    struct ColumnSprites
    {
        Sprite unlit;
        std::array<Sprite, numLeds> lit;
    };

    juce::Colour ledColour (int index) const;
    juce::Rectangle<float> ledArea (juce::Rectangle<float> cell) const;
    void buildSprites (float scale);
    ColumnSprites makeColumnSprites (const Cells& cells, float scale) const;
    void paintColumn (juce::Graphics& g, const ColumnSprites& sprites, const Column& brightness) const;
    void drawSprite (juce::Graphics& g, const Sprite& sprite, float opacity) const;

    ColumnSprites leftSprites, rightSprites;
    float spriteScale = 0.0f; // 0: the sprites must be drawn again

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDBar)
};
