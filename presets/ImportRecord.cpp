#include "ImportRecord.h"

#include "PresetFileWriter.h"
#include "PresetPaths.h"

#include <fstream>
#include <string_view>

namespace ImportRecord
{
namespace
{
// Opens a record of escaped keys. No key can be taken for it: every key names a
// preset file, so it ends with the preset extension.
constexpr std::string_view escapedKeysHeader = "# imported presets, escaped";
constexpr size_t maxRecordBytes = 16 * 1024 * 1024;

// The record is plain ASCII, so that no reader can take a byte of a name for a
// line break or decode it as something else.
bool needsEscape (unsigned char byte)
{
    return byte < 0x20 || byte >= 0x7f || byte == '%';
}

// The line a key is written as.
std::string escape (const std::string& key)
{
    constexpr const char* hexDigits = "0123456789ABCDEF";
    std::string line;
    line.reserve (key.size());

    for (const auto byte : key)
    {
        if (needsEscape ((unsigned char) byte))
            line += { '%', hexDigits[(unsigned char) byte >> 4], hexDigits[byte & 0xf] };
        else
            line += byte;
    }

    return line;
}

// The key a line stands for; nothing for a damaged line.
std::optional<std::string> unescape (std::string_view line)
{
    std::string key;
    key.reserve (line.size());

    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] != '%')
        {
            key += line[i];
            continue;
        }

        const auto high = i + 2 < line.size() ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) line[i + 1]) : -1;
        const auto low = high < 0 ? -1 : juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) line[i + 2]);

        if (low < 0)
            return std::nullopt;

        key += (char) (high * 16 + low);
        i += 2;
    }

    return key;
}

std::optional<std::string> readBytes (const juce::File& record)
{
    // A pipe or a device named like the record would block a plain read.
    const auto path = PresetPaths::filesystemPathOf (record);

    if (! PresetPaths::isRegularFile (path))
        return std::nullopt;

    std::ifstream stream (path, std::ios::binary);
    std::string data;
    char chunk[65536];

    while (stream.read (chunk, sizeof (chunk)) || stream.gcount() > 0)
    {
        data.append (chunk, (size_t) stream.gcount());

        if (data.size() > maxRecordBytes)
            return std::nullopt;
    }

    return stream.bad() || ! stream.eof() ? std::nullopt : std::optional (std::move (data));
}

// Lines end with LF, CR LF or CR, as the framework's line splitting took them.
std::vector<std::string_view> linesOf (std::string_view text)
{
    std::vector<std::string_view> lines;

    while (! text.empty())
    {
        const auto end = text.find_first_of ("\r\n");
        lines.push_back (text.substr (0, end));

        if (end == std::string_view::npos)
            break;

        text.remove_prefix (end + (text.substr (end).starts_with ("\r\n") ? 2 : 1));
    }

    return lines;
}
} // namespace

Keys read (const juce::File& record)
{
    Keys keys;
    const auto data = readBytes (record);

    if (! data.has_value())
        return keys;

    const auto lines = linesOf (*data);
    const auto escaped = ! lines.empty() && lines.front() == escapedKeysHeader;

    for (size_t i = escaped ? 1 : 0; i < lines.size(); ++i)
    {
        if (lines[i].empty())
            continue;

        if (! escaped)
            keys.emplace (lines[i]);
        else if (auto key = unescape (lines[i]))
            keys.insert (std::move (*key));
    }

    return keys;
}

bool write (const juce::File& record, const Keys& keys)
{
    std::string text (escapedKeysHeader);
    text += '\n';

    for (const auto& key : keys)
        text += escape (key) + '\n';

    return PresetFileWriter::replaceFileContent (record, text.data(), text.size(), { 32768, true }) == PresetFileWriter::Outcome::written;
}
} // namespace ImportRecord
