#include "NewFileBatch.h"

#include "PresetPaths.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
constexpr size_t copyBufferSize = 65536;

// Of each temporary's name; a target's own extension comes before it.
constexpr const char* temporaryExtension = ".part";

// Where one call can make everything written to a file system durable, the
// temporaries are written without a sync of their own, and that call is made once
// for each file system the batch wrote to. Elsewhere each temporary is synced as
// it is written, which keeps the guarantee at a higher cost.
#if JUCE_LINUX
constexpr bool syncsEachFile = false;

bool syncFileSystemsHolding (const std::set<juce::File>& folders)
{
    std::set<dev_t> synced;

    for (const auto& folder : folders)
    {
        struct stat info;

        if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
            return false;

        if (! synced.insert (info.st_dev).second)
            continue;

        const auto opened = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (opened < 0)
            return false;

        const auto ok = ::syncfs (opened) == 0;
        ::close (opened);

        if (! ok)
            return false;
    }

    return true;
}
#else
constexpr bool syncsEachFile = true;

bool syncFileSystemsHolding (const std::set<juce::File>&)
{
    return true;
}
#endif

enum class Move
{
    moved,
    targetTaken,
    failed
};

Move moveWithoutReplacing (const juce::File& from, const juce::File& to)
{
#if JUCE_WINDOWS
    if (MoveFileExW (from.getFullPathName().toWideCharPointer(), to.getFullPathName().toWideCharPointer(), MOVEFILE_WRITE_THROUGH))
        return Move::moved;

    const auto error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Move::targetTaken : Move::failed;
#else
#if JUCE_LINUX
    if (::renameat2 (AT_FDCWD, from.getFullPathName().toRawUTF8(), AT_FDCWD, to.getFullPathName().toRawUTF8(), RENAME_NOREPLACE) == 0)
        return Move::moved;

    // A file system that cannot rename without replacing can still take a link,
    // which likewise only takes a free name.
    if (errno != EINVAL && errno != ENOSYS)
        return errno == EEXIST ? Move::targetTaken : Move::failed;
#endif

    if (::link (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) != 0)
        return errno == EEXIST ? Move::targetTaken : Move::failed;

    ::unlink (from.getFullPathName().toRawUTF8());
    return Move::moved;
#endif
}

// Another process may create the same folder at the same moment, which is as good.
bool createFolder (const juce::File& folder)
{
    return folder.isDirectory() || (folder.createDirectory(), folder.isDirectory());
}
} // namespace

NewFileBatch::NewFileBatch (juce::File markWhileStaging)
    : mark (std::move (markWhileStaging))
{
}

NewFileBatch::~NewFileBatch()
{
    removeTemporaries();
}

bool NewFileBatch::stageCopy (const std::filesystem::path& source, const juce::File& target, std::uintmax_t maxBytes)
{
    if (target == juce::File() || ! createFolder (target.getParentDirectory()))
        return false;

    const auto partFile = PresetPaths::childInside (target.getParentDirectory(), target.getFileNameWithoutExtension() + temporaryExtension);
    const auto temporary = PresetPaths::temporarySiblingFor (partFile, true);

    if (temporary == juce::File())
        return false;

    if (staged.empty())
        putMark();

    if (! copyToTemporary (source, temporary, maxBytes))
    {
        temporary.deleteFile();
        return false;
    }

    staged.push_back ({ temporary, target });
    return true;
}

bool NewFileBatch::copyToTemporary (const std::filesystem::path& source, const juce::File& temporary, std::uintmax_t maxBytes)
{
    // The source is named by its bytes, which need not be UTF-8.
    std::ifstream in (source, std::ios::binary);

    if (! in.is_open())
        return false;

    // Unbuffered, so that every write reports its own failure.
    juce::FileOutputStream out (temporary, 0);

    if (! out.openedOk())
        return false;

    if (copyBuffer == nullptr)
        copyBuffer.malloc (copyBufferSize);

    for (std::uintmax_t copied = 0; in.read (copyBuffer, (std::streamsize) copyBufferSize) || in.gcount() > 0;)
    {
        copied += (std::uintmax_t) in.gcount();

        if (copied > maxBytes || ! out.write (copyBuffer, (size_t) in.gcount()))
            return false;
    }

    if constexpr (syncsEachFile)
        out.flush();

    return in.eof() && ! in.bad() && out.getStatus().wasOk();
}

std::vector<NewFileBatch::Outcome> NewFileBatch::commit()
{
    std::vector<Outcome> outcomes (staged.size(), Outcome::notPlaced);
    std::set<juce::File> folders;

    for (const auto& file : staged)
        folders.insert (file.target.getParentDirectory());

    if (! staged.empty() && syncFileSystemsHolding (folders))
    {
        for (size_t i = 0; i < staged.size(); ++i)
        {
            switch (moveWithoutReplacing (staged[i].temporary, staged[i].target))
            {
                case Move::moved:
                    outcomes[i] = Outcome::placed;
                    staged[i].temporary = juce::File();
                    break;
                case Move::targetTaken:
                    if (holdSameBytes (PresetPaths::filesystemPathOf (staged[i].temporary), PresetPaths::filesystemPathOf (staged[i].target)))
                        outcomes[i] = Outcome::sameAlreadyThere;
                    break;
                case Move::failed:
                    break;
            }
        }

        // Until the names are durable too, nothing counts as placed.
        if (! syncFileSystemsHolding (folders))
            std::fill (outcomes.begin(), outcomes.end(), Outcome::notPlaced);
    }

    removeTemporaries();
    return outcomes;
}

// A mark that cannot be made does not stop the batch: what a crash would then
// leave is hidden, and no scan lists it.
void NewFileBatch::putMark()
{
    if (mark != juce::File() && ! madeMark && ! mark.exists())
        madeMark = mark.create().wasOk();
}

void NewFileBatch::removeTemporaries()
{
    auto removedAll = true;

    for (const auto& file : staged)
        if (file.temporary != juce::File())
            removedAll = file.temporary.deleteFile() && removedAll;

    staged.clear();

    // A temporary that stays is left to the next removal, with the mark.
    if (madeMark && removedAll)
        mark.deleteFile();

    madeMark = false;
}

void NewFileBatch::removeTemporariesLeftBy (const juce::File& mark, const juce::File& folder)
{
    if (! PresetPaths::isRegularFile (PresetPaths::filesystemPathOf (mark)))
        return;

    namespace fs = std::filesystem;
    std::error_code error;
    auto removedAll = true;

    for (fs::recursive_directory_iterator it (PresetPaths::filesystemPathOf (folder), fs::directory_options::skip_permission_denied, error), end; ! error && it != end; it.increment (error))
    {
        if (! PresetPaths::isHiddenTemporaryName (it->path().filename().string(), temporaryExtension))
            continue;

        std::error_code fileError;

        if (it->symlink_status (fileError).type() == fs::file_type::regular)
            removedAll = (fs::remove (it->path(), fileError), ! fileError) && removedAll;
    }

    if (! error && removedAll)
        mark.deleteFile();
}

bool NewFileBatch::holdSameBytes (const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (! PresetPaths::isRegularFile (a) || ! PresetPaths::isRegularFile (b))
        return false;

    std::error_code errorA, errorB;

    if (std::filesystem::file_size (a, errorA) != std::filesystem::file_size (b, errorB) || errorA || errorB)
        return false;

    std::ifstream first (a, std::ios::binary), second (b, std::ios::binary);
    std::array<char, 8192> bufferA, bufferB;

    while (first && second)
    {
        first.read (bufferA.data(), (std::streamsize) bufferA.size());
        second.read (bufferB.data(), (std::streamsize) bufferB.size());

        if (first.gcount() != second.gcount() || ! std::equal (bufferA.begin(), bufferA.begin() + first.gcount(), bufferB.begin()))
            return false;
    }

    return first.eof() && second.eof() && ! first.bad() && ! second.bad();
}
