#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <string_view>

// Reads a preset file as untrusted input: a bounded amount of text, turned into
// UTF-8 (PresetFileEncoding) and parsed from memory once UntrustedXmlText has
// passed it with the markup people write by hand: no document type with an
// internal subset (which could pull in other files or expand entities), no
// processing instruction inside the root, no nesting deep enough to exhaust the
// stack, no attribute the parameter tree would decode as binary, and no more
// attributes, value text or character references than the parser handles in a
// moment.
namespace PresetFileReader
{
inline constexpr juce::int64 maxFileBytes = 64 * 1024;
inline constexpr int maxNestingDepth = 32;

// The document's root element, or null when the file is refused or not XML.
std::unique_ptr<juce::XmlElement> readDocument (const std::filesystem::path& file);

// The same for a file's bytes.
std::unique_ptr<juce::XmlElement> readDocument (std::string_view bytes);
} // namespace PresetFileReader
