#pragma once

#include <filesystem>
#include <memory>

// A preset file by the path its folder names it with. Preset lists of thousands
// copy their entries as they sort, group and show them, so the path's bytes are
// shared by the copies; a path object, whose names the standard library splits
// apart as it is made, is made only for the file system's calls.
class PresetFile
{
public:
    using Native = std::filesystem::path::string_type;

    PresetFile() = default;

    PresetFile (Native nativePath)
        : shared (std::make_shared<const Native> (std::move (nativePath)))
    {
    }

    PresetFile (const std::filesystem::path& path)
        : PresetFile (path.native())
    {
    }

    // Empty when there is no file.
    const Native& native() const noexcept
    {
        static const Native none;
        return shared != nullptr ? *shared : none;
    }

    std::filesystem::path path() const { return native(); }

    bool isEmpty() const noexcept { return native().empty(); }

    // Byte for byte: a rename in letter case alone is another file.
    friend bool operator== (const PresetFile& a, const PresetFile& b) noexcept { return a.native() == b.native(); }

private:
    std::shared_ptr<const Native> shared;
};
