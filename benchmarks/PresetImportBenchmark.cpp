// How long a preset store takes to start when an earlier version's preset folder
// holds 1,000 or 5,000 presets, half of them user presets in ten folders and half
// at its top level: the first start, which imports them all, and a later start,
// which finds them imported. Goals: a first start with 5,000 within 1 s, a later
// start within 50 ms. The factory installation, which only the first store of a
// process does, happens before the timing starts, so the figures are the import's.
// After tools/setup.sh has configured the build folder, run from the repository
// root:
//
//   cmake --build build --target run_benchmarks

#include "engine/ParameterLayout.h"
#include "presets/ParameterHost.h"
#include "presets/PresetManager.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>

namespace
{
const TemporaryHome* benchmarkHome = nullptr;

juce::String presetText (int number)
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\">\r\n");

    for (const auto& id : ParameterIds::all)
        text << "  <PARAM id=\"" << id << "\" value=\"" << juce::String (number % 100) << ".0\"/>\r\n";

    return text + "</ZRXParamsV3_RESET>\r\n";
}

// The earlier folder holds exactly count presets; the store's own folder is gone.
struct EarlierPresets
{
    explicit EarlierPresets (int count)
    {
        const auto earlier = benchmarkHome->applicationDataFolder().getChildFile ("KyvDSP/KyvDSP ZRX/Presets");
        earlier.deleteRecursively();

        for (int i = 0; i < count; ++i)
        {
            const auto name = "Preset " + juce::String (i) + ".kyv";
            const auto file = i % 2 == 0 ? earlier.getChildFile ("User/Folder " + juce::String (i % 10)).getChildFile (name)
                                         : earlier.getChildFile (name);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (presetText (i));
        }

        removeStoresFolder();
    }

    ~EarlierPresets() { removeStoresFolder(); }

    void removeStoresFolder() const { benchmarkHome->presetsFolder().deleteRecursively(); }

    std::unique_ptr<PresetManager> startStore()
    {
        return std::make_unique<PresetManager> (host.parameters, "ZRX", benchmarkHome->applicationDataFolder(), juce::File());
    }

    ParameterHost host;
};

void PresetImportFirstStart (benchmark::State& state)
{
    EarlierPresets earlier ((int) state.range (0));

    for (auto _ : state)
    {
        const auto store = earlier.startStore();

        state.PauseTiming();
        earlier.removeStoresFolder();
        state.ResumeTiming();
    }
}

void PresetImportLaterStart (benchmark::State& state)
{
    EarlierPresets earlier ((int) state.range (0));
    earlier.startStore();

    for (auto _ : state)
        earlier.startStore();

    state.counters["imported"] = (double) earlier.startStore()->readImportedLegacyPresets().size();
}
} // namespace

BENCHMARK (PresetImportFirstStart)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetImportLaterStart)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    const TemporaryHome home;
    benchmarkHome = &home;
    const juce::ScopedJuceInitialiser_GUI framework;

    {
        // The first store of the process installs the factory presets.
        ParameterHost host;
        PresetManager installer (host.parameters, "ZRX", home.applicationDataFolder(), juce::File());
    }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
