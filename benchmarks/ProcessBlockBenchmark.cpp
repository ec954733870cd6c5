// processBlock against one stereo pass of a single biquad over the same block: the
// ratio holds on a loaded machine where the absolute times do not.

#include "engine/BrasswickZRXAudioProcessor.h"
#include "engine/ParameterLayout.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>

namespace
{
// The program buffer is (int) sampleRate samples long, one second. loadBlock takes each block from
// its first 48000 - 512 = 47488 starting positions.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr const char* biquadName = "StereoBiquad";
constexpr const char* fullPaintName = "EditorFullPaint";
constexpr const char* meterTickName = "EditorMeterTickPaint";
constexpr const char* litMeterTickName = "EditorMeterTickPaintAllLit";

// rfind from position 0 is a prefix test: true only for names beginning with "Editor". Those paint
// cases are kept out of the biquad table and shown as shares of a full paint instead.
bool isEditorCase (const std::string& name)
{
    return name.rfind ("Editor", 0) == 0;
}

// One second of program: a sine over noise at moderate level.
const juce::AudioBuffer<float>& program()
{
    // The static is built once, on first use, so every case and every repetition reads the same
    // samples; seed 7 fixes the noise.
    static const auto buffer = []
    {
        juce::AudioBuffer<float> samples (2, (int) sampleRate);
        juce::Random random (7);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < samples.getNumSamples(); ++i)
                samples.setSample (channel, i, 0.3f * (float) std::sin (0.03 * i + channel) + 0.1f * (2.0f * random.nextFloat() - 1.0f));

        return samples;
    }();

    return buffer;
}

void loadBlock (juce::AudioBuffer<float>& block, int index)
{
    const auto& source = program();
    // For example, index 92 starts at 47104 and ends at 47616 ≤ 48000; index 93 gives 47616 %
    // 47488 = 128. A start is never above 47487, so a block never runs past the buffer.
    const auto start = (index * blockSize) % (source.getNumSamples() - blockSize);

    for (int channel = 0; channel < 2; ++channel)
        block.copyFrom (channel, 0, source, channel, start, blockSize);
}

// Automation as the host applies it: the parameter store's live values change
// between blocks; processBlock alone is timed.
void setRaw (BrasswickZRXAudioProcessor& processor, const char* id, float plainValue)
{
    // Writes the plain value straight into the store's atomic, so no normalisation happens and no
    // listener is called.
    processor.parameters.getRawParameterValue (id)->store (plainValue);
}

void everyStageOn (BrasswickZRXAudioProcessor& processor)
{
    setRaw (processor, ParameterIds::trafoOn, 1.0f);
    setRaw (processor, ParameterIds::inputGain, 3.0f);
    setRaw (processor, ParameterIds::outputGain, -2.0f);
    setRaw (processor, ParameterIds::toneTilt, 75.0f);
    setRaw (processor, ParameterIds::tubeMix, 60.0f);
    setRaw (processor, ParameterIds::tapeMix, 60.0f);
    setRaw (processor, ParameterIds::outLowCutFreq, 60.0f);
    setRaw (processor, ParameterIds::outHighCutFreq, 14000.0f);
    setRaw (processor, ParameterIds::globalMix, 80.0f);
    setRaw (processor, ParameterIds::clipMode, 1.0f);
    // These two are processor fields, not store parameters, so they are set directly.
    processor.v3Enabled = true;
    processor.v3Amount = 2.0f;
}

void moveKnobs (BrasswickZRXAudioProcessor& processor, int block)
{
    // The phase advances 0.05 rad per block; at 93.75 blocks a second, the input gain's sine
    // repeats in about 126 blocks, or 1.3 s.
    const auto phase = 0.05f * (float) block;
    setRaw (processor, ParameterIds::inputGain, 3.0f * std::sin (phase));
    setRaw (processor, ParameterIds::outputGain, -2.0f + std::sin (1.3f * phase));
    setRaw (processor, ParameterIds::toneTilt, 50.0f + 40.0f * std::sin (0.7f * phase));
    setRaw (processor, ParameterIds::tubeMix, 50.0f + 40.0f * std::sin (0.9f * phase));
    setRaw (processor, ParameterIds::tapeMix, 50.0f + 40.0f * std::sin (1.1f * phase));
    setRaw (processor, ParameterIds::outLowCutFreq, 100.0f + 80.0f * std::sin (phase));
    setRaw (processor, ParameterIds::outHighCutFreq, 10000.0f + 5000.0f * std::sin (phase));
    setRaw (processor, ParameterIds::globalMix, 70.0f + 20.0f * std::sin (phase));
}

void timeProcessBlock (benchmark::State& state,
                       const std::function<void (BrasswickZRXAudioProcessor&)>& configure,
                       const std::function<void (BrasswickZRXAudioProcessor&, int)>& beforeBlock)
{
    // A fresh processor for each case, configured before prepareToPlay, so preparation starts from
    // the configured values.
    BrasswickZRXAudioProcessor processor;

    if (configure)
        configure (processor);

    // Sets what getSampleRate and getBlockSize report before prepareToPlay, as a host does.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int index = 0;

    for (auto _ : state)
    {
        if (beforeBlock)
            beforeBlock (processor, index);

        // Each iteration takes the next 512 frames of the program; the MIDI buffer stays empty.
        loadBlock (block, index++);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    // One item is one stereo frame, so the items-per-second figure counts frames.
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void StereoBiquad (benchmark::State& state)
{
    // A 1 kHz peak with Q 0.707 and a linear gain of 2; both filters use this design but keep
    // their own state.
    const auto design = juce::dsp::IIR::Coefficients<float>::makePeakFilter (sampleRate, 1000.0f, 0.707f, 2.0f);
    std::array<juce::dsp::IIR::Filter<float>, 2> filters { juce::dsp::IIR::Filter<float> (design), juce::dsp::IIR::Filter<float> (design) };
    juce::AudioBuffer<float> block (2, blockSize);
    int index = 0;

    for (auto _ : state)
    {
        loadBlock (block, index++);

        for (int channel = 0; channel < 2; ++channel)
        {
            // An IIR filter processes one channel, so each channel gets its own one-channel block
            // over its samples.
            float* samples[] = { block.getWritePointer (channel) };
            juce::dsp::AudioBlock<float> channelBlock (samples, 1, (size_t) blockSize);
            filters[(size_t) channel].process (juce::dsp::ProcessContextReplacing<float> (channelBlock));
        }

        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void Defaults (benchmark::State& state)
{
    // Empty functions: the if checks in timeProcessBlock skip both hooks.
    timeProcessBlock (state, {}, {});
}

void EveryStageStatic (benchmark::State& state)
{
    timeProcessBlock (state, everyStageOn, {});
}

void EveryStageMovingKnobs (benchmark::State& state)
{
    timeProcessBlock (state, everyStageOn, moveKnobs);
}

void EveryStageToneMoving (benchmark::State& state)
{
    // A new target every block keeps the tone's 90 ms glide, and its redesigns, running.
    timeProcessBlock (state, everyStageOn, [] (BrasswickZRXAudioProcessor& processor, int block)
                      { setRaw (processor, ParameterIds::toneTilt, 50.0f + 45.0f * std::sin (0.2f * (float) block)); });
}

// block / 2 % 2 runs 0, 0, 1, 1, 0, …, so tonePost flips every 1,024 samples.
void ToneOrderCrossfade (benchmark::State& state)
{
    // A fade lasts 719 samples at 48 kHz: a change every other block keeps one running.
    timeProcessBlock (state, everyStageOn, [] (BrasswickZRXAudioProcessor& processor, int block)
                      { setRaw (processor, ParameterIds::tonePost, (float) (block / 2 % 2)); });
}

// The same settings as EveryStageStatic but with tanh27Enabled off, so the two cases compare that
// path.
void EveryStageStandardTanh (benchmark::State& state)
{
    timeProcessBlock (state, [] (BrasswickZRXAudioProcessor& processor)
                      {
                          everyStageOn (processor);
                          processor.tanh27Enabled = false; },
                      {});
}

// The console report, then every processing case in biquad-equivalents per stereo
// frame and each meter tick's paint as a share of a full editor paint.
class BiquadRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            // A median wins whenever one arrives; otherwise the first iteration run for a name is
            // kept, and later repetitions do not replace it.
            const auto isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";

            if (run.run_type == Run::RT_Iteration || isMedian)
            {
                // Keyed by function name alone, so repetitions of one case share one entry.
                const auto name = run.run_name.function_name;

                if (isMedian || times.count (name) == 0)
                    times[name] = run.GetAdjustedCPUTime();

                // order keeps the order in which cases first appear; the map alone would print
                // them sorted by name.
                if (std::find (order.begin(), order.end(), name) == order.end())
                    order.push_back (name);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();

        printBiquadRatios();
        printEditorShares();
    }

private:
    // Prints nothing unless the biquad case ran, since every ratio divides by its time.
    void printBiquadRatios()
    {
        if (times.count (biquadName) == 0)
            return;

        // Every case processes 512 frames per iteration, so the ratio of per-iteration times is
        // per frame: for example, 3000 ns against 600 ns prints 5.00.
        const auto biquad = times[biquadName];
        std::printf ("\n%-28s %s\n", "case", "biquad-equivalents per stereo frame");

        for (const auto& name : order)
            if (! isEditorCase (name))
                std::printf ("%-28s %6.2f\n", name.c_str(), times[name] / biquad);
    }

    void printEditorShares()
    {
        if (times.count (fullPaintName) == 0)
            return;

        // For example, a 12 µs tick against a 400 µs full paint prints 3.0 %.
        for (const auto* name : { meterTickName, litMeterTickName })
            if (times.count (name) != 0)
                std::printf ("%-28s %5.1f %% of a full editor paint (goal: at most 5 %%)\n", name, 100.0 * times[name] / times[fullPaintName]);
    }

    std::map<std::string, double> times;
    std::vector<std::string> order;
};
} // namespace

BENCHMARK (StereoBiquad);
BENCHMARK (Defaults);
BENCHMARK (EveryStageStatic);
BENCHMARK (EveryStageMovingKnobs);
BENCHMARK (EveryStageToneMoving);
BENCHMARK (ToneOrderCrossfade);
BENCHMARK (EveryStageStandardTanh);

int main (int argc, char** argv)
{
    // The processor's parameter store and updater need the framework's message manager.
    juce::ScopedJuceInitialiser_GUI framework;

    // Five repetitions and their median unless the command line says otherwise.
    std::vector<char*> arguments (argv, argv + argc);
    // The strings live until main returns, so the pointers handed to Initialize stay valid.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";

    // Only a bare command line gets the defaults; any argument at all leaves both out.
    if (argc == 1)
    {
        arguments.push_back (repetitions.data());
        arguments.push_back (aggregatesOnly.data());
    }

    // Initialize may strip the flags it reads and lower the count.
    auto count = (int) arguments.size();
    benchmark::Initialize (&count, arguments.data());

    // The reporter prints the normal console report, then the ratio and share tables in Finalize.
    BiquadRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
