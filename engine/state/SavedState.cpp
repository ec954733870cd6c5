#include "engine/state/SavedState.h"

#include "engine/FilterFrequencyRanges.h"
#include "engine/ParameterLayout.h"
#include "engine/state/ParameterTrees.h"
#include "engine/state/UntrustedXmlText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace SavedState
{
namespace
{
constexpr juce::uint32 binaryXmlMagic = 0x21324356; // "VC2!", as copyXmlToBinary writes it
constexpr size_t binaryXmlHeaderBytes = 8;

bool holdsText (const juce::XmlElement& element)
{
    if (element.isTextElement())
        return true;

    for (auto* child : element.getChildIterator())
        if (holdsText (*child))
            return true;

    return false;
}

bool isAsciiDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

bool isContinuationByte (char byte)
{
    return ((unsigned char) byte & 0xc0) == 0x80;
}

// The bytes the framework took to write one character at i: a surrogate or a
// value above U+10FFFF that a text was made of is one character, however its
// bytes fail; a byte that starts no such form counts alone.
size_t encodedLengthAt (std::string_view bytes, size_t i)
{
    const auto lead = (unsigned char) bytes[i];

    if (lead < 0xc0 || lead >= 0xf8)
        return 1;

    const size_t length = lead >= 0xf0 ? 4 : (lead >= 0xe0 ? 3 : 2);

    if (i + length > bytes.size())
        return 1;

    for (size_t k = 1; k < length; ++k)
        if (! isContinuationByte (bytes[i + k]))
            return 1;

    return length;
}

// Nearly every name, which a list of thousands then keeps without a copy.
bool isStorableAsItIs (std::string_view bytes)
{
    const auto characters = std::count_if (bytes.begin(), bytes.end(), [] (char byte)
                                           { return ! isContinuationByte (byte); });
    return characters <= maxPresetNameLength && UntrustedXmlText::isStrictUtf8 (bytes);
}

void visitDepthFirst (juce::ValueTree node)
{
    migrateParamElement (node);

    for (auto child : node)
        visitDepthFirst (child);
}
} // namespace

std::unique_ptr<juce::XmlElement> readXmlFromBinary (const void* data, size_t sizeInBytes, size_t maxBytes)
{
    if (data == nullptr || sizeInBytes <= binaryXmlHeaderBytes || sizeInBytes > maxBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != binaryXmlMagic)
        return {};

    // A block shorter than its declared text was cut off somewhere; the parser
    // would still accept a lone unterminated start tag from it.
    const auto declaredLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (declaredLength > sizeInBytes - binaryXmlHeaderBytes)
        return {};

    std::string_view text (bytes + binaryXmlHeaderBytes, declaredLength);
    text = text.substr (0, text.find ('\0'));

    if (text.empty() || ! UntrustedXmlText::isSafeXml (text, { maxXmlElements, maxXmlElements }))
        return {};

    const auto xmlText = juce::String::fromUTF8 (text.data(), (int) text.size());

    if (! xmlText.trimEnd().endsWithChar ('>'))
        return {};

    return juce::parseXML (xmlText);
}

juce::ValueTree readSlotTree (const juce::MemoryBlock& blob)
{
    const auto xml = readXmlFromBinary (blob.getData(), blob.getSize(), maxSlotBytes);

    if (xml == nullptr || holdsText (*xml))
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);
    ParameterTrees::readValuesAsNumbers (tree);
    return tree;
}

bool decodeBase64Block (const juce::String& text, juce::MemoryBlock& out, size_t maxBytes)
{
    const auto trimmed = text.trim();
    const auto point = trimmed.indexOfChar ('.');

    if (point <= 0 || point > 10)
        return false;

    size_t count = 0;

    for (auto i = 0; i < point; ++i)
    {
        const auto c = trimmed[i];

        if (! isAsciiDigit (c))
            return false;

        count = count * 10 + (size_t) (c - '0');
    }

    const auto encodedChars = (size_t) (trimmed.length() - point - 1);

    if (count > maxBytes || count > encodedChars * 6 / 8)
        return false;

    juce::MemoryBlock decoded;

    if (! decoded.fromBase64Encoding (trimmed))
        return false;

    out.swapWith (decoded);
    return true;
}

bool readLeadingBool (const juce::XmlElement& element, const char* name, bool valueWhenAbsent)
{
    return element.getBoolAttribute (name, valueWhenAbsent);
}

bool readLeadingIntegerIsNonZero (const juce::XmlElement& element, const char* name, bool valueWhenAbsent)
{
    if (! element.hasAttribute (name))
        return valueWhenAbsent;

    // Read digit by digit: the framework's integer reader overflows on long
    // numbers, which could turn a non-zero value into 0.
    auto p = element.getStringAttribute (name).getCharPointer().findEndOfWhitespace();

    if (*p == '+' || *p == '-')
        ++p;

    for (; isAsciiDigit (*p); ++p)
        if (*p != '0')
            return true;

    return false;
}

void copyBlock (const juce::MemoryBlock& source, juce::MemoryBlock& target)
{
    juce::MemoryBlock copy (source);
    target.swapWith (copy);
}

// Reads a text's bytes as UTF-8, each byte that starts no well-formed character
// as U+FFFD: a text made from bytes that are no UTF-8 would be written as other
// characters, or cut where one decodes as 0.
juce::String storablePresetName (const juce::String& name)
{
    const std::string_view bytes (name.toRawUTF8());

    if (isStorableAsItIs (bytes))
        return name;

    std::string storable;
    storable.reserve (bytes.size());

    for (size_t i = 0, count = 0; i < bytes.size() && count < (size_t) maxPresetNameLength; ++count)
    {
        const auto length = UntrustedXmlText::utf8SequenceLength (bytes, i);
        storable.append (length > 0 ? bytes.substr (i, length) : std::string_view ("\xef\xbf\xbd"));
        i += length > 0 ? length : encodedLengthAt (bytes, i);
    }

    return juce::String::fromUTF8 (storable.data(), (int) storable.size());
}

juce::String formatBaselineList (const BaselineValues& values)
{
    juce::StringArray texts;

    for (auto value : values)
        texts.add (juce::String ((double) value, 9));

    return texts.joinIntoString (",");
}

// Reads no further than the last value it keeps: a list may be as long as any
// attribute value, and only its first pieces count.
BaselineValues parseBaselineList (const juce::String& text)
{
    BaselineValues values {};
    size_t numRead = 0;

    for (auto p = text.getCharPointer(); numRead < values.size() && ! p.isEmpty();)
    {
        const auto pieceStart = p;

        while (! p.isEmpty() && *p != ',')
            ++p;

        if (const auto piece = juce::String (pieceStart, p).trim(); piece.isNotEmpty())
            values[numRead++] = parseNumber (piece);

        if (! p.isEmpty())
            ++p;
    }

    return values;
}

void normaliseSlotState (juce::MemoryBlock& blob, juce::AudioProcessorValueTreeState& parameters)
{
    if (blob.isEmpty())
        return;

    auto tree = readSlotTree (blob);

    // A tree of another type is never applied; rewritten, it could outgrow the
    // slot limit (a long self-closing root gains an end tag).
    if (! tree.hasType (parameterTreeType))
        return;

    migrateFilterOffSentinels (tree);
    ParameterTrees::stripSlotExclusions (tree, parameters);

    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
}

void migrateFilterOffSentinels (juce::ValueTree& tree)
{
    if (! tree.isValid() || tree.hasProperty (filterOffSentinelsVersionId))
        return;

    visitDepthFirst (tree);
    tree.setProperty (filterOffSentinelsVersionId, 1, nullptr);
}

void migrateParamElement (juce::ValueTree& node)
{
    if (node.getType().toString() != ParameterTrees::paramType)
        return;

    const auto id = node.getProperty (ParameterTrees::idProperty).toString();
    const auto value = (float) node.getProperty (ParameterTrees::valueProperty);

    if (id == ParameterIds::outLowCutFreq && std::abs (value - FilterFrequencyRanges::lowestHz) <= 0.0001f)
        node.setProperty (ParameterTrees::valueProperty, FilterFrequencyRanges::lowCutOffValue, nullptr);
    else if (id == ParameterIds::outHighCutFreq && std::abs (value - FilterFrequencyRanges::highestHz) <= 0.0001f)
        node.setProperty (ParameterTrees::valueProperty, FilterFrequencyRanges::highCutOffValue, nullptr);
}
} // namespace SavedState
