#include "PresetFileWriter.h"

#include "FileNameText.h"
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

// Writes the data to a temporary file next to the target that namedLike names,
// then has commit put it in the target's place.
template <typename Commit>
Outcome writeThroughTemporary (const juce::File& namedLike, const void* data, size_t numBytes, Options options, Commit&& commit)
{
    const auto temporaryPath = PresetPaths::temporarySiblingFor (namedLike, options.hiddenTemporaryFile);

    if (temporaryPath == juce::File())
        return Outcome::openFailed;

    const juce::TemporaryFile temporary (namedLike, temporaryPath);
    bool opened = false;

    if (! writeAll (temporary.getFile(), data, numBytes, options.bufferSize, opened))
        return opened ? Outcome::writeFailed : Outcome::openFailed;

    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return Outcome::writeFailed;

    return commit (temporary) ? Outcome::written : Outcome::replaceFailed;
}
} // namespace

Outcome replaceFileContent (const juce::File& target, const void* data, size_t numBytes, Options options)
{
    return writeThroughTemporary (target, data, numBytes, options, [] (const juce::TemporaryFile& temporary)
                                  { return temporary.overwriteTargetFileWithTemporary(); });
}

Outcome replaceFileContent (const std::filesystem::path& target, const void* data, size_t numBytes, Options options)
{
    if (FileNameText::isUtf8 (target))
        return replaceFileContent (juce::File (FileNameText::textOf (target)), data, numBytes, options);

    // No juce::File names such a target: the temporary is named after its text,
    // and is renamed to the target's own bytes.
    const auto parent = target.parent_path();
    const auto namedLike = FileNameText::isUtf8 (parent) ? PresetPaths::childInside (juce::File (FileNameText::textOf (parent)), FileNameText::textOf (target.filename()))
                                                         : juce::File();

    if (namedLike == juce::File())
        return Outcome::openFailed;

    const auto renameToTarget = [&target] (const juce::TemporaryFile& temporary)
    {
        std::error_code error;
        std::filesystem::rename (PresetPaths::filesystemPathOf (temporary.getFile()), target, error);
        return ! error;
    };

    return writeThroughTemporary (namedLike, data, numBytes, options, renameToTarget);
}
} // namespace PresetFileWriter
