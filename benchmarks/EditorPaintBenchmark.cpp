// The editor's drawing with the software renderer, in its default state: one full
// paint of the window, and what one meter tick costs the host's window, which
// redraws the meter's two LED columns alone (the background under them, then the
// LEDs).

#include "editor/BrasswickZRXAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

namespace
{
struct OpenEditor
{
    // The default state shows dark LEDs; with a signal every LED may glow.
    explicit OpenEditor (bool ledsLit)
    {
        editor.levelMeter.stopTimer();

        if (ledsLit)
        {
            editor.levelMeter.leftBrightness.fill (0.6f);
            editor.levelMeter.rightBrightness.fill (0.4f);
        }
    }

    BrasswickZRXAudioProcessor processor;
    BrasswickZRXAudioProcessorEditor editor { processor };
    juce::Image canvas { juce::Image::ARGB, BrasswickZRXAudioProcessorEditor::editorWidth, BrasswickZRXAudioProcessorEditor::editorHeight, true, juce::SoftwareImageType() };
};

void paintArea (OpenEditor& open, juce::Rectangle<int> area)
{
    juce::Graphics g (open.canvas);
    g.reduceClipRegion (area);
    open.editor.paintEntireComponent (g, true);
}

void EditorFullPaint (benchmark::State& state)
{
    OpenEditor open (false);

    for (auto _ : state)
    {
        paintArea (open, open.editor.getLocalBounds());
        benchmark::DoNotOptimize (open.canvas.getPixelAt (0, 0));
    }
}

void meterTickPaint (benchmark::State& state, bool ledsLit)
{
    OpenEditor open (ledsLit);
    auto& meter = open.editor.levelMeter;
    const auto tickArea = meter.getColumnBounds (0).getUnion (meter.getColumnBounds (1)) + meter.getPosition();

    for (auto _ : state)
    {
        paintArea (open, tickArea);
        benchmark::DoNotOptimize (open.canvas.getPixelAt (tickArea.getX(), tickArea.getY()));
    }
}

void EditorMeterTickPaint (benchmark::State& state)
{
    meterTickPaint (state, false);
}

void EditorMeterTickPaintAllLit (benchmark::State& state)
{
    meterTickPaint (state, true);
}
} // namespace

BENCHMARK (EditorFullPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (EditorMeterTickPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (EditorMeterTickPaintAllLit)->Unit (benchmark::kMicrosecond);
