#include "HostedPlugin.h"
#include "support/AddressSpaceLimit.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;

void fillWithSines (juce::AudioBuffer<float>& buffer, int startSample)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, 0.25f * std::sin (0.05f * (float) (startSample + i) * (float) (channel + 1)));
}

// A sine at -12 dBFS, 1 kHz unless given, on both channels or on the left one alone.
juce::AudioBuffer<float> toneAtMinus12 (int numSamples, bool leftOnly = false, double rate = sampleRate, double frequency = 1000.0)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    const auto amplitude = juce::Decibels::decibelsToGain (-12.0f);

    for (int channel = 0; channel < (leftOnly ? 1 : 2); ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));

    return buffer;
}

void prepare (juce::AudioPluginInstance& instance, int blockSize)
{
    instance.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);
}

// Runs the signal through the plug-in in consecutive blocks of blockSize samples, as
// a host does. beforeBlock, when given, runs ahead of each block with its index and
// says whether the host bypasses that block.
void processInBlocks (juce::AudioPluginInstance& instance,
                      juce::AudioBuffer<float>& signal,
                      int blockSize,
                      const std::function<bool (int)>& beforeBlock = {})
{
    juce::MidiBuffer midi;

    for (int start = 0, block = 0; start < signal.getNumSamples(); start += blockSize, ++block)
    {
        juce::AudioBuffer<float> piece (signal.getArrayOfWritePointers(), 2, start, std::min (blockSize, signal.getNumSamples() - start));

        if (beforeBlock && beforeBlock (block))
            instance.processBlockBypassed (piece, midi);
        else
            instance.processBlock (piece, midi);
    }
}

// The plug-in's VST3 interfaces, called straight, as a host calls them: the
// framework's host class makes only calls that it considers sound.
struct RawPlugin
{
    explicit RawPlugin (juce::AudioPluginInstance& instance)
        : component (static_cast<Steinberg::Vst::IComponent*> (instance.getPlatformSpecificData()))
    {
        if (component != nullptr)
            component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &processor);
    }

    ~RawPlugin()
    {
        if (processor != nullptr)
            processor->release();
    }

    Steinberg::tresult setUp (double sampleRate, int maxSamplesPerBlock)
    {
        Steinberg::Vst::ProcessSetup setup;
        setup.processMode = Steinberg::Vst::kRealtime;
        setup.symbolicSampleSize = Steinberg::Vst::kSample32;
        setup.sampleRate = sampleRate;
        setup.maxSamplesPerBlock = maxSamplesPerBlock;
        return processor->setupProcessing (setup);
    }

    // With its buses on, the wrapper copies the whole block in and out.
    void activateBuses()
    {
        component->activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kInput, 0, true);
        component->activateBus (Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, 0, true);
    }

    // Buses on, active and processing, as a host starts playback; the answer is
    // setActive's.
    Steinberg::tresult start()
    {
        activateBuses();
        const auto activated = component->setActive (true);
        processor->setProcessing (true);
        return activated;
    }

    void stop()
    {
        processor->setProcessing (false);
        component->setActive (false);
    }

    // Process calls in place, in consecutive blocks of blockSize samples.
    void processInBlocks (juce::AudioBuffer<float>& signal, int blockSize)
    {
        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, start, std::min (blockSize, signal.getNumSamples() - start));
            process (block);
        }
    }

    // One process call, in place.
    void process (juce::AudioBuffer<float>& buffer)
    {
        Steinberg::Vst::AudioBusBuffers bus;
        bus.numChannels = 2;
        bus.channelBuffers32 = const_cast<float**> (buffer.getArrayOfWritePointers());

        Steinberg::Vst::ProcessData data;
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = buffer.getNumSamples();
        data.numInputs = data.numOutputs = 1;
        data.inputs = data.outputs = &bus;
        processor->process (data);
    }

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
};

// One process call into a plug-in that was never set up: the framework's host
// class refuses to process before preparing.
void processWithoutSetUp (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer)
{
    RawPlugin plugin (instance);
    ASSERT_NE (plugin.processor, nullptr);
    plugin.activateBuses();
    plugin.process (buffer);
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

    return largest;
}

// A set-up a host asks for, and the answer the plug-in must give it.
struct SetUpAnswered
{
    double sampleRate;
    int maxSamplesPerBlock;
    Steinberg::tresult answer;
};

// A tone on the left through a fresh instance, after the set-ups given, in blocks
// of 512 samples.
juce::AudioBuffer<float> renderToneAfter (std::initializer_list<SetUpAnswered> setUps)
{
    HostedPlugin hosted;
    RawPlugin plugin (*hosted.instance);
    auto signal = toneAtMinus12 (8 * 512, true);

    for (const auto& setUp : setUps)
        EXPECT_EQ (plugin.setUp (setUp.sampleRate, setUp.maxSamplesPerBlock), setUp.answer);

    EXPECT_EQ (plugin.start(), Steinberg::kResultOk);
    plugin.processInBlocks (signal, 512);
    plugin.stop();
    return signal;
}

// A component state with the mix at 50 % and the tone after the stages. Loaded
// while playing, it has the plug-in blend its dry input in and cross-fade to the
// other tone order, through the two working buffers that only those use.
juce::MemoryBlock stateWithHalfMixAndToneAfter()
{
    HostedPlugin saved;
    saved.parameterWithId ("globalMix")->setValueNotifyingHost (0.5f);
    saved.parameterWithId ("tonePost")->setValueNotifyingHost (1.0f);
    prepare (*saved.instance, 512);

    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    juce::MidiBuffer midi;
    saved.instance->processBlock (block, midi);

    juce::MemoryBlock component;
    component.fromBase64Encoding (componentState (saved));
    return component;
}

// A tone on the left alone, played in 512-sample blocks, with the state above loaded
// halfway through.
juce::AudioBuffer<float> playWithALoadHalfway (RawPlugin& plugin, const juce::MemoryBlock& state)
{
    auto signal = toneAtMinus12 (8 * 512, true);
    juce::AudioBuffer<float> firstHalf (signal.getArrayOfWritePointers(), 2, 0, 4 * 512);
    juce::AudioBuffer<float> secondHalf (signal.getArrayOfWritePointers(), 2, 4 * 512, 4 * 512);

    plugin.processInBlocks (firstHalf, 512);
    Steinberg::MemoryStream stream (const_cast<void*> (state.getData()), (Steinberg::TSize) state.getSize());
    plugin.component->setState (&stream);
    plugin.processInBlocks (secondHalf, 512);
    return signal;
}

// The same through a plug-in set up for 512 samples and nothing else.
juce::AudioBuffer<float> playAfterASoundSetUp (const juce::MemoryBlock& state)
{
    HostedPlugin hosted;
    RawPlugin plugin (*hosted.instance);
    plugin.setUp (sampleRate, 512);
    plugin.start();
    return playWithALoadHalfway (plugin, state);
}

// AddressSanitizer's allocator ends the process on an allocation that the address
// space limit refuses, where the plain allocator returns the failure.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool allocationFailuresEndTheProcess = true;
#elif defined(__has_feature)
constexpr bool allocationFailuresEndTheProcess = __has_feature (address_sanitizer);
#else
constexpr bool allocationFailuresEndTheProcess = false;
#endif

// The checks that run under an address space limit run in a process of their own
// and report there: they end it with each problem on a line of its error output and
// a status of 1, or with a status of 0.
[[noreturn]] void exitReporting (const juce::StringArray& problems)
{
    for (const auto& problem : problems)
        std::fprintf (stderr, "%s\n", problem.toRawUTF8());

    std::_Exit (problems.isEmpty() ? 0 : 1);
}

// A set-up of 2^31-1 samples asks the wrapper's buffers for 48 GB, far past the
// limit: it is refused, and the set-up before it plays on, in the same memory.
juce::StringArray problemsWithASetUpPastTheMemory()
{
    juce::StringArray problems;
    const auto state = stateWithHalfMixAndToneAfter();
    const auto expected = playAfterASoundSetUp (state);

    HostedPlugin hosted;
    RawPlugin plugin (*hosted.instance);

    if (plugin.setUp (sampleRate, 512) != Steinberg::kResultOk)
        problems.add ("the sound set-up was refused");

    const AddressSpaceLimit limit (256 << 20);

    if (! limit.isSet())
        problems.add ("the address space could not be limited");

    if (plugin.setUp (sampleRate, std::numeric_limits<int>::max()) != Steinberg::kResultFalse)
        problems.add ("the set-up of 2^31-1 samples was not refused");

    if (plugin.start() != Steinberg::kResultOk)
        problems.add ("the activation after it was refused");

    const auto output = playWithALoadHalfway (plugin, state);

    if (const auto difference = largestDifference (output, expected); difference > 1.0e-6f)
        problems.add ("the output differs from the sound set-up's by " + juce::String (difference));

    return problems;
}

// A set-up of 2^24 samples fits the wrapper's buffers (400 MB of address space);
// the plug-in's own take 540 MB more, in five buffers (134, 134, 67, 134 and 67 MB),
// and the limit then set stops the activation at one of the first, second or fourth.
// The activation is refused, the input passes unchanged until a set-up succeeds,
// and the plug-in then sounds as one that was only ever set up for 512 samples.
// So does an instance that played at 44.1 kHz before: had it kept its earlier
// maximum, it would go on processing half prepared for the new set-up, changing
// the input by 0.07.
juce::StringArray problemsWithAnActivationPastTheMemory (std::size_t headroomBytes, bool playedBefore)
{
    juce::StringArray problems;
    const auto state = stateWithHalfMixAndToneAfter();
    const auto expected = playAfterASoundSetUp (state);

    HostedPlugin hosted;
    RawPlugin plugin (*hosted.instance);

    if (playedBefore)
    {
        if (plugin.setUp (44100.0, 512) != Steinberg::kResultOk || plugin.start() != Steinberg::kResultOk)
            problems.add ("the set-up it played with was refused");

        auto played = toneAtMinus12 (8 * 512, true, 44100.0);
        plugin.processInBlocks (played, 512);
        plugin.stop();
    }

    if (plugin.setUp (sampleRate, 1 << 24) != Steinberg::kResultOk)
        problems.add ("the set-up of 2^24 samples was refused");

    {
        const AddressSpaceLimit limit (headroomBytes);

        if (! limit.isSet())
            problems.add ("the address space could not be limited");

        if (plugin.start() != Steinberg::kResultFalse)
            problems.add ("the activation for 2^24 samples was not refused");

        auto output = toneAtMinus12 (8 * 512, true);
        plugin.processInBlocks (output, 512);

        if (const auto difference = largestDifference (output, toneAtMinus12 (8 * 512, true)); difference != 0.0f)
            problems.add ("the input changed by " + juce::String (difference) + " after the refused activation");
    }

    plugin.stop();

    if (plugin.setUp (sampleRate, 512) != Steinberg::kResultOk || plugin.start() != Steinberg::kResultOk)
        problems.add ("the sound set-up after it was refused");

    const auto output = playWithALoadHalfway (plugin, state);

    if (const auto difference = largestDifference (output, expected); difference > 1.0e-6f)
        problems.add ("after the sound set-up, the output differs from its own by " + juce::String (difference));

    return problems;
}
} // namespace

TEST (HostedZRXAudio, ProcessesStereoBlocksToFiniteOutput)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);

    auto& instance = *plugin.instance;
    prepare (instance, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    auto sawSignal = false;

    for (int block = 0; block < 20; ++block)
    {
        fillWithSines (buffer, block * 512);
        instance.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
            {
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
                sawSignal = sawSignal || std::abs (buffer.getSample (channel, i)) > 0.01f;
            }
    }

    EXPECT_TRUE (sawSignal);
    instance.releaseResources();
}

// Some hosts send more samples than they prepared for (offline renders do). The
// plug-in processes such blocks in pieces that fit its buffers and sounds as an
// instance prepared for them does. With sound on the left alone, a write past the
// wrapper's buffer for the left channel lands in the right one.
TEST (HostedZRXAudio, BlocksLongerThanPreparedSoundAsIfPreparedForThem)
{
    for (const auto blockSize : { 513, 600, 2048 })
    {
        SCOPED_TRACE ("blocks of " + juce::String (blockSize) + " after preparing 512");
        HostedPlugin overrun, reference;
        ASSERT_NE (overrun.instance, nullptr);
        ASSERT_NE (reference.instance, nullptr);
        prepare (*overrun.instance, 512);
        prepare (*reference.instance, blockSize);

        auto output = toneAtMinus12 (8 * blockSize, true);
        auto expected = output;
        processInBlocks (*overrun.instance, output, blockSize);
        processInBlocks (*reference.instance, expected, blockSize);

        EXPECT_LE (largestDifference (output, expected), 1.0e-6f);
        // The crosstalk alone reaches the right channel (measured: 0.0003).
        EXPECT_LT (output.getMagnitude (1, 0, output.getNumSamples()), 0.001f);
    }
}

// The smallest maxima are taken: the wrapper hands the plug-in every block in
// pieces of one or two samples, and it sounds as with a maximum of 512.
TEST (HostedZRXAudio, TheSmallestMaximaAreTakenAndSoundAsTheUsualOne)
{
    const auto expected = renderToneAfter ({ { sampleRate, 512, Steinberg::kResultOk } });

    for (const auto maximum : { 1, 2 })
    {
        SCOPED_TRACE ("a maximum of " + juce::String (maximum));
        EXPECT_LE (largestDifference (renderToneAfter ({ { sampleRate, maximum, Steinberg::kResultOk } }), expected), 1.0e-6f);
    }
}

// A set-up the plug-in cannot run with is refused, and the plug-in sounds as
// without it, after a sound set-up or none: a maximum block size below one sample
// (before, a tone on the left came out as silence), and a sample rate outside 1 kHz
// to 1,536 kHz or not a number (before, 0, a negative rate and 1e-300 were taken
// and gave silence, and NaN, infinity and 1e300 an int conversion out of range).
TEST (HostedZRXAudio, ImpossibleSetUpsAreRefused)
{
    const std::pair<double, int> refused[] = {
        { sampleRate, 0 },
        { sampleRate, -1 },
        { sampleRate, std::numeric_limits<int>::min() },
        { 0.0, 512 },
        { -sampleRate, 512 },
        { std::numeric_limits<double>::quiet_NaN(), 512 },
        { std::numeric_limits<double>::infinity(), 512 },
        { 1.0e-300, 512 },
        { 999.0, 512 },
        { 1537000.0, 512 },
        { 1.0e300, 512 },
    };

    const SetUpAnswered sound { sampleRate, 512, Steinberg::kResultOk };

    for (const auto soundSetUpFirst : { true, false })
    {
        const auto expected = soundSetUpFirst ? renderToneAfter ({ sound }) : renderToneAfter ({});

        for (const auto& [rate, maxSamples] : refused)
        {
            SCOPED_TRACE (juce::String (soundSetUpFirst ? "after a sound set-up, " : "as the first set-up, ") + juce::String (rate) + " Hz, " + juce::String (maxSamples) + " samples");
            const SetUpAnswered impossible { rate, maxSamples, Steinberg::kResultFalse };
            const auto output = soundSetUpFirst ? renderToneAfter ({ sound, impossible }) : renderToneAfter ({ impossible });
            EXPECT_LE (largestDifference (output, expected), 1.0e-6f);
            // The crosstalk alone reaches the right channel (measured: 0.0003).
            EXPECT_LT (output.getMagnitude (1, 0, output.getNumSamples()), 0.001f);
        }
    }
}

// The lowest and highest rates taken sound as 48 kHz does: a 100 Hz tone comes out
// at the same level (measured at 1 kHz, 48 kHz and 1,536 kHz: 0.265 rms).
TEST (HostedZRXAudio, TheLowestAndHighestRatesTakenSoundAsAt48kHz)
{
    const auto outputRms = [] (double rate)
    {
        HostedPlugin hosted;
        RawPlugin plugin (*hosted.instance);
        EXPECT_EQ (plugin.setUp (rate, 512), Steinberg::kResultOk);
        EXPECT_EQ (plugin.start(), Steinberg::kResultOk);

        // Half a second, of which the last half is measured, once the ramps are done.
        auto signal = toneAtMinus12 ((int) rate / 2, false, rate, 100.0);
        plugin.processInBlocks (signal, 512);
        plugin.stop();
        const auto half = signal.getNumSamples() / 2;
        return signal.getRMSLevel (0, half, half);
    };

    const auto at48kHz = outputRms (sampleRate);
    ASSERT_GT (at48kHz, 0.1f);

    for (const auto rate : { 1000.0, 1536000.0 })
        EXPECT_NEAR (juce::Decibels::gainToDecibels (outputRms (rate) / at48kHz), 0.0f, 0.1f) << rate << " Hz";
}

// The rates that hosts' validators try, each set up, activated and processed in
// turn by one instance, as they do it: each is taken and gives finite output
// that carries the tone. Before, 1,234.5678 Hz was refused.
TEST (HostedZRXAudio, TheValidatorsRatesAreEachSetUpAndProcessed)
{
    HostedPlugin hosted;
    ASSERT_NE (hosted.instance, nullptr);
    RawPlugin plugin (*hosted.instance);

    for (const auto rate : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0, 1234.5678, 12345.678, 123456.78, 1234567.8 })
    {
        SCOPED_TRACE (juce::String (rate, 4) + " Hz");
        ASSERT_EQ (plugin.setUp (rate, 1024), Steinberg::kResultOk);
        ASSERT_EQ (plugin.start(), Steinberg::kResultOk);

        // At least a tenth of a second of a 100 Hz tone, in blocks of 1,024.
        auto signal = toneAtMinus12 (std::max (4 * 1024, (int) rate / 10), false, rate, 100.0);
        plugin.processInBlocks (signal, 1024);
        plugin.stop();

        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_TRUE (TestSignals::allFinite (signal.getReadPointer (channel), signal.getNumSamples())) << channel;
            EXPECT_GT (signal.getMagnitude (channel, 0, signal.getNumSamples()), 0.1f) << channel;
        }
    }
}

// No exception crosses the plug-in's interface (before, std::bad_alloc did, and the
// first block after it crashed). Each runs under an address space limit, in a
// process of its own.
TEST (HostedZRXAudio, SetUpsAndActivationsPastTheMemoryAreRefused)
{
    if (allocationFailuresEndTheProcess)
        GTEST_SKIP() << "AddressSanitizer ends the process on a refused allocation";

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitReporting (problemsWithASetUpPastTheMemory()), ::testing::ExitedWithCode (0), "");

    // Between the buffers the limit stops at, 65 MB or more on either side.
    for (const auto playedBefore : { false, true })
        for (const std::size_t headroomMegabytes : { 64, 200, 400 })
        {
            SCOPED_TRACE (juce::String (playedBefore ? "after playing, " : "") + "an activation with " + juce::String (headroomMegabytes) + " MB to spare");
            EXPECT_EXIT (exitReporting (problemsWithAnActivationPastTheMemory (headroomMegabytes << 20, playedBefore)), ::testing::ExitedWithCode (0), "");
        }
}

TEST (HostedZRXAudio, ALongBlockBeforeAnySetUpPassesUnchanged)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr);

    auto buffer = toneAtMinus12 (4096);
    const auto input = buffer;
    processWithoutSetUp (*plugin.instance, buffer);

    // Never prepared, the plug-in leaves every sample as it came.
    EXPECT_EQ (largestDifference (buffer, input), 0.0f);
}

// The host's bypass fades out and back in as the plug-in's own Bypass does, and
// once faded it passes the input bit for bit. Before, it was a hard switch: with
// TUBE at 100 a step of 0.120 against the own Bypass's 0.023.
TEST (HostedZRXAudio, TheHostBypassFadesLikeThePluginsOwn)
{
    struct Case
    {
        const char* name;
        float tube;
        int blockSize;
        int blocksPerToggle;
    };

    const Case cases[] = {
        { "defaults, 512-sample blocks", 0.0f, 512, 4 },
        { "tube 100, 512-sample blocks", 100.0f, 512, 4 },
        { "tube 100, toggled every 32-sample block", 100.0f, 32, 1 },
    };

    constexpr int toggles = 10;
    constexpr int leadIn = 24000; // for the tube's ramp from the default to settle

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto leadInBlocks = leadIn / c.blockSize;
        const auto bypassedAt = [&] (int block)
        { return block >= leadInBlocks && (block - leadInBlocks) / c.blocksPerToggle % 2 == 0; };

        const auto render = [&] (bool hostBypass)
        {
            HostedPlugin plugin;
            prepare (*plugin.instance, c.blockSize);
            plugin.parameterWithId ("tubeMix")->setValueNotifyingHost (c.tube / 100.0f);
            auto* ownBypass = plugin.parameterWithId ("bypassOn");

            auto signal = toneAtMinus12 (leadIn + (toggles + 1) * c.blocksPerToggle * c.blockSize);
            processInBlocks (*plugin.instance, signal, c.blockSize, [&] (int block)
                             {
                                 if (! hostBypass)
                                     ownBypass->setValueNotifyingHost (bypassedAt (block) ? 1.0f : 0.0f);

                                 return hostBypass && bypassedAt (block); });
            return signal;
        };

        const auto host = render (true);
        const auto own = render (false);
        const auto input = toneAtMinus12 (host.getNumSamples());

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto toggling = host.getNumSamples() - leadIn;
            const auto ownRoughness = TestSignals::roughness (own.getReadPointer (channel, leadIn), toggling);
            EXPECT_LE (TestSignals::roughness (host.getReadPointer (channel, leadIn), toggling), 1.01f * ownRoughness) << channel;
        }

        // The last block of each bypassed stretch, 1536 samples into the 20 ms fade.
        if (c.blocksPerToggle > 1)
            for (int block = leadInBlocks; block < host.getNumSamples() / c.blockSize; ++block)
                if (bypassedAt (block) && ! bypassedAt (block + 1))
                    for (int channel = 0; channel < 2; ++channel)
                        for (int i = block * c.blockSize; i < (block + 1) * c.blockSize; ++i)
                            ASSERT_EQ (host.getSample (channel, i), input.getSample (channel, i)) << "block " << block << ", channel " << channel;
    }
}

// The host's bypass is on when the host starts the plug-in: sent with the first
// block, restored with the project, or on at a new activation or a restart of
// processing after playing. Nothing of the chain is heard: the output is the
// input bit for bit. Before, each start faded from the processed sound over
// 20 ms, by as much as 0.40 with TUBE 100, Input +24 and Tone 100.
TEST (HostedZRXAudio, AStartUnderTheHostBypassPassesTheInputUnchanged)
{
    struct Start
    {
        const char* name;
        std::function<void (HostedPlugin&, const std::function<void (HostedPlugin&)>&)> run;
    };

    const auto playUnbypassed = [] (HostedPlugin& plugin)
    {
        auto signal = toneAtMinus12 (16 * 512);
        processInBlocks (*plugin.instance, signal, 512);
    };

    const Start starts[] = {
        { "bypass sent with the first block", [] (HostedPlugin& plugin, const auto& applySettings)
          {
              applySettings (plugin);
              prepare (*plugin.instance, 512);
          } },
        { "bypass restored with the project", [] (HostedPlugin& plugin, const auto& applySettings)
          {
              HostedPlugin saved;
              applySettings (saved);
              saved.instance->getBypassParameter()->setValueNotifyingHost (1.0f);
              prepare (*saved.instance, 512);
              juce::MemoryBlock project;
              saved.instance->getStateInformation (project);

              plugin.instance->setStateInformation (project.getData(), (int) project.getSize());
              prepare (*plugin.instance, 512);
          } },
        { "activated at another rate after playing", [playUnbypassed] (HostedPlugin& plugin, const auto& applySettings)
          {
              applySettings (plugin);
              plugin.instance->setPlayConfigDetails (2, 2, 44100.0, 512);
              plugin.instance->prepareToPlay (44100.0, 512);
              playUnbypassed (plugin);
              plugin.instance->releaseResources();
              prepare (*plugin.instance, 512);
          } },
        { "processing restarted after playing", [playUnbypassed] (HostedPlugin& plugin, const auto& applySettings)
          {
              applySettings (plugin);
              prepare (*plugin.instance, 512);
              playUnbypassed (plugin);
              RawPlugin raw (*plugin.instance);
              raw.processor->setProcessing (false);
              raw.processor->setProcessing (true);
          } },
    };

    struct Settings
    {
        const char* name;
        std::map<juce::String, float> normalised;
    };

    const Settings settings[] = {
        { "defaults", {} },
        { "TUBE 100, Input +24, Tone 100", { { "tubeMix", 1.0f }, { "inputGain", 1.0f }, { "toneTilt", 1.0f } } },
    };

    for (const auto& start : starts)
        for (const auto& setting : settings)
        {
            SCOPED_TRACE (juce::String (start.name) + ", " + setting.name);
            HostedPlugin plugin;
            ASSERT_NE (plugin.instance, nullptr);

            start.run (plugin, [&setting] (HostedPlugin& target)
                       {
                           for (const auto& [id, value] : setting.normalised)
                               target.parameterWithId (id)->setValueNotifyingHost (value); });

            auto output = toneAtMinus12 (8 * 512);
            processInBlocks (*plugin.instance, output, 512, [] (int)
                             { return true; });
            EXPECT_EQ (largestDifference (output, toneAtMinus12 (output.getNumSamples())), 0.0f);
        }
}
