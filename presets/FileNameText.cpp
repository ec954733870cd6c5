#include "FileNameText.h"

#include "PresetFileEncoding.h"
#include "engine/state/UntrustedXmlText.h"

#include <array>

namespace FileNameText
{
namespace
{
// The characters of the bytes 0x80 to 0x9F. The five that Windows-1252 leaves
// unassigned keep the code of their byte, so that every name reads as some text.
// clang-format off
constexpr std::array<char32_t, 32> windows1252High {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
    0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178
};
// clang-format on

std::string fromWindows1252 (std::string_view bytes)
{
    std::string text;
    text.reserve (bytes.size() * 3);

    for (const auto byte : bytes)
    {
        const auto code = (unsigned char) byte;
        PresetFileEncoding::appendUtf8 (text, code >= 0x80 && code < 0xa0 ? windows1252High[code - 0x80] : code);
    }

    return text;
}

juce::String fromUtf8 (std::string_view utf8)
{
    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}
} // namespace

juce::String decode (std::string_view nameBytes)
{
    if (UntrustedXmlText::isStrictUtf8 (nameBytes))
        return fromUtf8 (nameBytes);

    // A NUL never reaches here from a file system; were it there, it would end the text.
    return fromUtf8 (fromWindows1252 (nameBytes.substr (0, nameBytes.find ('\0'))));
}

std::string bytesOf (const std::filesystem::path& path)
{
#if JUCE_WINDOWS
    return juce::String (path.c_str()).toStdString();
#else
    return path.native();
#endif
}

juce::String textOf (const std::filesystem::path& path)
{
    return textOfBytes (bytesOf (path));
}

juce::String textOfBytes (std::string_view all)
{
    // Nearly every path is UTF-8 throughout, and one check tells.
    if (UntrustedXmlText::isStrictUtf8 (all))
        return fromUtf8 (all);

    juce::String text;
    size_t start = 0;

    for (;;)
    {
        const auto end = all.find ('/', start);
        text += decode (all.substr (start, end == std::string_view::npos ? std::string_view::npos : end - start));

        if (end == std::string_view::npos)
            return text;

        text += '/';
        start = end + 1;
    }
}

bool isUtf8 (const std::filesystem::path& path)
{
    return isUtf8Bytes (bytesOf (path));
}

bool isUtf8Bytes (std::string_view pathBytes)
{
    return UntrustedXmlText::isStrictUtf8 (pathBytes);
}

std::filesystem::path pathOf (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    return std::filesystem::path (std::u8string (utf8.begin(), utf8.end()));
}
} // namespace FileNameText
