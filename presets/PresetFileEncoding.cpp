/*
 * Turns a preset file's raw bytes into UTF-8 text. toUtf8 looks at a leading byte-order mark: it
 * drops a UTF-8 mark, and sends UTF-16 of either byte order to fromUtf16. Text without a mark is
 * kept as it stands when it is strict UTF-8, and is otherwise read byte by byte as Latin-1. Both
 * decoders write each character through appendUtf8.
 */
#include "PresetFileEncoding.h"

#include "engine/state/UntrustedXmlText.h"

#include <cstdint>

namespace PresetFileEncoding
{
namespace
{
bool isHighSurrogate (std::uint32_t unit)
{
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool isLowSurrogate (std::uint32_t unit)
{
    return unit >= 0xdc00 && unit <= 0xdfff;
}

std::optional<std::string> fromUtf16 (std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;

    const auto unitAt = [&] (size_t i)
    {
        const auto first = (std::uint32_t) (unsigned char) bytes[i];
        const auto second = (std::uint32_t) (unsigned char) bytes[i + 1];
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };

    std::string text;
    // Each two-byte unit becomes at most three bytes of UTF-8, and a four-byte surrogate pair
    // becomes four bytes.
    text.reserve (bytes.size() * 3 / 2);

    for (size_t i = 0; i < bytes.size(); i += 2)
    {
        auto code = unitAt (i);

        // The i + 3 check makes sure both bytes of the following unit exist. For example, a pair
        // in a 4-byte body passes at i = 0 because 3 < 4.
        if (isHighSurrogate (code) && i + 3 < bytes.size() && isLowSurrogate (unitAt (i + 2)))
        {
            // For example, 0xd83d followed by 0xdc00 gives 0x10000 + (0x3d << 10) + 0 = 0x1f400.
            code = 0x10000 + ((code - 0xd800) << 10) + (unitAt (i + 2) - 0xdc00);
            i += 2;
        }
        else if (isHighSurrogate (code) || isLowSurrogate (code))
        {
            return std::nullopt;
        }

        appendUtf8 (text, code);
    }

    return text;
}

std::string fromLatin1 (std::string_view bytes)
{
    std::string text;
    // A byte below 0x80 stays one byte, and any other byte becomes two.
    text.reserve (bytes.size() * 2);

    for (const auto byte : bytes)
        appendUtf8 (text, (unsigned char) byte);

    return text;
}
} // namespace

void appendUtf8 (std::string& out, std::uint32_t code)
{
    if (code < 0x80)
    {
        out += (char) code;
    }
    else if (code < 0x800)
    {
        out += (char) (0xc0 | (code >> 6));
        out += (char) (0x80 | (code & 0x3f));
    }
    else if (code < 0x10000)
    {
        out += (char) (0xe0 | (code >> 12));
        out += (char) (0x80 | ((code >> 6) & 0x3f));
        out += (char) (0x80 | (code & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (code >> 18));
        out += (char) (0x80 | ((code >> 12) & 0x3f));
        out += (char) (0x80 | ((code >> 6) & 0x3f));
        out += (char) (0x80 | (code & 0x3f));
    }
}

std::optional<std::string> toUtf8 (std::string_view bytes)
{
    if (bytes.starts_with ("\xef\xbb\xbf"))
        bytes.remove_prefix (3);
    else if (bytes.starts_with ("\xff\xfe"))
        return fromUtf16 (bytes.substr (2), false);
    else if (bytes.starts_with ("\xfe\xff"))
        return fromUtf16 (bytes.substr (2), true);

    // This test runs only after a UTF-8 mark has been removed, so the mark never reaches the
    // returned text.
    if (UntrustedXmlText::isStrictUtf8 (bytes))
        return std::string (bytes);

    return fromLatin1 (bytes);
}
} // namespace PresetFileEncoding
