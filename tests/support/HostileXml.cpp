/*
 * Builds XML elements padded to an exact byte count in one of five growth shapes, and wraps text
 * in the binary framing used for saved states. element subtracts the fixed parts from the
 * requested size and grows the shape inside the remaining room. It then fills what is left with
 * spaces inside the start tag. stateWithSlotA builds a whole saved state and frames it through
 * binaryXml.
 */
#include "HostileXml.h"

#include <functional>

namespace HostileXml
{
namespace
{
constexpr size_t referencesPerValue = 4096;

// Appends pieces while they fit in room bytes.
void appendWhileFits (std::string& text, size_t room, const std::function<std::string (int)>& pieceAt)
{
    for (auto i = 0;; ++i)
    {
        const auto piece = pieceAt (i);

        // Stops at the first piece that would overflow, so pieces are never cut and the text may
        // end short of room; the caller pads the rest.
        if (text.size() + piece.size() > room)
            return;

        text += piece;
    }
}

std::string repeated (const std::string& piece, size_t count)
{
    std::string text;
    text.reserve (piece.size() * count);

    for (size_t i = 0; i < count; ++i)
        text += piece;

    return text;
}
} // namespace

const char* nameOf (Shape shape)
{
    switch (shape)
    {
        case Shape::manyAttributes:
            return "many attributes";
        case Shape::longAttributeValue:
            return "long attribute value";
        case Shape::manyReferences:
            return "many references";
        case Shape::manyElements:
            return "many elements";
        case Shape::deepNesting:
            return "deep nesting";
    }

    // Reached only for a value outside the enumeration.
    return "";
}

std::string element (Shape shape, const std::string& tag, const std::string& attributes, const std::string& children, size_t bytes)
{
    const auto head = "<" + tag + " " + attributes;
    const auto tail = "</" + tag + ">";
    // The 1 counts the '>' that closes the start tag. Example: tag "a", no attributes and no
    // children give head "<a " (3) and tail "</a>" (4), so fixedBytes is 8, and bytes 100 leaves
    // room 92.
    const auto fixedBytes = head.size() + 1 + children.size() + tail.size();
    jassert (bytes >= fixedBytes);
    const auto room = bytes - fixedBytes;

    std::string grown;

    switch (shape)
    {
        case Shape::manyAttributes:
            appendWhileFits (grown, room, [] (int i)
                             { return " a" + std::to_string (i) + "=\"\""; });
            break;

        case Shape::longAttributeValue:
            // The 5 is the length of ' v="' and the closing quote wrapped around the run of x, so
            // the attribute fills room exactly.
            grown = " v=\"" + std::string (room - std::min (room, (size_t) 5), 'x') + "\"";
            break;

        case Shape::manyReferences:
            // The last value takes the references that still fit.
            for (auto i = 0;; ++i)
            {
                const auto start = " r" + std::to_string (i) + "=\"";
                const auto used = grown.size() + start.size() + 1;
                // used counts what is written so far, the next attribute's start and its closing
                // quote; each "&lt;" takes 4 bytes. Example: room 100 and start ' r0="' (5) give
                // used 6 and 23 references, 98 bytes in all. The next start would need 104, so the
                // loop ends and 2 bytes are left to pad.
                const auto references = used < room ? std::min ((room - used) / 4, referencesPerValue) : 0;

                if (references == 0)
                    break;

                grown += start + repeated ("&lt;", references) + "\"";
            }
            break;

        case Shape::manyElements:
            appendWhileFits (grown, room, [] (int)
                             { return std::string ("<e/>"); });
            break;

        case Shape::deepNesting:
        {
            // Each level costs 7 bytes, "<n>" plus "</n>", so at most 6 bytes are left for
            // padding.
            const auto depth = room / 7;
            grown = repeated ("<n>", depth) + repeated ("</n>", depth);
            break;
        }
    }

    // Child shapes go after the given children; attribute shapes go in the start tag. Either way
    // the padding sits in the start tag before '>', so the result is exactly bytes long.
    const auto isChildShape = shape == Shape::manyElements || shape == Shape::deepNesting;
    const auto padding = std::string (room - grown.size(), ' ');

    if (isChildShape)
        return head + padding + ">" + children + grown + tail;

    return head + grown + padding + ">" + children + tail;
}

juce::MemoryBlock binaryXml (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    // The trailing zero byte completes the framing: 4 header bytes, 4 length bytes and this 1 make
    // the block binaryXmlFramingBytes longer than the text.
    out.writeByte (0);
    out.flush();
    return block;
}

juce::MemoryBlock stateWithSlotA (const juce::MemoryBlock& slotBlob)
{
    // The slot blob travels as base64 text inside STATE_A, and the whole document is framed like
    // any saved state.
    return binaryXml ("<ZRXStateV3_RESET isStateA=\"1\" globalBypassOn=\"1\"><STATE_A>" + slotBlob.toBase64Encoding().toStdString() + "</STATE_A><UI presetA=\"User/Known\"/></ZRXStateV3_RESET>");
}
} // namespace HostileXml
