#pragma once

#include <juce_core/juce_core.h>

#include <set>
#include <string>

// The store's record of the earlier presets it has imported: one key, the bytes of
// the preset's path inside its earlier folder, a line. Keys are written escaped, so
// that every path reads back byte for byte, line breaks and names that are not
// UTF-8 included; a record of plain paths, one a line, as the store wrote it
// before, reads as it always did.
namespace ImportRecord
{
using Keys = std::set<std::string>;

// A record that is missing or cannot be read counts as empty.
Keys read (const juce::File& record);

bool write (const juce::File& record, const Keys& keys);
} // namespace ImportRecord
