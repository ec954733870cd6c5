#pragma once

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <sys/types.h>

void writeText (const juce::File& file, const juce::String& text);
juce::MemoryBlock bytesOf (const juce::File& file);

// The committed factory preset file with this name.
juce::File factoryPresetSource (const juce::String& fileName);

// Every file below folder, as paths relative to it, sorted.
juce::StringArray relativeFilesBelow (const juce::File& folder);

// Runs the preset-store probe in its own process with HOME set to home, behind
// the given command prefix (such as a switch of user or a resource limit). A
// probe still running after the time limit is ended and exits with 124 or 137.
struct ProbeRun
{
    bool finished = false;
    juce::uint32 exitCode = 0;
    juce::String output;
};

constexpr int probeTimeLimitSeconds = 60;

ProbeRun runPresetProbe (const juce::File& probe, const juce::File& home, const juce::StringArray& prefix, const juce::StringArray& arguments);
// Starts the probe as runPresetProbe does, without waiting for it.
bool startPresetProbe (juce::ChildProcess& process, const juce::File& probe, const juce::File& home, const juce::StringArray& prefix, const juce::StringArray& arguments);
juce::File presetProbeExecutable();

// Root may write anywhere: these tests run a probe as an unprivileged user, or
// under a file-size limit, in a process of its own with a home of its own.
class ProbeInAnotherProcess : public ::testing::Test
{
protected:
    explicit ProbeInAnotherProcess (const juce::File& probeExecutable);

    void SetUp() override;
    void TearDown() override;

    void giveHomeTo (const char* user);
    ProbeRun runAs (const juce::StringArray& prefix, const juce::StringArray& arguments);
    static void setMode (const juce::File& file, mode_t mode);

    const juce::StringArray asNobody { "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--" };

    const juce::File source;
    juce::File base = createUniqueTemporaryFolder ("zrx-probe");
    juce::File probe = base.getChildFile (source.getFileName());
    juce::File home = base.getChildFile ("home");
    juce::File presets = home.getChildFile (".config/KyvDSP/ZRX/Presets");
};
