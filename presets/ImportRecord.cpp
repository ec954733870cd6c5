#include "ImportRecord.h"

#include "PresetFileWriter.h"
#include "PresetPaths.h"

namespace ImportRecord
{
namespace
{
// Opens a record of escaped keys. No key can be taken for it: every key names a
// preset file, so it ends with the preset extension.
constexpr const char* escapedKeysHeader = "# imported presets, escaped";
constexpr size_t maxRecordBytes = 16 * 1024 * 1024;

// The bytes escaped are ASCII, which no other character's UTF-8 contains.
bool needsEscape (unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f || byte == '%';
}

// The line a key is written as.
juce::String escape (const juce::String& key)
{
    constexpr const char* hexDigits = "0123456789ABCDEF";
    std::string line;

    for (const auto byte : key.toStdString())
    {
        if (needsEscape ((unsigned char) byte))
            line += { '%', hexDigits[(unsigned char) byte >> 4], hexDigits[byte & 0xf] };
        else
            line += byte;
    }

    return juce::String::fromUTF8 (line.data(), (int) line.size());
}

// The key a line stands for; nothing for a damaged line.
std::optional<juce::String> unescape (const juce::String& line)
{
    if (! line.containsChar ('%'))
        return line;

    const auto text = line.toStdString();
    std::string key;

    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            key += text[i];
            continue;
        }

        const auto high = i + 2 < text.size() ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[i + 1]) : -1;
        const auto low = high < 0 ? -1 : juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[i + 2]);

        if (low < 0)
            return std::nullopt;

        key += (char) (high * 16 + low);
        i += 2;
    }

    return juce::String::fromUTF8 (key.data(), (int) key.size());
}
} // namespace

Keys read (const juce::File& record)
{
    Keys keys;

    // A pipe or a device named like the record would block a plain read.
    if (! PresetPaths::isRegularFile (record))
        return keys;

    juce::FileInputStream stream (record);
    juce::MemoryBlock data;

    if (! stream.openedOk() || stream.readIntoMemoryBlock (data, (juce::int64) (maxRecordBytes + 1)) > maxRecordBytes)
        return keys;

    const auto lines = juce::StringArray::fromLines (data.toString());
    const auto escaped = lines[0] == escapedKeysHeader;

    for (int i = escaped ? 1 : 0; i < lines.size(); ++i)
    {
        if (lines[i].isEmpty())
            continue;

        if (! escaped)
            keys.insert (lines[i]);
        else if (auto key = unescape (lines[i]))
            keys.insert (std::move (*key));
    }

    return keys;
}

bool write (const juce::File& record, const Keys& keys)
{
    juce::MemoryOutputStream text;
    text << escapedKeysHeader << "\n";

    for (const auto& key : keys)
        text << escape (key) << "\n";

    return PresetFileWriter::replaceFileContent (record, text.getData(), text.getDataSize(), { 32768, true }) == PresetFileWriter::Outcome::written;
}
} // namespace ImportRecord
