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
};

// Well-formed UTF-8: correct continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF, and no NUL (the parser stops at one). A leading
// byte-order mark is a valid character and passes.
bool isStrictUtf8 (std::string_view bytes);

// Strict UTF-8 holding, after an optional byte-order mark, at most one leading XML
// declaration and otherwise only elements, quoted attributes, text and the
// predefined or numeric character references; no "<!" (document types, comments,
// CDATA) and no "<?" elsewhere.
// Every start tag counts towards limits.maxElements and opens a level towards
// limits.maxDepth unless it closes itself.
bool isSafeXml (std::string_view bytes, Limits limits);
} // namespace UntrustedXmlText
