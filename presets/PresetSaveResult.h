#pragma once

#include <juce_core/juce_core.h>

// What saving a user preset came to. The editor picks what to tell the user by
// the code; the message is for diagnostics.
namespace PresetSaveStatus
{
enum Code
{
    ok = 0,
    invalidName = 1,
    folderError = 2,
    noWriteAccess = 3,
    temporaryFileError = 4,
    writeError = 5,
    commitError = 6,
    serialiseError = 7
};
} // namespace PresetSaveStatus

struct PresetSaveResult
{
    PresetSaveResult (int codeToUse, const juce::String& messageToUse)
        : code (codeToUse)
        , message (messageToUse)
    {
    }

    bool wasOk() const { return code == PresetSaveStatus::ok; }

    int code = PresetSaveStatus::ok;
    juce::String message;
};
