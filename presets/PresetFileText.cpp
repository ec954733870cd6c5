/*
 * Serialises a value tree to preset-file XML text and refuses any text that the preset reader
 * would reject.
 */
#include "PresetFileText.h"

#include "PresetFileReader.h"

namespace PresetFileText
{
std::optional<juce::MemoryBlock> write (const juce::ValueTree& tree)
{
    const auto xml = tree.createXml();

    if (xml == nullptr)
        return std::nullopt;

    juce::MemoryOutputStream text;
    xml->writeTo (text);

    // The written text is parsed again here, under the same limits that apply when the file is
    // loaded.
    if (PresetFileReader::readDocument (std::string_view (static_cast<const char*> (text.getData()), text.getDataSize())) == nullptr)
        return std::nullopt;

    return text.getMemoryBlock();
}
} // namespace PresetFileText
