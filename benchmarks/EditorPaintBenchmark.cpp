// The editor's drawing with the software renderer, in its default state: one full
// paint of the window, and what one meter tick costs the host's window, which
// redraws the meter's bounds alone (the background under it, then the LEDs).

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
    const auto meterArea = open.editor.levelMeter.getBounds();

    for (auto _ : state)
    {
        paintArea (open, meterArea);
        benchmark::DoNotOptimize (open.canvas.getPixelAt (meterArea.getX(), meterArea.getY()));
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
