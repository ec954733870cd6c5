/*
 * Meters the processor's output as two columns of round LEDs, one per channel, drawn from cached
 * images. A timer reads both levels, forces silence once the processor's meter count has stood
 * still for staleTickLimit ticks, follows each level with instant attack and a fixed release, and
 * eases each LED's brightness toward a target from the segment thresholds, repainting only a
 * column that changed. Paint rebuilds the images whenever the layout or the physical pixel scale
 * changes.
 */
#include "LEDBar.h"

#include "engine/BrasswickZRXAudioProcessor.h"

#include <cmath>
#include <functional>

namespace
{
// The cells fill the height up to this many pixels; a shorter meter scales them down.
constexpr float fullLayoutHeight = 165.0f;
constexpr float fullCellSize = 17.0f;
constexpr float fullCellGap = 1.5f;
constexpr float ledInset = 0.08f;
constexpr juce::uint32 unlitLedColour = 0xe64c4c4c;

float finiteOrSilence (float levelDb)
{
    // NaN or infinite readings count as silence, so the follower and thresholds always see a
    // finite number.
    return std::isfinite (levelDb) ? levelDb : LEDBar::silenceDb;
}

// Instant attack, fixed-rate release.
float followLevel (float displayedDb, float readingDb)
{
    // Displayed -20 dB with a reading of -6 jumps to -6; displayed -6 with a reading of -40 drops
    // by releaseDbPerTick each tick until it meets the reading.
    if (readingDb >= displayedDb)
        return readingDb;

    return juce::jmax (displayedDb - LEDBar::releaseDbPerTick, readingDb);
}
} // namespace

LEDBar::LEDBar (BrasswickZRXAudioProcessor& processorToMeter)
    : processor (processorToMeter)
{
    resetMeter();
    startTimer (tickMs);
}

LEDBar::~LEDBar()
{
    stopTimer();
}

void LEDBar::resized()
{
    layoutCells();
    resetMeter();
    repaint();
}

void LEDBar::resetMeter()
{
    leftLevelDb = silenceDb;
    rightLevelDb = silenceDb;
    leftBrightness.fill (0.0f);
    rightBrightness.fill (0.0f);
    lastUpdateCount = processor.getMeterUpdateCount();
    staleTicks = 0;
}

void LEDBar::layoutCells()
{
    // A 1 px margin on each side; the column is 9 cells and 8 gaps, 9 × 17 + 8 × 1.5 = 165 px at
    // full size, which is where the scale reaches 1.
    const auto usable = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    const auto scale = juce::jmin (usable / fullLayoutHeight, 1.0f);
    const auto cell = fullCellSize * scale;
    const auto gap = fullCellGap * scale;
    const auto pitch = cell + gap;

    const auto leftX = (juce::jmax ((float) getWidth() - 2.0f, 0.0f) - (2.0f * cell + gap)) * 0.5f + 1.0f;
    const auto rightX = leftX + cell + gap;
    const auto topY = (usable - (8.0f * gap + 9.0f * cell)) * 0.5f + 1.0f;

    for (int i = 0; i < numLeds; ++i)
    {
        // Index 0 is the bottom LED, so cells are placed upward from the bottom.
        const auto y = topY + (float) (numLeds - 1 - i) * pitch;
        leftCells[(size_t) i] = { leftX, y, cell, cell };
        rightCells[(size_t) i] = { rightX, y, cell, cell };
    }

    layoutValid = true;
    // A sprite scale of zero never matches, so the next paint rebuilds the images for the new
    // cells.
    spriteScale = 0.0f;
}

void LEDBar::timerCallback()
{
    // Needed here too, since getColumnBounds below reads the cells.
    if (! layoutValid)
        layoutCells();

    auto left = processor.getOutputLevelDb (0);
    // A mono output shows the left level in both columns.
    auto right = processor.getTotalNumOutputChannels() > 1 ? processor.getOutputLevelDb (1) : left;
    const auto count = processor.getMeterUpdateCount();

    if (count == lastUpdateCount)
    {
        // Counted up to the limit only: a reading frozen for longer stays silent.
        staleTicks = juce::jmin (staleTicks + 1, staleTickLimit);

        // From then on each tick reads silence, and the release brings the display down.
        if (staleTicks >= staleTickLimit)
            left = right = silenceDb;
    }
    else
    {
        lastUpdateCount = count;
        staleTicks = 0;
    }

    leftLevelDb = followLevel (leftLevelDb, finiteOrSilence (left));
    rightLevelDb = followLevel (rightLevelDb, finiteOrSilence (right));

    const auto leftChanged = updateSegmentBrightness (leftLevelDb, leftBrightness);
    const auto rightChanged = updateSegmentBrightness (rightLevelDb, rightBrightness);

    // Only the LEDs of a column that moved are drawn again, not the meter's
    // whole background.
    if (leftChanged)
        repaint (getColumnBounds (0));

    if (rightChanged)
        repaint (getColumnBounds (1));
}

juce::Rectangle<int> LEDBar::getColumnBounds (int column) const
{
    const auto& cells = column == 0 ? leftCells : rightCells;
    // Front is the bottom cell and back the top one, so their union covers the whole column.
    return cells.front().getUnion (cells.back()).getSmallestIntegerContainer();
}

float LEDBar::targetBrightness (int index, float levelDb) const
{
    // Full at or above its own threshold, dark at or below the one beneath; in between, a
    // smoothstep of the position is cut at rampKnee and rescaled into
    // rampMinBrightness..rampMaxBrightness, so halfway between thresholds, u = 0.5, gives s = 0.5
    // before the cut.
    const auto threshold = segmentThresholdsDb[(size_t) index];

    if (levelDb >= threshold)
        return 1.0f;

    if (index == 0)
        return 0.0f;

    const auto below = segmentThresholdsDb[(size_t) index - 1];

    if (levelDb <= below)
        return 0.0f;

    const auto u = juce::jlimit (0.0f, 1.0f, (levelDb - below) / juce::jmax (threshold - below, 0.001f));
    const auto s = u * u * (3.0f - 2.0f * u);

    if (s < rampKnee)
        return 0.0f;

    const auto glow = rampMinBrightness + (s - rampKnee) / (1.0f - rampKnee) * (rampMaxBrightness - rampMinBrightness);
    return juce::jmax (0.0f, juce::jmin (glow, rampMaxBrightness));
}

bool LEDBar::updateSegmentBrightness (float levelDb, Column& brightness) const
{
    auto changed = false;

    for (int i = 0; i < numLeds; ++i)
    {
        auto& value = brightness[(size_t) i];
        const auto old = value;
        const auto target = targetBrightness (i, levelDb);
        // Each tick covers that fraction of the remaining distance, with separate rates for
        // lighting and dimming.
        auto next = old + (target - old) * (target > old ? riseCoefficient : fallCoefficient);

        // Snapping ends the endless approach, so the brightness settles exactly and repaints stop.
        if (std::abs (next - target) < snapEpsilon)
            next = target;

        value = juce::jlimit (0.0f, 1.0f, next);
        // Changes at or below repaintThreshold do not count; every LED is still updated after one
        // has changed.
        changed = changed || std::abs (value - old) > repaintThreshold;
    }

    return changed;
}

juce::Colour LEDBar::ledColour (int index) const
{
    // Indices 0 to 4 take the low colour, 5 to 7 the mid colour, higher ones the top colour.
    if (index <= 4)
        return lowSegmentColour;

    return index <= 7 ? midSegmentColour : topSegmentColour;
}

void LEDBar::paint (juce::Graphics& g)
{
    if (! layoutValid)
        layoutCells();

    // The images are drawn at physical pixels, so a display with another scale rebuilds them.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! juce::exactlyEqual (scale, spriteScale))
        buildSprites (scale);

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    paintColumn (g, leftSprites, leftBrightness);
    paintColumn (g, rightSprites, rightBrightness);
}

void LEDBar::buildSprites (float scale)
{
    leftSprites = makeColumnSprites (leftCells, scale);
    rightSprites = makeColumnSprites (rightCells, scale);
    spriteScale = scale;
}

juce::Rectangle<float> LEDBar::ledArea (juce::Rectangle<float> cell) const
{
    const auto side = juce::jmax (0.0f, cell.getWidth() - 2.0f * ledInset);
    return { cell.getX() + ledInset, cell.getY() + ledInset, side, side };
}

LEDBar::ColumnSprites LEDBar::makeColumnSprites (const Cells& cells, float scale) const
{
    const auto makeSprite = [scale] (juce::Rectangle<int> pixels, const std::function<void (juce::Graphics&)>& draw)
    {
        // Each image covers the smallest whole-pixel rectangle around its drawing at physical
        // scale, at least 1 × 1, with origin its position in physical pixels; the transform draws
        // logical coordinates into it.
        Sprite sprite { juce::Image (juce::Image::ARGB, juce::jmax (1, pixels.getWidth()), juce::jmax (1, pixels.getHeight()), true, juce::SoftwareImageType()),
                        pixels.getPosition() };
        juce::Graphics g (sprite.image);
        g.addTransform (juce::AffineTransform::scale (scale).translated (-pixels.getPosition().toFloat()));
        draw (g);
        return sprite;
    };

    ColumnSprites sprites;
    juce::Rectangle<float> column;

    for (const auto& cell : cells)
        column = column.isEmpty() ? ledArea (cell) : column.getUnion (ledArea (cell));

    sprites.unlit = makeSprite ((column * scale).getSmallestIntegerContainer(),
                                [&] (juce::Graphics& g)
                                {
                                    g.setColour (juce::Colour (unlitLedColour));

                                    for (const auto& cell : cells)
                                        g.fillEllipse (ledArea (cell));
                                });

    for (int i = 0; i < numLeds; ++i)
    {
        const auto led = ledArea (cells[(size_t) i]);
        sprites.lit[(size_t) i] = makeSprite ((led * scale).getSmallestIntegerContainer(),
                                              [&] (juce::Graphics& g)
                                              {
                                                  // Lit images are opaque; drawSprite's opacity sets
                                                  // how bright each one looks.
                                                  g.setColour (ledColour (i).withAlpha (1.0f));
                                                  g.fillEllipse (led);
                                              });
    }

    return sprites;
}

void LEDBar::drawSprite (juce::Graphics& g, const Sprite& sprite, float opacity) const
{
    g.setOpacity (opacity);
    // Moves the image to its physical origin, then scales back to logical coordinates: at scale 2,
    // an origin of (10, 20) lands at (5, 10).
    g.drawImageTransformed (sprite.image, juce::AffineTransform::translation (sprite.origin.toFloat()).scaled (1.0f / spriteScale));
}

void LEDBar::paintColumn (juce::Graphics& g, const ColumnSprites& sprites, const Column& brightness) const
{
    // Unlit LEDs go down first, and lit images blend over them.
    drawSprite (g, sprites.unlit, 1.0f);

    for (int i = 0; i < numLeds; ++i)
    {
        const auto lit = juce::jlimit (0.0f, 1.0f, brightness[(size_t) i]);

        if (lit > 0.001f)
            drawSprite (g, sprites.lit[(size_t) i], lit);
    }
}
