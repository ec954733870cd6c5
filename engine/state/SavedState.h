#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The saved-state format and its guards. Everything read here comes from a host
// project, a slot or the clipboard and is treated as hostile: sizes, element
// counts and encodings are bounded before the framework's readers see them.
namespace SavedState
{
inline constexpr int numBaselineValues = 11;
using BaselineValues = std::array<float, numBaselineValues>;

inline constexpr const char* rootTag = "ZRXStateV3_RESET";
inline constexpr const char* slotATag = "STATE_A";
inline constexpr const char* slotBTag = "STATE_B";
inline constexpr const char* uiTag = "UI";
inline constexpr const char* pluginVersion = "1.3.2";

// A slot as written takes about 500 bytes and a state 1.3 KB; the largest state we
// write, both slots full and both preset names as long as a path (4096 characters)
// with each character written as the longest reference, takes 84 KB. The limits
// leave three times that, with room for two slots at their own limit; every load's
// work grows with them.
inline constexpr size_t maxStateBytes = 256 * 1024;
inline constexpr size_t maxSlotBytes = 64 * 1024;

// A preset name is a preset's path below its folder, so never longer than a path;
// a slot cuts a longer one, so that the state written back fits the limits.
inline constexpr int maxPresetNameLength = 4096;

// Our documents hold a handful of elements; the framework's parser and the trees
// made from it recurse once per level, so the element count also bounds the stack.
inline constexpr int maxXmlElements = 256;

// Reads binary XML as written by copyXmlToBinary. Nothing for a block larger than
// maxBytes or shorter than the text it declares, a text that does not end its
// markup or that UntrustedXmlText refuses (with at most maxXmlElements elements),
// or no element at all.
std::unique_ptr<juce::XmlElement> readXmlFromBinary (const void* data, size_t sizeInBytes, size_t maxBytes);

// The parameter tree inside a slot blob, read with the guards above; invalid when
// the blob cannot be read or any element in it holds text. Its values are read as
// numbers (ParameterTrees::readValuesAsNumbers).
juce::ValueTree readSlotTree (const juce::MemoryBlock& blob);

// Decodes the framework's base64 text ("count.characters") into out. The count
// must be plain digits, no more than the characters can carry and no more than
// maxBytes; out changes only on success.
bool decodeBase64Block (const juce::String& text, juce::MemoryBlock& out, size_t maxBytes);

// Copies a blob. The framework's copy assignment hands memcpy a null pointer when
// the source is empty.
void copyBlock (const juce::MemoryBlock& source, juce::MemoryBlock& target);

// Attribute readers of the state document.
bool readLeadingBool (const juce::XmlElement& element, const char* name, bool valueWhenAbsent);
bool readLeadingIntegerIsNonZero (const juce::XmlElement& element, const char* name, bool valueWhenAbsent);

// A preset name as a slot stores it, so that the state it is written into reads
// back as it was written: strict UTF-8, cut to maxPresetNameLength characters,
// with U+FFFD in place of each byte that begins no well-formed character (which
// the writer would put as another character, a reference the reader refuses, or
// the end of the text).
juce::String storablePresetName (const juce::String& name);

juce::String formatBaselineList (const BaselineValues& values);
BaselineValues parseBaselineList (const juce::String& text);

// Rewrites a stored slot blob in the current form (migrated, in the form a slot
// stores, ParameterTrees::stripSlotExclusions); a blob that cannot be read, or holds
// a tree of another type, stays as it is.
void normaliseSlotState (juce::MemoryBlock& blob, juce::AudioProcessorValueTreeState& parameters);

// Brings a parameter tree without the "off" encoding marker to it: a low cut at
// 10 Hz and a high cut at 20000 Hz meant "off" in the earlier encoding.
void migrateFilterOffSentinels (juce::ValueTree& tree);
void migrateParamElement (juce::ValueTree& node);
} // namespace SavedState
