/*
 * Checks the two gates of UntrustedXmlText. isStrictUtf8 accepts only well-formed UTF-8 without
 * NUL. isSafeXml accepts only markup within its limits: the plain subset by default, or the wider
 * hand-written markup when asked. Each test is a table of named cases run through one loop, so a
 * failure prints the row's name. The limits are built either with the first two fields
 * positionally or with designated fields.
 */
#include "engine/state/UntrustedXmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using UntrustedXmlText::isSafeXml;
using UntrustedXmlText::isStrictUtf8;

// Only the element count and depth are set, at values large enough that no case in the structural
// tables is refused for its size.
constexpr UntrustedXmlText::Limits roomy { 1000, 1000 };

// One row of a table: the input, and whether isSafeXml must accept it. The name goes into the
// failure message.
struct XmlCase
{
    const char* name;
    std::string text;
    bool safe;
};

// Concatenates piece count times; a count of zero or less gives an empty string. The count tests
// use it to build deep nesting and long runs of siblings.
std::string repeated (const std::string& piece, int count)
{
    std::string text;

    for (auto i = 0; i < count; ++i)
        text += piece;

    return text;
}
} // namespace

TEST (StrictUtf8, AcceptsWellFormedTextOnly)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool valid;
    };

    // The NUL row is built with an explicit length of 3, because constructing from the bare
    // literal would stop at the embedded NUL and test "a" instead.
    const Case cases[] = {
        { "empty", "", true },
        { "ASCII", "<a b=\"1\"/>", true },
        { "two bytes", "\xc3\xa9", true },
        { "three bytes", "\xe2\x82\xac", true },
        { "four bytes", "\xf0\x9f\x8e\xb8", true },
        { "byte-order mark", "\xef\xbb\xbf<a/>", true },
        { "highest scalar value U+10FFFF", "\xf4\x8f\xbf\xbf", true },
        { "last before the surrogates U+D7FF", "\xed\x9f\xbf", true },
        { "four-byte lead without continuations", "\xf1zzz", false },
        { "three-byte lead followed by ASCII", "\xed\x73\x56", false },
        { "three-byte leads in a row", "\xe2\xe2\xe2", false },
        { "lone continuation byte", "\x80", false },
        { "overlong slash (C0 AF)", "\xc0\xaf", false },
        { "overlong two-byte lead C1", "\xc1\xbf", false },
        { "overlong three bytes (E0 80 AF)", "\xe0\x80\xaf", false },
        { "overlong four bytes (F0 80 80 AF)", "\xf0\x80\x80\xaf", false },
        { "surrogate U+D800", "\xed\xa0\x80", false },
        { "surrogate U+DFFF", "\xed\xbf\xbf", false },
        { "above U+10FFFF (F4 90)", "\xf4\x90\x80\x80", false },
        { "lead F5", "\xf5\x80\x80\x80", false },
        { "byte FF", "\xff", false },
        { "cut off at the end", "ab\xe2\x82", false },
        { "NUL", std::string ("a\0b", 3), false },
    };

    // Each row is checked on its own, so one failure does not hide the others.
    for (const auto& c : cases)
        EXPECT_EQ (isStrictUtf8 (c.bytes), c.valid) << c.name;
}

// In the plain subset, only one XML declaration at the very start is allowed, optionally after
// white space or a byte-order mark. Comments, processing instructions, CDATA and document types
// are all refused. A "base64:" attribute name is refused only as the whole name, not when it ends
// a longer one.
TEST (SafeXml, ReadsOnlyWhatTheParserReadsTheSameWay)
{
    const XmlCase cases[] = {
        { "preset as written", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<R a=\"1\">\r\n  <PARAM id=\"x\" value=\"0.0\"/>\r\n</R>\r\n", true },
        { "declaration after white space", "  \n<?xml version=\"1.0\"?><R/>", true },
        { "byte-order mark before the declaration", "\xef\xbb\xbf<?xml version=\"1.0\"?><R/>", true },
        { "byte-order mark after the declaration", "<?xml version=\"1.0\"?>\xef\xbb\xbf<?xml version=\"1.0\"?><R/>", false },
        { "single quotes, references and markup characters in values", "<R a='&lt;b&gt;' b=\"&amp;&quot;&apos;&#65;&#x10FFFF;\" c=\"<b>\"/>", true },
        { "text with references", "<R>a &lt; b &AMP; c</R>", true },
        { "attributes without white space between them", "<R a=\"1\"b=\"2\"/>", true },
        { "invalid UTF-8 inside", "<a><b></b\xf1zzz\xf1zzz\xf1zzz>", false },
        { "processing instruction inside an element", "<a><?b?>c</a>", false },
        { "processing instruction before the root", "<?b?><a/>", false },
        { "second declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>", false },
        { "declaration that never ends", "<?xml version=\"1.0\"<a/>", false },
        { "comment", "<a><!-- x --></a>", false },
        { "comment inside a tag", "<r><a<!--\"-->><b></b></a></r>", false },
        { "CDATA", "<a><![CDATA[x]]></a>", false },
        { "document type", "<!DOCTYPE a><a/>", false },
        { "space after the '<'", "< a/>", false },
        { "stray quote inside a tag", "<r><a \"><b><b></b></b></a></r>", false },
        { "attribute without '='", "<r><a x$=\"<b><b>\"></a></r>", false },
        { "attribute value without quotes", "<a x=1/>", false },
        { "unterminated attribute value", "<a x=\"1/>", false },
        { "unknown entity", "<a>&v;</a>", false },
        { "reference without ';'", "<a x=\"&#x41\"/>", false },
        { "reference that runs past the quote", "<a x=\"&#xZ\"/><b>", false },
        { "reference to NUL", "<a>&#0;</a>", false },
        { "reference to a surrogate", "<a>&#xD800;</a>", false },
        { "reference above U+10FFFF", "<a>&#x110000;</a>", false },
        { "end tag without '>'", "<a></a", false },
        { "end tag without a start", "</a>", false },
        { "self-closing with a space before '>'", "<a/ >", false },
        { "attribute the value tree would decode as binary", "<a base64:b=\"4.AAAAAA\"/>", false },
        { "base64 inside a longer name", "<a x.base64:b=\"4.AAAAAA\"/>", true },
    };

    // With no markup argument, isSafeXml checks the plain subset.
    for (const auto& c : cases)
        EXPECT_EQ (isSafeXml (c.text, roomy), c.safe) << c.name;
}

// What people add to a file by hand is read where the parser reads it the same
// way, and only there; the plain subset above refuses all of it.
TEST (SafeXml, HandWrittenMarkupIsReadWhereTheParserReadsItAlike)
{
    // Every row here is also refused by the plain subset, as the second check in the loop
    // requires. So each accepted row shows something handWritten adds, and each refused row shows
    // where it still refuses.
    const XmlCase cases[] = {
        { "comments before, inside and after the root", "<!-- a --><?xml version=\"1.0\"?><!-- b --><r><!-- c --><p/><!-- d -->t<!-- e --></r><!-- f -->", true },
        { "markup inside a comment", "<r><!-- <?x?><![CDATA[ <!DOCTYPE &v; <b> --></r>", true },
        { "document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<r/>", true },
        { "document type naming an external file", "<!DOCTYPE r SYSTEM \"r.dtd\"><r/>", true },
        { "document type after a comment, followed by one", "<!-- a --><!DOCTYPE r><!-- b --><r/>", true },
        { "processing instructions before and after the root", "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"r.xsl\"?><r/><?after?>", true },
        { "CDATA holding markup", "<r><![CDATA[<b> &v; <!-- ]]></r>", true },
        { "document type with an internal subset", "<!DOCTYPE r [ ]><r/>", false },
        { "entity declaration", "<!DOCTYPE r [<!ENTITY v \"1\">]><r a=\"&v;\"/>", false },
        { "document type holding a '<'", "<!DOCTYPE r <x>><r/>", false },
        { "document type in lower case", "<!doctype r><r/>", false },
        { "second document type", "<!DOCTYPE r><!DOCTYPE r><r/>", false },
        { "document type after the root", "<r/><!DOCTYPE r>", false },
        { "document type inside the root", "<r><!DOCTYPE r></r>", false },
        { "unterminated document type", "<!DOCTYPE r", false },
        { "other declaration", "<!ELEMENT r ANY><r/>", false },
        { "processing instruction inside the root", "<r><?b?>c</r>", false },
        { "CDATA outside the root", "<![CDATA[x]]><r/>", false },
        { "comment inside a tag", "<r><a<!--\"-->><b></b></a></r>", false },
        { "unterminated comment", "<r><!-- a </r>", false },
        { "unterminated CDATA", "<r><![CDATA[ a </r>", false },
        { "unterminated processing instruction", "<?x <r/>", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (isSafeXml (c.text, roomy, UntrustedXmlText::Markup::handWritten), c.safe) << c.name;
        EXPECT_FALSE (isSafeXml (c.text, roomy)) << c.name << ", in the plain subset";
    }

    // A comment or instruction ends at the first terminator after its opening, as
    // in the parser, never inside the opening itself: ended early, these would
    // open one more element or level than the parser sees.
    constexpr auto handWritten = UntrustedXmlText::Markup::handWritten;
    // With maxDepth 1, only <r> may open a level. If the comment ended at "<!-->", then <b> would
    // open a second level and be refused. Acceptance shows the comment runs on to the later "-->".
    EXPECT_TRUE (isSafeXml ("<r><!--><b>--></r>", { 10, 1 }, handWritten));
    // Same as above, with the dash of "<!---" not counted as the start of the terminator.
    EXPECT_TRUE (isSafeXml ("<r><!---><b>--></r>", { 10, 1 }, handWritten));
    // With maxElements 1, only <r/> may count. If the instruction ended at "<?>", then <b> would
    // add a second element and be refused.
    EXPECT_TRUE (isSafeXml ("<?><b>?><r/>", { 1, 10 }, handWritten));
}

// Both limits are inclusive. nested(32) reaches depth 32 and passes under maxDepth 32, while 33
// fails. siblings(99) is the root plus 99 children, which makes 100 elements and meets maxElements
// 100. siblings(100) makes 101 and fails.
TEST (SafeXml, CountsElementsAndNesting)
{
    // Opens depth levels and then closes them in reverse order, giving exactly depth levels of
    // nesting.
    const auto nested = [] (int depth)
    { return repeated ("<n>", depth) + repeated ("</n>", depth); };
    // The quoted "/>" inside each value must not be read as the end of the tag.
    const auto siblings = [] (int count)
    { return "<r>" + repeated ("<n a=\"/>\"/>", count) + "</r>"; };

    EXPECT_TRUE (isSafeXml (nested (32), { 1000, 32 }));
    EXPECT_FALSE (isSafeXml (nested (33), { 1000, 32 }));
    EXPECT_TRUE (isSafeXml (siblings (99), { 100, 2 })) << "self-closing elements open no level";
    EXPECT_FALSE (isSafeXml (siblings (100), { 100, 2 }));

    // A file of about 60 KB nests 10,000 deep behind a comment that hides a quote;
    // it is refused before any parser sees it, however deep a limit allows.
    const auto hiddenNesting = "<r><a<!--\"-->>" + repeated ("<b>", 10000);
    // The limits are far above 10,000, so the refusal comes from the comment inside the tag, not
    // from counting.
    EXPECT_FALSE (isSafeXml (hiddenNesting, { 1 << 30, 1 << 30 }));
    // Without the comment, 10,000 unclosed levels are still refused when depth is capped at 32.
    EXPECT_FALSE (isSafeXml (repeated ("<b>", 10000), { 1 << 30, 32 }));
}

TEST (SafeXml, CountsAttributesValueBytesAndReferences)
{
    // The attribute and reference limits are totals for the whole document, not per element. The
    // value-byte limit applies to each value's bytes as written.
    constexpr UntrustedXmlText::Limits limits { .maxElements = 1000, .maxDepth = 1000, .maxAttributes = 3, .maxAttributeValueBytes = 8, .maxCharacterReferences = 4 };

    // "&lt;&gt;x" is 4 + 4 + 1 = 9 bytes as written, which is past 8, even though it decodes to 3
    // characters. At the limit there are 2 references in the value and 2 in the text, making 4;
    // one more &quot; makes 5.
    const XmlCase cases[] = {
        { "attributes at the limit", "<r a=\"\"><b c=\"\" d=\"\"/></r>", true },
        { "attributes counted over the whole document", "<r a=\"\"><b c=\"\" d=\"\"/><b e=\"\"/></r>", false },
        { "value at the limit", "<r a='12345678'/>", true },
        { "value past the limit", "<r a='123456789'/>", false },
        { "references count as their text", "<r a=\"&lt;&gt;x\"/>", false },
        { "references at the limit, in values and text", "<r a=\"&lt;&gt;\">&amp;&#x42;</r>", true },
        { "references past the limit", "<r a=\"&lt;&gt;\">&amp;&#x42;&quot;</r>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isSafeXml (c.text, limits), c.safe) << c.name;
}
