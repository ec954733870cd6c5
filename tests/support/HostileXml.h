#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <string>

// XML whose cost to read grows with its size in one direction each, built to any
// size: the hostile-input tests, the host tests, the load benchmark and the fuzz
// seeds share them.
namespace HostileXml
{
enum class Shape
{
    manyAttributes, // unique names, as many as fit
    longAttributeValue, // one value filling the document
    manyReferences, // values of up to 4096 "&lt;" each, as many as fit
    manyElements, // empty children, as many as fit
    deepNesting, // elements inside each other, as deep as fits
};

inline constexpr std::array allShapes { Shape::manyAttributes, Shape::longAttributeValue, Shape::manyReferences, Shape::manyElements, Shape::deepNesting };

const char* nameOf (Shape shape);

// The element <tag attributes ...>children ...</tag> grown in the shape to exactly
// `bytes` bytes of text (white space in the start tag makes up the last few).
std::string element (Shape shape, const std::string& tag, const std::string& attributes, const std::string& children, size_t bytes);

// The text framed as copyXmlToBinary frames it: "VC2!", the text's length in bytes,
// the text and a zero byte, so 9 bytes more than the text.
juce::MemoryBlock binaryXml (const std::string& text);
inline constexpr size_t binaryXmlFramingBytes = 9;

// A saved state with slot A active, holding the blob and named "User/Known", and
// the bypass on.
juce::MemoryBlock stateWithSlotA (const juce::MemoryBlock& slotBlob);
} // namespace HostileXml
