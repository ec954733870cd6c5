#include "FuzzSupport.h"

#include "engine/state/UntrustedXmlText.h"

#include <cmath>
#include <cstdlib>
#include <juce_events/juce_events.h>
#include <string>

namespace FuzzSupport
{
namespace
{
// The folder the preset store writes to; created before the processor and
// removed after it.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zrx-fuzz-home-XXXXXX").getFullPathName().toStdString();
        require (::mkdtemp (pattern.data()) != nullptr);
        folder = juce::File (pattern);
        ::unsetenv ("XDG_CONFIG_HOME");
        ::setenv ("HOME", pattern.c_str(), 1);
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

private:
    juce::File folder;
};

struct Environment
{
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI framework;
    BrasswickZRXAudioProcessor processor;
};
} // namespace

BrasswickZRXAudioProcessor& processor()
{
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
    if (! condition)
        std::abort();
}

void requireSaneParameters()
{
    for (auto* parameter : processor().getParameters())
    {
        const auto value = parameter->getValue();
        require (std::isfinite (value) && value >= 0.0f && value <= 1.0f);

        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            require (std::isfinite (processor().parameters.getRawParameterValue (ranged->paramID)->load()));
    }
}
} // namespace FuzzSupport
