#pragma once

#include <juce_core/juce_core.h>

// Points HOME at a fresh folder of its own for as long as it lives, so no test
// reads or writes the user's real preset folders and processes started together
// never share one. The preset store takes its folders from HOME.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    const juce::File& folder() const { return home; }
    juce::File applicationDataFolder() const { return home.getChildFile (".config"); }
    juce::File presetsFolder() const { return applicationDataFolder().getChildFile ("KyvDSP/ZRX/Presets"); }

private:
    juce::File home;
    juce::String previousHome;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

// Removes folder with everything below it, whatever bytes name its files.
void removeFolder (const juce::File& folder);

// A new, empty folder of its own in the temporary folder, made atomically.
juce::File createUniqueTemporaryFolder (const juce::String& prefix);

// Sets the modification time of folder and of every folder below it an hour back,
// as for a preset library that was in place long before it is read.
void ageFolders (const juce::File& folder);
