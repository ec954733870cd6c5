// How long the editor takes to read the preset folders anew, to open its preset
// menu and to step to the next preset, each of which re-reads the folders, with
// 1,000 and with 20,000 user presets. Goal: the menu opens within 100 ms with
// 1,000 user presets. After tools/setup.sh has configured the build folder, run
// from the repository root:
//
//   cmake --build build --target run_benchmarks

#include "editor/BrasswickZRXAudioProcessorEditor.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>

namespace
{
const juce::String presetText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZRXParamsV3_RESET>\n"
                               "  <PARAM id=\"tubeMix\" value=\"10\"/>\n</ZRXParamsV3_RESET>\n");

// The user folder holds exactly count presets, and an editor is open on it.
struct EditorOnPresets
{
    explicit EditorOnPresets (const TemporaryHome& home, int count)
    {
        const auto user = home.presetsFolder().getChildFile ("User");
        user.deleteRecursively();
        user.createDirectory();

        for (int i = 0; i < count; ++i)
            user.getChildFile ("Preset " + juce::String (i) + ".kyv").replaceWithText (presetText);

        editor = std::make_unique<BrasswickZRXAudioProcessorEditor> (processor);
    }

    BrasswickZRXAudioProcessor processor;
    std::unique_ptr<BrasswickZRXAudioProcessorEditor> editor;
};

const TemporaryHome* benchmarkHome = nullptr;

void PresetListRescan (benchmark::State& state)
{
    EditorOnPresets open (*benchmarkHome, (int) state.range (0));

    for (auto _ : state)
        open.editor->refreshPresetList();

    state.counters["presets"] = (double) open.editor->presetList.size();
}

void PresetMenuOpen (benchmark::State& state)
{
    EditorOnPresets open (*benchmarkHome, (int) state.range (0));

    for (auto _ : state)
    {
        open.editor->showPresetMenu();

        state.PauseTiming();
        open.editor->closePresetMenu();
        runMessageLoopFor (0); // the dismissed callout deletes itself
        state.ResumeTiming();
    }
}

void PresetStepNext (benchmark::State& state)
{
    EditorOnPresets open (*benchmarkHome, (int) state.range (0));

    for (auto _ : state)
        open.editor->handleCommandMessage (nextPresetCommand);
}
} // namespace

BENCHMARK (PresetListRescan)->Arg (1000)->Arg (20000)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetMenuOpen)->Arg (1000)->Arg (20000)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetStepNext)->Arg (1000)->Arg (20000)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The preset store writes its folders under HOME.
    const TemporaryHome home;
    benchmarkHome = &home;
    const juce::ScopedJuceInitialiser_GUI framework;

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
