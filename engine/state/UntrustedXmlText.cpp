#include "engine/state/UntrustedXmlText.h"

#include <cstdint>

namespace UntrustedXmlText
{
namespace
{
bool isContinuation (unsigned char c, unsigned char low = 0x80, unsigned char high = 0xbf)
{
    return c >= low && c <= high;
}

// The length of the well-formed sequence at i, or 0 when there is none.
size_t sequenceLength (std::string_view bytes, size_t i)
{
    const auto byteAt = [&] (size_t k)
    { return i + k < bytes.size() ? (unsigned char) bytes[i + k] : (unsigned char) 0; };
    const auto lead = byteAt (0);

    if (lead >= 0x01 && lead <= 0x7f)
        return 1;

    if (lead >= 0xc2 && lead <= 0xdf)
        return isContinuation (byteAt (1)) ? 2 : 0;

    if (lead >= 0xe0 && lead <= 0xef)
    {
        // E0 would allow overlong forms below U+0800, ED the surrogates.
        const auto low = lead == 0xe0 ? (unsigned char) 0xa0 : (unsigned char) 0x80;
        const auto high = lead == 0xed ? (unsigned char) 0x9f : (unsigned char) 0xbf;
        return isContinuation (byteAt (1), low, high) && isContinuation (byteAt (2)) ? 3 : 0;
    }

    if (lead >= 0xf0 && lead <= 0xf4)
    {
        // F0 would allow overlong forms below U+10000, F4 values above U+10FFFF.
        const auto low = lead == 0xf0 ? (unsigned char) 0x90 : (unsigned char) 0x80;
        const auto high = lead == 0xf4 ? (unsigned char) 0x8f : (unsigned char) 0xbf;
        return isContinuation (byteAt (1), low, high) && isContinuation (byteAt (2)) && isContinuation (byteAt (3)) ? 4 : 0;
    }

    return 0;
}

bool isAsciiDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit (char c)
{
    return isAsciiDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The parser's own name characters, in their ASCII range; a name that runs on
// into other characters is refused, whatever the parser would make of it.
bool isNameCharacter (char c)
{
    return isAsciiDigit (c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isWhitespace (char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool startsWithIgnoringCase (std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;

    for (size_t i = 0; i < prefix.size(); ++i)
    {
        const auto c = text[i];
        const auto lower = c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c;

        if (lower != prefix[i])
            return false;
    }

    return true;
}

// Walks the text the way the framework's parser does, refusing everything outside
// the subset it reads the same way.
class Scanner
{
public:
    Scanner (std::string_view textToScan, Limits limitsToKeep, Markup markupToAllow)
        : text (textToScan)
        , limits (limitsToKeep)
        , markup (markupToAllow)
    {
    }

    bool scan()
    {
        // A byte-order mark may come first, as the framework's document reader allows.
        if (text.starts_with ("\xef\xbb\xbf"))
            pos = 3;

        skipWhitespace();
        skipDeclaration();

        while (ok && pos < text.size())
        {
            const auto c = text[pos];

            if (c == '<')
                readMarkup();
            else if (c == '&')
                readReference();
            else
                ++pos;
        }

        return ok;
    }

private:
    char peek (size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }

    void refuse() { ok = false; }

    void skipWhitespace()
    {
        while (pos < text.size() && isWhitespace (text[pos]))
            ++pos;
    }

    void skipDeclaration()
    {
        if (! text.substr (pos).starts_with ("<?xml"))
            return;

        const auto end = text.find ("?>", pos + 2);

        if (end == std::string_view::npos)
            refuse();
        else
            pos = end + 2;
    }

    void readMarkup()
    {
        const auto next = peek (1);

        if (next == '/')
            readEndTag();
        else if (isNameCharacter (next))
            readStartTag();
        else if (markup == Markup::handWritten)
            readHandWrittenMarkup();
        else
            refuse(); // "<!", "<?", or no name straight after the '<'
    }

    // Each ends where the parser ends it: at the first terminator after its opening.
    // Inside a tag the parser would skip a comment or instruction as white space,
    // and inside an element it loops on an instruction followed by text, so
    // neither gets this far: a tag holds only attributes, and instructions stay
    // outside the root.
    void readHandWrittenMarkup()
    {
        const auto rest = text.substr (pos);

        if (rest.starts_with ("<!--"))
            skipPast ("-->", 4);
        else if (depth > 0 && rest.starts_with ("<![CDATA["))
            skipPast ("]]>", 9);
        else if (depth == 0 && rest.starts_with ("<?"))
            skipPast ("?>", 2);
        else if (depth == 0 && elements == 0 && ! sawDocumentType && rest.starts_with ("<!DOCTYPE"))
            readDocumentType();
        else
            refuse();
    }

    void skipPast (std::string_view terminator, size_t openingLength)
    {
        const auto end = text.find (terminator, pos + openingLength);

        if (end == std::string_view::npos)
            refuse();
        else
            pos = end + terminator.size();
    }

    // The parser reads a document type up to its balancing '>'; one without a
    // '<' ends at the first '>'. Without a '[' it declares nothing, and the only
    // references left (predefined and numeric) never consult it.
    void readDocumentType()
    {
        sawDocumentType = true;
        const auto end = text.find_first_of ("<>[", pos + 9);

        if (end == std::string_view::npos || text[end] != '>')
            refuse();
        else
            pos = end + 1;
    }

    // The parser closes the innermost element at any "</", whatever name follows.
    void readEndTag()
    {
        const auto end = text.find ('>', pos);

        if (end == std::string_view::npos || --depth < 0)
            refuse();
        else
            pos = end + 1;
    }

    void readStartTag()
    {
        ++pos;
        skipName();

        if (++elements > limits.maxElements)
            return refuse();

        for (;;)
        {
            skipWhitespace();

            if (peek() == '/' && peek (1) == '>')
            {
                pos += 2;
                return;
            }

            if (peek() == '>')
            {
                ++pos;

                if (++depth > limits.maxDepth)
                    refuse();

                return;
            }

            if (++attributes > limits.maxAttributes || ! isNameCharacter (peek()) || ! readAttribute())
                return refuse();
        }
    }

    bool readAttribute()
    {
        const auto nameStart = pos;
        skipName();

        if (text.substr (nameStart, pos - nameStart).starts_with ("base64:"))
            return false;

        skipWhitespace();

        if (peek() != '=')
            return false;

        ++pos;
        skipWhitespace();
        const auto quote = peek();

        if (quote != '"' && quote != '\'')
            return false;

        const auto valueStart = ++pos;

        while (ok && pos < text.size())
        {
            const auto c = text[pos];

            if (c == quote)
            {
                const auto valueBytes = pos++ - valueStart;
                return valueBytes <= limits.maxAttributeValueBytes;
            }

            if (c == '&')
                readReference();
            else
                ++pos;
        }

        return false;
    }

    void skipName()
    {
        while (pos < text.size() && isNameCharacter (text[pos]))
            ++pos;
    }

    // Only the forms whose end the parser finds where this scan does: the five
    // predefined entities and numeric references to a character other than NUL.
    void readReference()
    {
        if (++references > limits.maxCharacterReferences)
            return refuse();

        const auto rest = text.substr (pos + 1);

        for (std::string_view named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (startsWithIgnoringCase (rest, named))
            {
                pos += 1 + named.size();
                return;
            }
        }

        if (! rest.starts_with ('#'))
            return refuse();

        const auto hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
        const auto maxDigits = hex ? 6 : 7; // enough for U+10FFFF
        std::uint32_t code = 0;
        size_t i = hex ? 2 : 1;

        for (auto digits = 0; i < rest.size() && rest[i] != ';'; ++i)
        {
            const auto c = rest[i];

            if (++digits > maxDigits || ! (hex ? isHexDigit (c) : isAsciiDigit (c)))
                return refuse();

            const auto value = isAsciiDigit (c) ? c - '0' : (c | 0x20) - 'a' + 10;
            code = code * (hex ? 16u : 10u) + (std::uint32_t) value;
        }

        const auto isSurrogate = code >= 0xd800 && code <= 0xdfff;

        if (i >= rest.size() || code == 0 || code > 0x10ffff || isSurrogate)
            return refuse();

        pos += 1 + i + 1;
    }

    std::string_view text;
    Limits limits;
    Markup markup;
    size_t pos = 0;
    int elements = 0;
    int depth = 0;
    int attributes = 0;
    int references = 0;
    bool sawDocumentType = false;
    bool ok = true;
};
} // namespace

size_t utf8SequenceLength (std::string_view bytes, size_t i)
{
    return sequenceLength (bytes, i);
}

bool isStrictUtf8 (std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();)
    {
        const auto length = sequenceLength (bytes, i);

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}

bool isSafeXml (std::string_view bytes, Limits limits, Markup markup)
{
    return isStrictUtf8 (bytes) && Scanner (bytes, limits, markup).scan();
}
} // namespace UntrustedXmlText
