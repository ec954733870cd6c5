#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <string>
#include <string_view>

// A file name is bytes. Names written on this system are UTF-8; names unpacked
// from an archive made elsewhere are often in an 8-bit encoding, which the
// framework's UTF-8 text would misread (and its constructor overrun). Every name
// the preset folders hold becomes text here, and only here: UTF-8 as itself, any
// other name as Windows-1252, which reads Latin-1 names right and gives the
// Windows characters (the euro sign, typographic quotes) to the bytes 0x80 to 0x9F.
// Text never stands in for a file: a file is kept by its native path.
namespace FileNameText
{
// One name's text.
juce::String decode (std::string_view nameBytes);

// A path's text: each of its names decoded on its own, joined by '/'.
juce::String textOf (const std::filesystem::path& path);
juce::String textOfBytes (std::string_view pathBytes);

// The bytes of a path as the file system names it, for keys and comparisons; on a
// system that names files in UTF-16, their UTF-8.
std::string bytesOf (const std::filesystem::path& path);

// The path's bytes are UTF-8 throughout, so that its text names it.
bool isUtf8 (const std::filesystem::path& path);
bool isUtf8Bytes (std::string_view pathBytes);

// The path a text names, its characters written as UTF-8.
std::filesystem::path pathOf (const juce::String& text);
} // namespace FileNameText
