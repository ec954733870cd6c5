// How long the editor takes to open (it reads no preset folder), to open its preset
// menu and to step to the next preset (each of which reads the preset folders for
// changes), to open the first menu of a process, and to read the folders anew,
// with 1,000 and 20,000 user presets, all in "User" (flat) or spread over folders
// six deep (nested). Goals with 20,000, flat and nested: the menu opens within
// 100 ms, a step takes at most 50 ms, and the editor opens within 100 ms. After
// tools/setup.sh has configured the build folder, run from the repository root:
//
//   cmake --build build --target run_benchmarks
//
// The library is in place well before it is timed, as a user's is: its folders'
// modification times lie an hour back. The "AfterAChange" cases time the first
// menu and step after another program has added a preset, which reads the changed
// folder again and builds the list anew.

#include "editor/BrasswickZRXAudioProcessorEditor.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <map>

namespace
{
const juce::String presetText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZRXParamsV3_RESET>\n"
                               "  <PARAM id=\"tubeMix\" value=\"10\"/>\n</ZRXParamsV3_RESET>\n");

constexpr int presetsPerNestedFolder = 50;
constexpr int nestingDepth = 6;

const TemporaryHome* benchmarkHome = nullptr;

// Below "User" for a nested library: six folders, each level fanning out in three.
juce::String nestedFolderFor (int preset)
{
    auto folder = preset / presetsPerNestedFolder;
    juce::String path;

    for (int level = 0; level < nestingDepth; ++level, folder /= 3)
        path << "Level " << level << " Part " << (folder % 3) << "/";

    return path;
}

// The libraries are written once each and moved in as the user folder when used.
juce::File libraryFolder (int count, bool nested)
{
    static std::map<std::pair<int, bool>, juce::File> made;
    auto& library = made[{ count, nested }];

    if (library == juce::File())
    {
        library = benchmarkHome->folder().getChildFile ("Library " + juce::String (count) + (nested ? " nested" : " flat"));

        for (int i = 0; i < count; ++i)
        {
            const auto file = library.getChildFile ((nested ? nestedFolderFor (i) : juce::String()) + "Preset " + juce::String (i) + ".kyv");
            file.getParentDirectory().createDirectory();
            file.create();
            file.appendText (presetText);
        }
    }

    return library;
}

// The user folder holds exactly the library's presets for as long as it lives.
struct LibraryInPlace
{
    LibraryInPlace (int count, bool nested)
        : library (libraryFolder (count, nested))
        , user (benchmarkHome->presetsFolder().getChildFile ("User"))
    {
        user.deleteRecursively();
        library.moveFileTo (user);
        ageFolders (user.getParentDirectory());
    }

    ~LibraryInPlace() { user.moveFileTo (library); }

    juce::File library, user;
};

// A processor and an open editor on a library.
struct EditorOnPresets
{
    EditorOnPresets (benchmark::State& state)
        : library ((int) state.range (0), state.range (1) != 0)
    {
        editor = std::make_unique<BrasswickZRXAudioProcessorEditor> (processor);
        editor->refreshPresetList();
        state.counters["presets"] = (double) editor->presetList.size();
    }

    LibraryInPlace library;
    BrasswickZRXAudioProcessor processor;
    std::unique_ptr<BrasswickZRXAudioProcessorEditor> editor;
};

void closeMenu (BrasswickZRXAudioProcessorEditor& editor)
{
    editor.closePresetMenu();
    runMessageLoopFor (0); // the dismissed callout deletes itself
}

// Presets another program adds to the deepest folder of the library, removed
// again when the benchmark is done.
struct PresetsAddedElsewhere
{
    explicit PresetsAddedElsewhere (const LibraryInPlace& library)
        : folder (library.user.getChildFile (nestedFolderFor (0)).isDirectory() ? library.user.getChildFile (nestedFolderFor (0)) : library.user)
    {
    }

    ~PresetsAddedElsewhere()
    {
        for (const auto& file : added)
            file.deleteFile();
    }

    void addOne()
    {
        added.add (folder.getChildFile ("Added " + juce::String (added.size()) + ".kyv"));
        added.getReference (added.size() - 1).replaceWithText (presetText);
    }

    juce::File folder;
    juce::Array<juce::File> added;
};

void EditorOpen (benchmark::State& state)
{
    EditorOnPresets open (state);

    for (auto _ : state)
    {
        state.PauseTiming();
        open.editor.reset();
        state.ResumeTiming();

        open.editor = std::make_unique<BrasswickZRXAudioProcessorEditor> (open.processor);
    }
}

void PresetMenuOpen (benchmark::State& state)
{
    EditorOnPresets open (state);

    for (auto _ : state)
    {
        open.editor->showPresetMenu();

        state.PauseTiming();
        closeMenu (*open.editor);
        state.ResumeTiming();
    }
}

void PresetStepNext (benchmark::State& state)
{
    EditorOnPresets open (state);

    for (auto _ : state)
        open.editor->handleCommandMessage (nextPresetCommand);
}

void PresetMenuOpenAfterAChange (benchmark::State& state)
{
    EditorOnPresets open (state);
    PresetsAddedElsewhere elsewhere (open.library);

    for (auto _ : state)
    {
        state.PauseTiming();
        elsewhere.addOne();
        state.ResumeTiming();

        open.editor->showPresetMenu();

        state.PauseTiming();
        closeMenu (*open.editor);
        state.ResumeTiming();
    }
}

void PresetStepNextAfterAChange (benchmark::State& state)
{
    EditorOnPresets open (state);
    PresetsAddedElsewhere elsewhere (open.library);

    for (auto _ : state)
    {
        state.PauseTiming();
        elsewhere.addOne();
        state.ResumeTiming();

        open.editor->handleCommandMessage (nextPresetCommand);
    }
}

// The first menu of a process: the list is read from the folders by a new reader,
// which keeps nothing from before, and its rows are built for the first time.
void PresetMenuFirstOpen (benchmark::State& state)
{
    EditorOnPresets open (state);

    for (auto _ : state)
    {
        state.PauseTiming();
        open.editor.reset();
        PresetListReader::shared() = PresetListReader();
        open.editor = std::make_unique<BrasswickZRXAudioProcessorEditor> (open.processor);
        state.ResumeTiming();

        open.editor->showPresetMenu();

        state.PauseTiming();
        closeMenu (*open.editor);
        state.ResumeTiming();
    }
}

// The list read from the folders by a new reader, which keeps nothing from before:
// what the first menu or step of a process does.
void PresetListReadAnew (benchmark::State& state)
{
    EditorOnPresets open (state);

    for (auto _ : state)
    {
        PresetListReader reader;
        reader.refresh (*open.editor->presetManager);
    }
}

void libraries (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames ({ "presets", "nested" });

    for (const auto count : { 1000, 20000 })
        for (const auto nested : { 0, 1 })
            benchmark->Args ({ count, nested });

    benchmark->Unit (benchmark::kMillisecond);
}
} // namespace

BENCHMARK (EditorOpen)->Apply (libraries);
BENCHMARK (PresetMenuOpen)->Apply (libraries);
BENCHMARK (PresetStepNext)->Apply (libraries);
BENCHMARK (PresetMenuOpenAfterAChange)->Apply (libraries);
BENCHMARK (PresetStepNextAfterAChange)->Apply (libraries);
BENCHMARK (PresetMenuFirstOpen)->Apply (libraries);
BENCHMARK (PresetListReadAnew)->Apply (libraries);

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
