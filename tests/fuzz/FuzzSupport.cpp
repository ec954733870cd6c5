/*
 * Shares one processor across the fuzz targets, created once in a temporary home with the
 * framework started. It also provides a strict-UTF-8 gate for text and checks that abort the
 * process on failure.
 */
#include "FuzzSupport.h"

#include "engine/state/UntrustedXmlText.h"
#include "support/TemporaryHome.h"

#include <cmath>
#include <cstdlib>
#include <juce_events/juce_events.h>
#include <string>

namespace FuzzSupport
{
namespace
{
// Members are constructed in declaration order and destroyed in reverse. The home therefore exists
// before the framework and processor start and outlasts both.
struct Environment
{
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI framework;
    BrasswickZRXAudioProcessor processor;
};
} // namespace

BrasswickZRXAudioProcessor& processor()
{
    // Constructed on the first call and reused by every later one, for the life of the process.
    static Environment environment;
    return environment.processor;
}

std::optional<juce::String> textOf (std::string_view bytes)
{
    if (! UntrustedXmlText::isStrictUtf8 (bytes))
        return std::nullopt;

    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

void require (bool condition)
{
    // Aborting, rather than returning, ends the run so libFuzzer records the input as a crash.
    if (! condition)
        std::abort();
}

void requireSaneParameters()
{
    for (auto* parameter : processor().getParameters())
    {
        const auto value = parameter->getValue();
        // Normalised values must lie in 0 to 1. Ranged parameters are also checked through their
        // raw value in the parameter tree.
        require (std::isfinite (value) && value >= 0.0f && value <= 1.0f);

        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            require (std::isfinite (processor().parameters.getRawParameterValue (ranged->paramID)->load()));
    }
}
} // namespace FuzzSupport
