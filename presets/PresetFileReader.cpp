#include "PresetFileReader.h"

#include "PresetFileEncoding.h"
#include "PresetPaths.h"
#include "engine/state/UntrustedXmlText.h"

#include <array>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

namespace PresetFileReader
{
namespace
{
// The file is named by its bytes, which need not be UTF-8.
std::optional<std::string> readBounded (const std::filesystem::path& file)
{
    if (! PresetPaths::isRegularFile (file))
        return std::nullopt;

    std::ifstream stream (file, std::ios::binary);

    if (! stream.is_open())
        return std::nullopt;

    // Reading past the limit tells an oversized file from one that fits, whatever
    // size the file system reports.
    std::string data;
    std::array<char, 4096> chunk;

    while (data.size() <= (size_t) maxFileBytes && (stream.read (chunk.data(), (std::streamsize) chunk.size()) || stream.gcount() > 0))
        data.append (chunk.data(), (size_t) stream.gcount());

    return stream.bad() ? std::nullopt : std::optional (std::move (data));
}
} // namespace

std::unique_ptr<juce::XmlElement> readDocument (const std::filesystem::path& file)
{
    const auto data = readBounded (file);
    return data.has_value() ? readDocument (std::string_view (*data)) : nullptr;
}

std::unique_ptr<juce::XmlElement> readDocument (std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > (size_t) maxFileBytes)
        return nullptr;

    const auto text = PresetFileEncoding::toUtf8 (bytes);
    constexpr UntrustedXmlText::Limits limits { std::numeric_limits<int>::max(), maxNestingDepth };

    if (! text.has_value() || ! UntrustedXmlText::isSafeXml (*text, limits, UntrustedXmlText::Markup::handWritten))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (text->data(), (int) text->size()));
}
} // namespace PresetFileReader
