/*
 * Helpers for the preset tests: writing and reading files, listing a folder's files, and starting
 * the preset-store probe in a process of its own. startPresetProbe builds the command line,
 * runPresetProbe waits on it and collects output, finish flag and exit code, and the
 * ProbeInAnotherProcess fixture uses runPresetProbe. The fixture skips unless run as root. In
 * SetUp it copies the probe into a fresh temporary base that other users may enter, with its own
 * home; giveHomeTo hands that home to a user, runAs runs the probe, and TearDown removes the base.
 */
#include "PresetTestSupport.h"

#include "presets/FileNameText.h"
#include "presets/PresetPaths.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

void writeText (const juce::File& file, const juce::String& text)
{
    // The parent folder is made first so that writing works when the folder does not exist yet;
    // the null line-ending argument leaves the text's line endings as given.
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, nullptr);
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

juce::File factoryPresetSource (const juce::String& fileName)
{
    return juce::File (ZRX_SOURCE_DIR).getChildFile ("resources/presets").getChildFile (fileName);
}

juce::StringArray relativeFilesBelow (const juce::File& folder)
{
    const auto top = PresetPaths::filesystemPathOf (folder);
    juce::StringArray names;
    std::error_code error;

    // Errors are passed to increment instead of thrown, and any error ends the walk, keeping what
    // was listed before it. The iterator does not descend through symlinked folders, so a link to
    // a folder is listed as an entry of its own: a/b.txt plus a link "l" gives "a/b.txt" and "l".
    for (std::filesystem::recursive_directory_iterator it (top, error), end; ! error && it != end; it.increment (error))
        if (! it->is_directory() || it->is_symlink())
            names.add (FileNameText::textOfBytes (PresetPaths::relativeBytes (it->path().native(), top.native()).value_or (std::string())));

    // The sort is case-sensitive.
    names.sort (false);
    return names;
}

bool startPresetProbe (juce::ChildProcess& process, const juce::File& probe, const juce::File& home, const juce::StringArray& prefix, const juce::StringArray& arguments)
{
    // A probe that hangs is ended, so that its output ends and the test reports it
    // instead of waiting for ever.
    juce::StringArray command { "env", "-u", "XDG_CONFIG_HOME", "HOME=" + home.getFullPathName(), "timeout", "--kill-after=5", juce::String (probeTimeLimitSeconds) };
    // The full command is env -u XDG_CONFIG_HOME HOME=home timeout --kill-after=5 60, then the
    // prefix, the probe and its arguments. Because the prefix comes after timeout, a user switch
    // such as setpriv also runs under the time limit.
    command.addArray (prefix);
    command.add (probe.getFullPathName());
    command.addArray (arguments);

    // Standard error is captured too, so a probe's usage message appears in the output.
    return process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
}

ProbeRun runPresetProbe (const juce::File& probe, const juce::File& home, const juce::StringArray& prefix, const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    ProbeRun run;

    // A probe that fails to start gives finished false, exit code 0 and empty output.
    if (! startPresetProbe (process, probe, home, prefix, arguments))
        return run;

    // The output is read first, which drains the pipes while the probe runs; the 10-second wait
    // then comes after that.
    run.output = process.readAllProcessOutput();
    run.finished = process.waitForProcessToFinish (10000);
    run.exitCode = process.getExitCode();
    return run;
}

juce::File presetProbeExecutable()
{
    return juce::File (ZRX_PRESET_PROBE);
}

ProbeInAnotherProcess::ProbeInAnotherProcess (const juce::File& probeExecutable)
    : source (probeExecutable)
{
}

void ProbeInAnotherProcess::SetUp()
{
    if (geteuid() != 0)
        GTEST_SKIP() << "switching to another user needs root";

    // The probe is copied where the other user can run it.
    ASSERT_NE (base, juce::File());
    // Mode 0755 lets the other user pass through base to reach the probe copy and the home folder.
    ASSERT_EQ (chmod (base.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_TRUE (source.copyFileTo (probe));
    ASSERT_EQ (chmod (probe.getFullPathName().toRawUTF8(), 0755), 0);
    home.createDirectory();
}

void ProbeInAnotherProcess::TearDown()
{
    removeFolder (base);
}

void ProbeInAnotherProcess::giveHomeTo (const char* user)
{
    // The empty group after the colon makes chown give the files the user's login group; the path
    // is quoted for the shell.
    ASSERT_EQ (std::system (("chown -R " + juce::String (user) + ": " + home.getFullPathName().quoted()).toRawUTF8()), 0);
}

ProbeRun ProbeInAnotherProcess::runAs (const juce::StringArray& prefix, const juce::StringArray& arguments)
{
    auto run = runPresetProbe (probe, home, prefix, arguments);
    EXPECT_TRUE (run.finished);
    // exitCode is unsigned, hence 0u; a timed-out probe shows here as 124 or 137, with its output
    // attached.
    EXPECT_EQ (run.exitCode, 0u) << run.output;
    return run;
}

void ProbeInAnotherProcess::setMode (const juce::File& file, mode_t mode)
{
    ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), mode), 0);
}
