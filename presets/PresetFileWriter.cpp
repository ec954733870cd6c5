#include "PresetFileWriter.h"

#include "PresetPaths.h"

namespace PresetFileWriter
{
namespace
{
// The stream's flush drops the result of writing out its buffer, so a short write
// (a full disk, a file-size limit) shows only in the size of what was written.
bool writeAll (const juce::File& file, const void* data, size_t numBytes, size_t bufferSize, bool& opened)
{
    juce::FileOutputStream stream (file, bufferSize);
    opened = stream.openedOk();

    if (! opened)
        return false;

    const auto wroteAll = stream.write (data, numBytes);
    stream.flush();

    return wroteAll && stream.getStatus().wasOk();
}
} // namespace

Outcome replaceFileContent (const juce::File& target, const void* data, size_t numBytes, Options options)
{
    const auto temporaryPath = PresetPaths::temporarySiblingFor (target, options.hiddenTemporaryFile);

    if (temporaryPath == juce::File())
        return Outcome::openFailed;

    const juce::TemporaryFile temporary (target, temporaryPath);
    bool opened = false;

    if (! writeAll (temporary.getFile(), data, numBytes, options.bufferSize, opened))
        return opened ? Outcome::writeFailed : Outcome::openFailed;

    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return Outcome::writeFailed;

    return temporary.overwriteTargetFileWithTemporary() ? Outcome::written : Outcome::replaceFailed;
}
} // namespace PresetFileWriter
