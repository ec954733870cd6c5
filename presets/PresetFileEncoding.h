#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Preset files are written as UTF-8, but people edit them with whatever text
// editor is at hand: some save UTF-16 with a byte-order mark, others Latin-1.
// The checks and the parser read UTF-8 only, so a file is turned into it first.
namespace PresetFileEncoding
{
// The file's text as UTF-8, without a byte-order mark: UTF-8 as it stands (a
// leading mark dropped), UTF-16 of either byte order when it starts with its
// mark, and otherwise each byte as the Latin-1 character of that number. Nothing
// for UTF-16 cut off inside a character or holding a lone surrogate. A NUL stays
// a NUL, for the checks to refuse.
std::optional<std::string> toUtf8 (std::string_view bytes);

// Appends one character's UTF-8.
void appendUtf8 (std::string& out, std::uint32_t code);
} // namespace PresetFileEncoding
