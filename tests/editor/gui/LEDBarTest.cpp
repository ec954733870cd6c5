#include "editor/support/EditorTestSupport.h"
#include "editor/support/RecordingPeer.h"
#include "editor/support/WidgetTestSupport.h"
#include "editor/widgets/LEDBar.h"
#include "engine/ParameterLayout.h"
#include "engine/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Thresholds and constants of the meter as the design gives them, for expected values.
constexpr float thresholds[9] { -50.0f, -40.0f, -30.0f, -24.0f, -18.0f, -12.0f, -7.0f, -3.0f, -0.5f };
constexpr float rise = 0.45f;
constexpr float fall = 0.15f;
constexpr float releasePerTick = 1.3125f;

// A processor whose output is its input: fully dry, so each block meters exactly
// the level it was fed.
void makeDry (BrasswickZRXAudioProcessor& processor)
{
    setParameter (processor, ParameterIds::globalMix, 0.0f);
    prepareProcessor (processor, 48000.0, 64);
}

// One processed block at the given channel peaks in dB.
void feed (BrasswickZRXAudioProcessor& processor, float leftDb, float rightDb)
{
    const auto channels = processor.getTotalNumOutputChannels();
    juce::AudioBuffer<float> block (channels, 64);
    block.clear();

    for (int channel = 0; channel < channels; ++channel)
    {
        const auto db = channel == 0 ? leftDb : rightDb;
        const auto gain = std::isfinite (db) ? juce::Decibels::decibelsToGain (db, -200.0f) : db;
        juce::FloatVectorOperations::fill (block.getWritePointer (channel), gain, 64);
    }

    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}

class Meter : public ::testing::Test
{
protected:
    Meter()
    {
        makeDry (processor);
        meter.stopTimer(); // the test steps the timer itself
        meter.setBounds (0, 0, 48, 272);
    }

    // One timer tick with a fresh block at the level.
    void tickAt (float leftDb, float rightDb)
    {
        feed (processor, leftDb, rightDb);
        meter.timerCallback();
    }

    void tickAt (float db) { tickAt (db, db); }

    juce::Colour ledPixel (const juce::Image& image, bool left, int led) const
    {
        const auto x = left ? 14 : 33;
        const auto y = juce::roundToInt (53.5f + (float) (8 - led) * 18.5f + 8.5f);
        return image.getPixelAt (x, y);
    }

    BrasswickZRXAudioProcessor processor;
    LEDBar meter { processor };
};

float partialGlow (float level, int led)
{
    const auto u = (level - thresholds[led - 1]) / (thresholds[led] - thresholds[led - 1]);
    const auto s = u * u * (3.0f - 2.0f * u);
    return s < 0.08f ? 0.0f : 0.1f + (s - 0.08f) / 0.92f * 0.82f;
}
} // namespace

TEST_F (Meter, CellsOfAFullSizeAndOfAShortMeter)
{
    // 48 x 272: full 17-pixel cells, columns at 6.25 and 24.75, top cell at 53.5.
    for (int led = 0; led < 9; ++led)
    {
        const auto y = 53.5f + (float) (8 - led) * 18.5f;
        EXPECT_EQ (meter.leftCells[(size_t) led], juce::Rectangle<float> (6.25f, y, 17.0f, 17.0f)) << led;
        EXPECT_EQ (meter.rightCells[(size_t) led], juce::Rectangle<float> (24.75f, y, 17.0f, 17.0f)) << led;
    }

    EXPECT_FLOAT_EQ (meter.leftCells[0].getY(), 201.5f);

    // 100 high: everything scales by 98 / 165 and stays centred.
    meter.setSize (48, 100);
    const auto scale = 98.0f / 165.0f;
    const auto cell = 17.0f * scale, gap = 1.5f * scale;
    EXPECT_NEAR (meter.leftCells[8].getWidth(), cell, 1e-4f);
    EXPECT_NEAR (meter.leftCells[8].getX(), (46.0f - (2.0f * cell + gap)) * 0.5f + 1.0f, 1e-4f);
    EXPECT_NEAR (meter.leftCells[8].getY(), (98.0f - (8.0f * gap + 9.0f * cell)) * 0.5f + 1.0f, 1e-4f);
    EXPECT_NEAR (meter.leftCells[0].getY() - meter.leftCells[1].getY(), cell + gap, 1e-4f);
}

TEST_F (Meter, RisesFortyFivePercentPerTickAndPaintsThatAlpha)
{
    // From silence to 0 dB on the left every LED targets full brightness.
    auto expected = 0.0f;

    for (int tick = 1; tick <= 4; ++tick)
    {
        tickAt (0.0f, -100.0f);
        expected += (1.0f - expected) * rise;

        for (int led = 0; led < 9; ++led)
        {
            EXPECT_NEAR (meter.leftBrightness[(size_t) led], expected, 1e-5f) << "tick " << tick << ", LED " << led;
            EXPECT_FLOAT_EQ (meter.rightBrightness[(size_t) led], 0.0f) << "tick " << tick << ", LED " << led;
        }

        // Painted: the unlit grey, then the LED's colour at the brightness's alpha.
        const auto image = renderComponent (meter);

        for (auto [led, colour] : { std::pair { 0, juce::Colour (0xffffffff) }, { 4, juce::Colour (0xffffffff) }, { 5, juce::Colour (0xfff15a29) }, { 7, juce::Colour (0xfff15a29) }, { 8, juce::Colour (0xffbe1e2d) } })
        {
            const auto lit = juce::Colour (0xe64c4c4c).overlaidWith (colour.withAlpha ((juce::uint8) juce::roundToInt (expected * 255.0f)));
            EXPECT_TRUE (coloursNear (ledPixel (image, true, led), lit, 4))
                << "tick " << tick << ", LED " << led << ": " << ledPixel (image, true, led).toDisplayString (true) << " vs " << lit.toDisplayString (true);
        }

        EXPECT_TRUE (coloursNear (ledPixel (image, false, 0), juce::Colour (0xe64c4c4c), 1)) << "right column stays dark";
    }

    writeRender (renderComponent (meter), "meter_rising_left");
}

TEST_F (Meter, SteadyMinusSixLightsSevenLedsAndGlowsTheEighth)
{
    for (int tick = 0; tick < 60; ++tick)
        tickAt (-6.0f);

    for (int led = 0; led <= 6; ++led)
        EXPECT_FLOAT_EQ (meter.leftBrightness[(size_t) led], 1.0f) << led;

    EXPECT_NEAR (meter.leftBrightness[7], 0.1f + (0.15625f - 0.08f) / 0.92f * 0.82f, 1e-4f);
    EXPECT_NEAR (meter.leftBrightness[7], 0.168f, 1e-3f);
    EXPECT_FLOAT_EQ (meter.leftBrightness[8], 0.0f);

    // Just past a threshold the glow stays off below the knee, then starts at 0.1.
    for (auto level : { -49.9f, -45.0f, -35.0f, -2.0f })
    {
        const auto led = level > -3.0f ? 8 : (level > -40.0f ? 2 : 1);
        EXPECT_NEAR (meter.targetBrightness (led, level), partialGlow (level, led), 1e-5f) << level;
    }

    EXPECT_FLOAT_EQ (meter.targetBrightness (0, -50.5f), 0.0f) << "the bottom LED has no partial glow";
}

TEST_F (Meter, ReleasesAtTheFixedRateAndDimsFifteenPercentPerTick)
{
    for (int tick = 0; tick < 40; ++tick)
        tickAt (0.0f);

    ASSERT_FLOAT_EQ (meter.leftBrightness[7], 1.0f);

    auto brightness = 1.0f;

    for (int tick = 1; tick <= 3; ++tick)
    {
        tickAt (-100.0f);
        EXPECT_FLOAT_EQ (meter.leftLevelDb, -releasePerTick * (float) tick);

        // LED 7 (-3 dB) glows partly once the level has fallen below its threshold.
        const auto target = meter.leftLevelDb >= -3.0f ? 1.0f : partialGlow (meter.leftLevelDb, 7);
        brightness += (target - brightness) * (target > brightness ? rise : fall);
        EXPECT_NEAR (meter.leftBrightness[7], brightness, 1e-5f) << tick;
    }
}

TEST_F (Meter, AReadingFrozenForSixTicksOrMoreCountsAsSilence)
{
    tickAt (-6.0f);

    // Five ticks without a new block: the frozen reading still holds the level.
    for (int tick = 1; tick <= 5; ++tick)
    {
        meter.timerCallback();
        EXPECT_FLOAT_EQ (meter.leftLevelDb, -6.0f) << tick;
    }

    // From the sixth tick on, for as long as no block comes, the meter falls.
    for (int tick = 6; tick <= 12; ++tick)
    {
        meter.timerCallback();
        EXPECT_FLOAT_EQ (meter.leftLevelDb, -6.0f - releasePerTick * (float) (tick - 5)) << tick;
        EXPECT_FLOAT_EQ (meter.rightLevelDb, meter.leftLevelDb) << tick;
    }

    // A new block brings the reading back at once.
    tickAt (-6.0f);
    EXPECT_FLOAT_EQ (meter.leftLevelDb, -6.0f);
}

TEST_F (Meter, InfiniteReadingsShowAsSilence)
{
    tickAt (std::numeric_limits<float>::infinity(), -12.0f);
    EXPECT_FLOAT_EQ (meter.leftLevelDb, -100.0f);
    EXPECT_FLOAT_EQ (meter.rightLevelDb, -12.0f);

    for (auto brightness : meter.leftBrightness)
        EXPECT_FLOAT_EQ (brightness, 0.0f);
}

TEST (MeterChannels, OneOutputChannelShowsTheSameLevelInBothColumns)
{
    BrasswickZRXAudioProcessor processor;
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    makeDry (processor);

    LEDBar meter (processor);
    meter.stopTimer();
    meter.setBounds (0, 0, 48, 272);

    feed (processor, -20.0f, -20.0f);
    meter.timerCallback();
    EXPECT_NEAR (meter.leftLevelDb, -20.0f, 1e-4f);
    EXPECT_EQ (meter.rightLevelDb, meter.leftLevelDb);
    EXPECT_EQ (meter.rightBrightness, meter.leftBrightness);
}

TEST (MeterInEditor, ATickRepaintsTheMeterAloneAndAQuietTickNothing)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto& meter = editor.levelMeter;
    makeDry (fixture.processor);
    meter.stopTimer();

    RepaintRecorder window (editor);
    window.clear();

    const auto settleAtMinusSix = [&]
    {
        for (int tick = 0; tick < 60; ++tick)
        {
            feed (fixture.processor, -6.0f, -6.0f);
            meter.timerCallback();
        }
    };

    feed (fixture.processor, -6.0f, -6.0f);
    meter.timerCallback();

    // The meter sits at (648, 72, 48, 272): its 17-pixel cells with 1.5-pixel gaps
    // span x 6.25 to 41.75 and y 53.5 to 218.5 inside it.
    EXPECT_EQ (window.repainted.getBounds(), juce::Rectangle<int> (648 + 6, 72 + 53, 36, 166));

    // One column alone repaints only itself.
    settleAtMinusSix();

    window.clear();
    feed (fixture.processor, -6.0f, -30.0f);
    meter.timerCallback();
    meter.timerCallback();
    EXPECT_EQ (window.repainted.getBounds(), juce::Rectangle<int> (648 + 24, 72 + 53, 18, 166));

    // Once the LEDs have settled, a tick moves nothing and repaints nothing.
    settleAtMinusSix();

    window.clear();
    feed (fixture.processor, -6.0f, -6.0f);
    meter.timerCallback();
    EXPECT_TRUE (window.repainted.isEmpty());
}
