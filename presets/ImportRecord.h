#pragma once

#include <juce_core/juce_core.h>

#include <set>

// The store's record of the earlier presets it has imported: one key, the preset's
// path inside its earlier folder, a line. Keys are written escaped, so that every
// path reads back as it was, line breaks included; a record of plain paths, one a
// line, as the store wrote it before, reads as it always did.
namespace ImportRecord
{
using Keys = std::set<juce::String>;

// A record that is missing or cannot be read counts as empty.
Keys read (const juce::File& record);

bool write (const juce::File& record, const Keys& keys);
} // namespace ImportRecord
