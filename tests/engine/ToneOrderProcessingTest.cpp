#include "ProcessorTestSupport.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Tone well off centre and every colouring stage driven, so that the two tone
// orders sound clearly different.
std::unique_ptr<BrasswickZRXAudioProcessor> makeColouredProcessor (float tilt)
{
    auto processor = std::make_unique<BrasswickZRXAudioProcessor>();
    setParameter (*processor, ParameterIds::toneTilt, tilt);
    setParameter (*processor, ParameterIds::tubeMix, 70.0f);
    setParameter (*processor, ParameterIds::tapeMix, 60.0f);
    setParameter (*processor, ParameterIds::tonePost, 0.0f);
    setParameter (*processor, ParameterIds::clipMode, 0.0f);
    processor->setDriftSeed (3);
    prepareProcessor (*processor, sampleRate, blockSize);
    return processor;
}

// Sets tonePost before the blocks that start at the given samples.
std::function<void (int)> toggleAt (BrasswickZRXAudioProcessor& processor, std::vector<std::pair<int, bool>> changes)
{
    return [&processor, changes] (int start)
    {
        for (auto [at, post] : changes)
            if (start == at)
                setParameter (processor, ParameterIds::tonePost, post ? 1.0f : 0.0f);
    };
}
} // namespace

TEST (ToneOrderChange, HandsOverWithoutAClick)
{
    for (auto tilt : { 0.0f, 100.0f })
    {
        auto processor = makeColouredProcessor (tilt);
        auto buffer = makeSine (2, 4 * 48000 / 4, 110.0, 0.3f, sampleRate);
        const int changeAt = 24064; // a block start
        processInBlocks (*processor, buffer, blockSize, toggleAt (*processor, { { changeAt, true } }));

        // The signal's own largest step in each order, away from the change.
        const auto before = largestStep (buffer, 0, 4800, changeAt);
        const auto after = largestStep (buffer, 0, changeAt + 4800, buffer.getNumSamples());
        const auto around = largestStep (buffer, 0, changeAt - 10, changeAt + 4800);

        EXPECT_LT (around, 1.1f * std::max (before, after)) << "tilt " << tilt;
    }
}

TEST (ToneOrderChange, ToggledBackInsideTheFadeReturnsToTheUnchangedSound)
{
    auto steady = makeColouredProcessor (80.0f);
    auto toggled = makeColouredProcessor (80.0f);
    auto steadyBuffer = makeSine (2, 24000, 220.0, 0.4f, sampleRate);
    auto toggledBuffer = steadyBuffer;

    processInBlocks (*steady, steadyBuffer, blockSize);
    processInBlocks (*toggled, toggledBuffer, blockSize, toggleAt (*toggled, { { 4096, true }, { 4096 + 512, false } }));

    // Alike before the change; apart while the weight is away from the main pass;
    // once it is back, the main pass carries on untouched, and only the rounding
    // noise of the 10 Hz safety high-pass, which took a different path through the
    // fade, is left between them.
    const auto difference = [&] (int i)
    { return std::abs (steadyBuffer.getSample (0, i) - toggledBuffer.getSample (0, i)); };
    const auto largestDifference = [&] (int start, int end)
    {
        float largest = 0.0f;

        for (int i = start; i < end; ++i)
            largest = std::max (largest, difference (i));

        return largest;
    };

    const auto inside = largestDifference (4096, 5376);
    EXPECT_EQ (largestDifference (0, 4096), 0.0f);
    EXPECT_GT (inside, 0.01f);
    EXPECT_LT (largestDifference (14000, 24000), inside / 50.0f);
}

TEST (ToneOrderChange, CompletedChangeSoundsLikeTheNewOrder)
{
    // Long after a change the output matches a processor that started in the new
    // order, up to the slowly fading memory of the drift and the filter states.
    auto changed = makeColouredProcessor (90.0f);
    auto reference = makeColouredProcessor (90.0f);
    setParameter (*reference, ParameterIds::tonePost, 1.0f);
    prepareProcessor (*reference, sampleRate, blockSize);

    auto changedBuffer = makeSine (2, 48000, 440.0, 0.3f, sampleRate);
    auto referenceBuffer = changedBuffer;
    processInBlocks (*changed, changedBuffer, blockSize, toggleAt (*changed, { { 0, true } }));
    processInBlocks (*reference, referenceBuffer, blockSize);

    const auto changedLevel = measureAmplitude (changedBuffer, 0, 440.0, sampleRate, 24000, 24000);
    const auto referenceLevel = measureAmplitude (referenceBuffer, 0, 440.0, sampleRate, 24000, 24000);
    EXPECT_NEAR (changedLevel / referenceLevel, 1.0, 1.0e-3);
}

TEST (ToneOrderChange, TakesEffectAtOnceWhileTheOutputIsDry)
{
    // One processor changes the order while fully dry, the other starts in the new
    // order; once the mix returns they must sound the same, with no fade between.
    auto render = [] (bool startPost)
    {
        auto processor = makeColouredProcessor (20.0f);
        setParameter (*processor, ParameterIds::tonePost, startPost ? 1.0f : 0.0f);
        setParameter (*processor, ParameterIds::globalMix, 0.0f);
        prepareProcessor (*processor, sampleRate, blockSize);

        auto buffer = makeSine (2, 12288, 330.0, 0.4f, sampleRate);
        processInBlocks (*processor, buffer, blockSize, [&processor] (int start)
                         {
                             if (start == 1024)
                                 setParameter (*processor, ParameterIds::tonePost, 1.0f);

                             if (start == 4096)
                                 setParameter (*processor, ParameterIds::globalMix, 100.0f); });
        return buffer;
    };

    const auto changedWhileDry = render (false);
    const auto startedPost = render (true);

    for (int i = 0; i < changedWhileDry.getNumSamples(); ++i)
        ASSERT_EQ (changedWhileDry.getSample (0, i), startedPost.getSample (0, i)) << i;
}
