#include "PresetFileReader.h"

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
    const auto bytesRead = stream.readIntoMemoryBlock (data, maxFileBytes + 1);
    return bytesRead > 0 && bytesRead <= (size_t) maxFileBytes;
}
} // namespace

std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! readBounded (file, data))
        return nullptr;

    std::string_view text (static_cast<const char*> (data.getData()), data.getSize());

    // Text editors may start the file with a byte-order mark.
    if (text.starts_with ("\xEF\xBB\xBF"))
        text.remove_prefix (3);

    if (! UntrustedXmlText::isSafeXml (text, { std::numeric_limits<int>::max(), maxNestingDepth }))
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
}
} // namespace PresetFileReader
