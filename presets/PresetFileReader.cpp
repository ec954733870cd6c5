#include "PresetFileReader.h"

#include "PresetFileEncoding.h"
#include "PresetPaths.h"
#include "engine/state/UntrustedXmlText.h"

#include <limits>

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
    return stream.readIntoMemoryBlock (data, maxFileBytes + 1) > 0;
}
} // namespace

std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! readBounded (file, data))
        return nullptr;

    return readDocument (std::string_view (static_cast<const char*> (data.getData()), data.getSize()));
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
