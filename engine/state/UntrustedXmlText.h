#pragma once

#include <string_view>

// The checks that every reader of untrusted XML text (a saved state, a slot blob,
// a preset file) makes before the framework's parser sees the text. The parser
// trusts its input: invalid UTF-8 makes it read past the end, a processing
// instruction inside an element makes it loop for ever, and it recurses once per
// level of nesting. So the text must be strict UTF-8 and follow a plain subset of
// XML that the scan below reads exactly as the parser does.
namespace UntrustedXmlText
{
struct Limits
{
    int maxElements;
    int maxDepth;

    // Far beyond what any state, slot or preset of ours holds: 25 attributes in all
    // (a preset: id and value on each parameter, one on the root), values no longer
    // than a preset name of 4096 characters with each written as a reference (40 KB),
    // and 8192 references (two such names). The parser appends a reference to an
    // attribute value by copying the value so far, and keeps every attribute name in
    // a pool shared by the whole process: these bound the time both take.
    int maxAttributes = 256;
    size_t maxAttributeValueBytes = 64 * 1024;
    int maxCharacterReferences = 16 * 1024;
};

// Well-formed UTF-8: correct continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF, and no NUL (the parser stops at one). A leading
// byte-order mark is a valid character and passes.
bool isStrictUtf8 (std::string_view bytes);

// The length of the well-formed sequence that starts at i, or 0 when there is none.
size_t utf8SequenceLength (std::string_view bytes, size_t i);

enum class Markup
{
    // What the plug-in writes: no "<!" at all and no "<?" after the declaration.
    plain,

    // Also what people add by hand, where the parser reads it as this scan does:
    // comments outside tags, processing instructions outside the root element,
    // CDATA sections inside it, and one document type before it, without an
    // internal subset (so no entity can be declared).
    handWritten
};

// Strict UTF-8 holding, after an optional byte-order mark, at most one leading XML
// declaration and otherwise only elements, quoted attributes, text, the
// predefined or numeric character references and the markup allowed above; no
// other "<!" or "<?", and no attribute whose name starts with "base64:" (a value
// tree made from the document would decode it unchecked).
// Every start tag counts towards limits.maxElements and opens a level towards
// limits.maxDepth unless it closes itself; every attribute counts towards
// limits.maxAttributes, and every reference, in values and in text, towards
// limits.maxCharacterReferences.
bool isSafeXml (std::string_view bytes, Limits limits, Markup markup = Markup::plain);
} // namespace UntrustedXmlText
