#include "PresetFileReader.h"

#include "PresetPaths.h"

namespace PresetFileReader
{
namespace
{
bool readBounded (const juce::File& file, juce::MemoryBlock& data)
{
    if (! PresetPaths::isRegularFile (file))
        return false;

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return false;

    // Reading one byte past the limit tells an oversized file from one that fits,
    // whatever size the file system reports.
    const auto bytesRead = stream.readIntoMemoryBlock (data, maxFileBytes + 1);
    return bytesRead > 0 && bytesRead <= (size_t) maxFileBytes;
}

// The position just past the end marker, or npos when the marker never comes.
size_t skipPast (std::string_view text, size_t from, std::string_view endMarker)
{
    const auto end = text.find (endMarker, from);
    return end == std::string_view::npos ? end : end + endMarker.size();
}

// The position just past the '>' that closes the tag opened at from; a '>' inside
// a quoted attribute value does not close it.
size_t endOfTag (std::string_view text, size_t from, bool& selfClosing)
{
    char quote = 0;

    for (auto i = from + 1; i < text.size(); ++i)
    {
        const auto c = text[i];

        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }

    return std::string_view::npos;
}
} // namespace

bool hasSafeMarkup (std::string_view text)
{
    int depth = 0;
    size_t i = 0;

    while (i < text.size())
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        const auto rest = text.substr (i);

        if (rest.starts_with ("<!--"))
            i = skipPast (text, i + 4, "-->");
        else if (rest.starts_with ("<![CDATA["))
            i = skipPast (text, i + 9, "]]>");
        else if (rest.starts_with ("<?"))
            i = skipPast (text, i + 2, "?>");
        else if (rest.starts_with ("<!"))
            return false;
        else if (rest.starts_with ("</"))
        {
            --depth;
            i = skipPast (text, i + 2, ">");
        }
        else
        {
            bool selfClosing = false;
            i = endOfTag (text, i, selfClosing);

            if (! selfClosing && ++depth > maxNestingDepth)
                return false;
        }

        if (i == std::string_view::npos)
            return false;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! readBounded (file, data))
        return nullptr;

    std::string_view text (static_cast<const char*> (data.getData()), data.getSize());

    // Text editors may start the file with a byte-order mark.
    if (text.starts_with ("\xEF\xBB\xBF"))
        text.remove_prefix (3);

    if (text.find ('\0') != std::string_view::npos || ! juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()) || ! hasSafeMarkup (text))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
}
} // namespace PresetFileReader
