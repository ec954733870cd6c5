/*
 * Checks what loading a preset file does to the parameters of a ParameterHost: which entries
 * apply, which are skipped, and which files leave the state exactly as it was. presetText builds
 * the XML for a list of id and value pairs, the fixture's load writes it into the user folder and
 * hands it to the store, and snapshots taken before and after are compared. Other tests read files
 * through PresetFileReader directly, covering text encodings, the size limit and bytes that are
 * not UTF-8.
 */
#include "ParameterHost.h"
#include "PresetTestSupport.h"
#include "presets/PresetFileReader.h"
#include "presets/PresetPaths.h"
#include "presets/PresetManager.h"
#include "support/HostileXml.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using ParamList = std::vector<std::pair<juce::String, juce::String>>;

// Builds an XML declaration, the given root carrying filterOffSentinelsVersion="1", and one PARAM
// element per pair in list order, with ids and values inserted as given.
juce::String presetText (const ParamList& params, const juce::String& root = "ZRXParamsV3_RESET")
{
    juce::String text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" << root << " filterOffSentinelsVersion=\"1\">\n";

    for (const auto& [id, value] : params)
        text << "  <PARAM id=\"" << id << "\" value=\"" << value << "\"/>\n";

    return text + "</" + root + ">\n";
}

class PresetLoading : public ::testing::Test
{
protected:
    TemporaryHome home;
    ParameterHost host;
    PresetManager store { host.parameters, "ZRX", home.applicationDataFolder(), home.folder().getChildFile ("common") };
    juce::File userPreset = store.presetsFolder.getChildFile ("User/Test.kyv");

    // Ignores whether the store accepted the file; tests judge by the parameters instead.
    void load (const juce::String& text, const juce::File& file)
    {
        writeText (file, text);
        store.loadPresetFile (file);
    }

    void load (const juce::String& text) { load (text, userPreset); }

    // The tolerance is 0.001 of the expected value's size but never under 0.001: 8000 allows 8,
    // -2.25 allows 0.00225 and 0.5 allows 0.001.
    void expectValue (const juce::String& id, float expected) const
    {
        EXPECT_NEAR (host.valueOf (id), expected, 1.0e-3f * std::max (1.0f, std::abs (expected))) << id;
    }

    // Moves every parameter away from its default, so that a change shows.
    void setNonDefaultState()
    {
        host.setValue ("inputGain", 4.0f);
        host.setValue ("tubeMix", 55.0f);
        host.setValue ("tonePost", 1.0f);
        host.setValue ("trafoOn", 0.0f);
        host.setValue ("clipMode", 2.0f);
    }
};
} // namespace

TEST_F (PresetLoading, AppliesEveryParameter)
{
    const std::map<juce::String, float> values {
        { "bypassOn", 1.0f },
        { "inputGain", 3.5f },
        { "outputGain", -2.25f },
        { "trafoOn", 0.0f },
        { "outLowCutFreq", 120.0f },
        { "outHighCutFreq", 8000.0f },
        { "globalMix", 75.0f },
        { "clipMode", 2.0f },
        { "tonePost", 1.0f },
        { "toneTilt", 30.0f },
        { "tubeMix", 40.0f },
        { "tapeMix", 60.0f },
    };

    ParamList params;

    for (const auto& [id, value] : values)
        params.emplace_back (id, juce::String (value));

    load (presetText (params));

    // The layout has exactly these twelve parameters, so the file covers every one.
    ASSERT_EQ (host.snapshot().size(), values.size());

    for (const auto& [id, value] : values)
        expectValue (id, value);
}

TEST_F (PresetLoading, AcceptsAByteOrderMark)
{
    // Written as UTF-8, the mark is the bytes EF BB BF.
    load (juce::String::charToString (0xFEFF) + presetText ({ { "tubeMix", "33" }, { "tonePost", "1" } }));
    // Confirms the mark really reached the file as bytes, so it is the reader that must cope with
    // it.
    ASSERT_EQ ((juce::uint8) bytesOf (userPreset)[0], 0xEF);
    expectValue ("tubeMix", 33.0f);
    expectValue ("tonePost", 1.0f);
}

// Files edited by hand load as the parser reads them: each sets tubeMix to 33 and
// tonePost on, and what a comment or CDATA section holds is no entry.
TEST_F (PresetLoading, ReadsWhatPeopleAddByHand)
{
    // Splits the document after its declaration line so additions can go between the declaration
    // and the root.
    const auto plain = presetText ({ { "tubeMix", "33" }, { "tonePost", "1" } });
    const auto declaration = plain.upToFirstOccurrenceOf ("\n", true, false);
    const auto body = plain.fromFirstOccurrenceOf ("\n", false, false);
    // hiddenEntry would set tubeMix to 5 if a comment or CDATA section were read as markup, so
    // ending at 33 shows it was not.
    const juce::String hiddenEntry ("<PARAM id=\"tubeMix\" value=\"5\"/>");
    const juce::String tonePostEntry ("  <PARAM id=\"tonePost\"");

    const std::pair<const char*, juce::String> cases[] {
        { "comment at the top", declaration + "<!-- warm, for vocals -->\n" + body },
        { "comment inside the root", plain.replace (tonePostEntry, "  <!-- was " + hiddenEntry + " -->\n" + tonePostEntry) },
        { "comment after the root", plain + "<!-- " + juce::String::repeatedString ("notes ", 180) + "-->\r\n" },
        { "document type", declaration + "<!DOCTYPE ZRXParamsV3_RESET>\n" + body },
        { "document type naming a file", declaration + "<!DOCTYPE ZRXParamsV3_RESET SYSTEM \"zrx.dtd\">\n" + body },
        { "style sheet instruction", declaration + "<?xml-stylesheet type=\"text/xsl\" href=\"preset.xsl\"?>\n" + body },
        { "CDATA section", plain.replace (tonePostEntry, "  <![CDATA[ " + hiddenEntry + " & more ]]>\n" + tonePostEntry) },
    };

    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        // Both values are reset so each case must set them again itself.
        host.setValue ("tubeMix", 0.0f);
        host.setValue ("tonePost", 0.0f);
        writeText (userPreset, text);

        EXPECT_TRUE (store.loadPresetFile (userPreset));
        expectValue ("tubeMix", 33.0f);
        expectValue ("tonePost", 1.0f);
    }
}

// A preset that a text editor saved as UTF-16 or Latin-1 reads as the same text.
TEST_F (PresetLoading, ReadsUtf16AndLatin1AsTheSameText)
{
    // Encodes text as UTF-16 behind a byte-order mark, splitting each code unit into two bytes in
    // the chosen order; the guitar becomes two units, a surrogate pair.
    const auto utf16 = [] (const juce::String& text, bool bigEndian)
    {
        std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";

        for (auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
        {
            const auto high = (char) ((juce::uint16) *unit >> 8), low = (char) ((juce::uint16) *unit & 0xff);
            bytes += bigEndian ? std::string { high, low } : std::string { low, high };
        }

        return bytes;
    };

    // Keeps only the low byte of each character, which matches Latin-1 only below 256, so it is
    // given only the text without the guitar.
    const auto latin1 = [] (const juce::String& text)
    {
        std::string bytes;

        for (const auto c : text)
            bytes += (char) c;

        return bytes;
    };

    // Adds a note attribute on the root, where the test then looks for the decoded text.
    const auto withNote = [] (const juce::String& note)
    { return presetText ({ { "tubeMix", "33" }, { "tonePost", "1" } }).replace ("filterOffSentinelsVersion", "note=\"" + note + "\" filterOffSentinelsVersion"); };

    // "café" and a guitar, a character that UTF-16 writes as a surrogate pair.
    const auto cafe = juce::String::fromUTF8 ("caf\xc3\xa9");
    const auto cafeAndGuitar = cafe + juce::String::fromUTF8 (" \xf0\x9f\x8e\xb8");

    struct Case
    {
        const char* name;
        std::string bytes;
        juce::String note;
    };

    const Case cases[] {
        { "UTF-16 LE", utf16 (withNote (cafeAndGuitar), false), cafeAndGuitar },
        { "UTF-16 BE", utf16 (withNote (cafeAndGuitar), true), cafeAndGuitar },
        { "Latin-1", latin1 (withNote (cafe)), cafe },
        { "Latin-1 after a UTF-8 byte-order mark", "\xef\xbb\xbf" + latin1 (withNote (cafe)), cafe },
    };

    userPreset.getParentDirectory().createDirectory();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        host.setValue ("tubeMix", 0.0f);
        ASSERT_TRUE (userPreset.replaceWithData (c.bytes.data(), c.bytes.size()));

        // Reading the document directly shows the note decoded exactly; loading it afterwards
        // shows the store reads it the same way.
        const auto read = PresetFileReader::readDocument (PresetPaths::filesystemPathOf (userPreset));
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->getStringAttribute ("note"), c.note);
        EXPECT_TRUE (store.loadPresetFile (userPreset));
        expectValue ("tubeMix", 33.0f);
    }

    const auto whole = utf16 (withNote (cafeAndGuitar), false);
    const auto guitar = whole.find ("\x3c\xd8\xb8\xdf"); // U+1F3B8 as D83C DF B8, low byte first
    ASSERT_NE (guitar, std::string::npos);

    // Each case damages the little-endian file: dropping the last byte leaves half a code unit,
    // replacing the second or first unit of the pair with a space leaves the other unpaired, and
    // replacing the pair with a NUL and a space puts a zero unit in the text. The last appends
    // maxFileBytes spaces, so the file is over the limit however small the document.
    const std::pair<const char*, std::string> refused[] {
        { "UTF-16 cut inside a character", whole.substr (0, whole.size() - 1) },
        { "UTF-16 with a lone high surrogate", std::string (whole).replace (guitar + 2, 2, "\x20\x00") },
        { "UTF-16 with a lone low surrogate", std::string (whole).replace (guitar, 2, "\x20\x00") },
        { "UTF-16 holding a NUL", std::string (whole).replace (guitar, 4, std::string ("\x00\x00\x20\x00", 4)) },
        { "UTF-16 past the size limit", whole + std::string ((size_t) PresetFileReader::maxFileBytes, ' ') },
    };

    for (const auto& [name, bytes] : refused)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (PresetFileReader::readDocument (std::string_view (bytes)), nullptr);
    }
}

// A file with PARAM entries changes only what it names, with one exception: tonePost, when absent,
// goes off, while inputGain, trafoOn and clipMode keep their non-default values.
TEST_F (PresetLoading, PresetWithoutTonePostSwitchesItOff)
{
    setNonDefaultState();
    auto expected = host.snapshot();

    load (presetText ({ { "tubeMix", "40" } }));

    expected["tubeMix"] = 40.0f;
    expected["tonePost"] = 0.0f;

    for (const auto& [id, value] : expected)
        expectValue (id, value);
}

// An empty value counts as no value, so tonePost keeps the 1 set just before and is not read as
// off.
TEST_F (PresetLoading, TonePostWithEmptyValueStaysAsItWas)
{
    host.setValue ("tonePost", 1.0f);
    load (presetText ({ { "tubeMix", "40" }, { "tonePost", "" } }));

    expectValue ("tubeMix", 40.0f);
    expectValue ("tonePost", 1.0f);
}

TEST_F (PresetLoading, UnknownEntryIsIgnored)
{
    host.setValue ("trafoOn", 0.0f);
    store.loadPresetFile (factoryPresetSource ("My Preset.kyv"));

    expectValue ("trafoOn", 0.0f);
    expectValue ("outputGain", -5.364418029785156e-7f);
    // The layout has no pushOn parameter, so loading cannot have added one.
    EXPECT_EQ (host.parameters.getParameter ("pushOn"), nullptr);
}

// With no known PARAM entry the file replaces the whole state, and every parameter returns to its
// default.
TEST_F (PresetLoading, FileWithOnlyUnknownIdsReplacesTheState)
{
    setNonDefaultState();
    load (presetText ({ { "gainIn", "3" }, { "pushOn", "1" } }));

    for (const auto& [id, value] : host.snapshot())
    {
        auto* parameter = host.parameters.getParameter (id);
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << id;
    }

    const auto state = host.parameters.copyState();
    // The replaced state keeps the unknown gainIn entry next to the layout's own entries, such as
    // tonePost.
    EXPECT_TRUE (PresetManager::containsParamWithId (state, "gainIn"));
    EXPECT_TRUE (PresetManager::containsParamWithId (state, "tonePost"));
}

// Entries nested in other elements are read, '1e1' reads as 10, spaces around id and value are
// trimmed, and 500 for globalMix ends at 100, the top of its range.
TEST_F (PresetLoading, ReadsNestedEntriesAndLooseNumberFormats)
{
    host.setValue ("tubeMix", 40.0f);
    host.setValue ("toneTilt", 20.0f);

    load ("<ZRXParamsV3_RESET><Group><PARAM id=\"tubeMix\" value=\"0.00\"/></Group>"
          "<PARAM id=\"tapeMix\" value=\"1e1\"/><PARAM id=\" toneTilt \" value=\" 50 \"/>"
          "<PARAM id=\"globalMix\" value=\"500\"/><PARAM id=\"tonePost\" value=\"0\"/></ZRXParamsV3_RESET>");

    expectValue ("tubeMix", 0.0f);
    expectValue ("tapeMix", 10.0f);
    expectValue ("toneTilt", 50.0f);
    expectValue ("globalMix", 100.0f);
}

TEST_F (PresetLoading, ForeignRootIsAppliedOnlyInsideThePresetFolders)
{
    const auto text = presetText ({ { "tubeMix", "33" } }, "OtherPlugInState");

    // Outside the store's folders a file with another root changes nothing; in the legacy folder
    // and in the presets folder it is applied.
    load (text, home.folder().getChildFile ("Downloads/Foreign.kyv"));
    expectValue ("tubeMix", 0.0f);

    load (text, home.applicationDataFolder().getChildFile ("KyvDSP/KyvDSP ZRX/Presets/Foreign.kyv"));
    expectValue ("tubeMix", 33.0f);

    host.setValue ("tubeMix", 0.0f);
    load (text, store.presetsFolder.getChildFile ("User/Foreign.kyv"));
    expectValue ("tubeMix", 33.0f);
    // Applying the foreign root leaves the state tree typed ZRXParamsV3_RESET; it does not take
    // the file's root name.
    EXPECT_EQ (host.parameters.state.getType().toString(), "ZRXParamsV3_RESET");
}

TEST_F (PresetLoading, NonFiniteValueIsSkipped)
{
    host.setValue ("tubeMix", 55.0f);
    host.setValue ("inputGain", 4.0f);
    // 'nan' and '1e9999999999', which overflows a double to infinity, are skipped, so those
    // parameters keep 55 and 4, while the finite tapeMix entry in the same file still applies.
    load (presetText ({ { "tubeMix", "nan" }, { "tapeMix", "25" }, { "inputGain", "1e9999999999" }, { "tonePost", "0" } }));

    expectValue ("tubeMix", 55.0f);
    expectValue ("inputGain", 4.0f);
    expectValue ("tapeMix", 25.0f);
}

TEST_F (PresetLoading, ValuesOnOtherElementsAreReadSafely)
{
    // No PARAM entry: the file replaces the state, and the store takes the value
    // of any element with a matching id; one that is no finite number is dropped.
    setNonDefaultState();
    load ("<ZRXParamsV3_RESET><X id=\"inputGain\" value=\"1e9999999999\"/><X id=\"tubeMix\" value=\"nan\"/></ZRXParamsV3_RESET>");

    for (const auto& [id, value] : host.snapshot())
        EXPECT_TRUE (std::isfinite (value)) << id;

    // Both end at 0 because the non-finite values were dropped and the file replaced the state.
    expectValue ("inputGain", 0.0f);
    expectValue ("tubeMix", 0.0f);
}

TEST_F (PresetLoading, HostileFilesChangeNothing)
{
    // '77' appears in every case, so a case that got through would show as tubeMix 77 rather than
    // the 55 of setNonDefaultState.
    const auto valid = presetText ({ { "tubeMix", "77" }, { "tonePost", "0" } });
    const auto validBody = valid.fromFirstOccurrenceOf ("?>", false, false);

    ParamList nonFinite;

    for (const auto& [id, value] : host.snapshot())
        nonFinite.emplace_back (id, nonFinite.size() % 3 == 0 ? "nan" : (nonFinite.size() % 3 == 1 ? "-inf" : "1e999"));

    juce::String deep, shallowButTooDeep;

    for (int i = 0; i < 8000; ++i)
        deep << "<g>";

    deep << "<PARAM id=\"tubeMix\" value=\"77\"/>";

    for (int i = 0; i < 8000; ++i)
        deep << "</g>";

    // Forty nested g elements, far fewer than the 8000 above yet still past the depth limit; the
    // replace puts a PARAM in the innermost one.
    for (int i = 0; i < 40; ++i)
        shallowButTooDeep = "<g>" + shallowButTooDeep + "</g>";

    // If the entity naming this file were resolved, its text 77 would reach tubeMix.
    const auto secretFile = home.folder().getChildFile ("secret.txt");
    writeText (secretFile, "77");

    const std::vector<std::pair<const char*, juce::String>> cases {
        { "oversized", valid + "<!-- " + juce::String::repeatedString ("padding ", 9000) + "-->" },
        { "deeply nested", "<ZRXParamsV3_RESET>" + deep + "</ZRXParamsV3_RESET>" },
        { "nested past the limit", "<ZRXParamsV3_RESET>" + shallowButTooDeep.replace ("<g></g>", "<g><PARAM id=\"tubeMix\" value=\"77\"/></g>") + "</ZRXParamsV3_RESET>" },
        { "document type naming another file", "<!DOCTYPE ZRXParamsV3_RESET [<!ENTITY v SYSTEM \"file://" + secretFile.getFullPathName() + "\">]>" + "<ZRXParamsV3_RESET><PARAM id=\"tubeMix\" value=\"&v;\"/></ZRXParamsV3_RESET>" },
        { "internal entity", "<!DOCTYPE r [<!ENTITY v \"77\">]>" + validBody.replace ("\"77\"", "\"&v;\"") },
        { "non-finite values", presetText (nonFinite) },
        { "base64 attribute", valid.replace ("value=\"77\"", "value=\"77\" base64:blob=\"4.AAAAAA\"") },
        { "not XML", "tubeMix = 77" },
        { "empty", "" },
        { "unterminated", valid.dropLastCharacters (10) },
        { "processing instruction inside an element", valid.replace ("<PARAM", "<?b?>c<PARAM") },
        { "comment hiding nesting inside a tag", "<ZRXParamsV3_RESET><a<!--\"-->>" + juce::String::repeatedString ("<b>", 40) + "<PARAM id=\"tubeMix\" value=\"77\"/>" },
        { "10,000 deep behind a comment", "<ZRXParamsV3_RESET><a<!--\"-->>" + juce::String::repeatedString ("<b>", 10000) },
        { "huge exponent", presetText ({ { "inputGain", "1e9999999999" } }) },
    };

    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        setNonDefaultState();
        const auto before = host.snapshot();
        writeText (userPreset, text);

        EXPECT_FALSE (store.loadPresetFile (userPreset));
        EXPECT_EQ (host.snapshot(), before);
    }
}

// Each shape fills a preset file to the reader's size limit around two values: the
// file is refused, or sets those and nothing else.
TEST_F (PresetLoading, ShapesAtTheSizeLimitAreRefusedOrSetOnlyTheirValues)
{
    for (const auto shape : HostileXml::allShapes)
    {
        SCOPED_TRACE (HostileXml::nameOf (shape));
        setNonDefaultState();
        const auto before = host.snapshot();
        // setNonDefaultState already turns tonePost on, so a file applied as written differs from
        // before only in tubeMix.
        auto withValues = before;
        withValues["tubeMix"] = 77.0f;

        load (HostileXml::element (shape, "ZRXParamsV3_RESET", "filterOffSentinelsVersion=\"1\"", "<PARAM id=\"tubeMix\" value=\"77\"/><PARAM id=\"tonePost\" value=\"1\"/>", PresetFileReader::maxFileBytes));
        // Each shape must fill the file to exactly maxFileBytes, so the limit itself is what is
        // tested.
        ASSERT_EQ (userPreset.getSize(), PresetFileReader::maxFileBytes);

        const auto after = host.snapshot();
        EXPECT_TRUE (after == before || after == withValues);

        for (const auto& [id, value] : after)
            EXPECT_TRUE (std::isfinite (value)) << id;
    }
}

// Bytes that are not UTF-8 are Latin-1 text: each reads as the document its
// Latin-1 characters make, never as what the parser would make of invalid UTF-8.
TEST_F (PresetLoading, BytesThatAreNotUtf8ReadAsLatin1)
{
    const std::string cases[] = {
        "<ZRXParamsV3_RESET><b></b\xf1zzz\xf1zzz\xf1zzz><PARAM id=\"tubeMix\" value=\"77\"/></ZRXParamsV3_RESET>",
        "<?\xe2\xe2\xe2\xe2\xe2\xe2\xe2\xe2\xe2\xe2\xe2?>",
        "<ZRXParamsV3_RESET><PARAM id=\"tubeMix\" value=\"77\" x=\"\xc0\xaf\"/></ZRXParamsV3_RESET>",
        "<ZRXParamsV3_RESET><PARAM id=\"tubeMix\" value=\"77\" x=\"\xed\xa0\x80\"/></ZRXParamsV3_RESET>",
    };

    for (const auto& bytes : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (bytes.data(), (int) std::min<size_t> (bytes.size(), 24)));
        juce::String latin1;

        // Widens each byte to the character with the same number, which is how Latin-1 reads it.
        for (const auto byte : bytes)
            latin1 += (juce::juce_wchar) (unsigned char) byte;

        const auto expected = juce::parseXML (latin1);
        const auto read = PresetFileReader::readDocument (std::string_view (bytes));

        // The reader must refuse exactly what the parser refuses for the Latin-1 text, and
        // otherwise give an equivalent tree with attributes in the same order.
        ASSERT_EQ (read == nullptr, expected == nullptr);

        if (expected != nullptr)
        {
            EXPECT_TRUE (read->isEquivalentTo (expected.get(), false));
        }
    }
}

// Every load below is of something that is no readable preset: raw bytes, a directory, a missing
// file, a named pipe and an empty File; none may change any parameter.
TEST_F (PresetLoading, BinaryAndMissingFilesChangeNothing)
{
    setNonDefaultState();
    const auto before = host.snapshot();

    const unsigned char garbage[] = { 0x3c, 0x00, 0xff, 0xfe, 0x3c, 0x50, 0xc3, 0x28, 0x3e };
    userPreset.getParentDirectory().createDirectory();
    userPreset.replaceWithData (garbage, sizeof (garbage));
    store.loadPresetFile (userPreset);

    store.presetsFolder.getChildFile ("User/Folder.kyv").createDirectory();
    store.loadPresetFile (store.presetsFolder.getChildFile ("User/Folder.kyv"));
    store.loadPresetFile (store.presetsFolder.getChildFile ("User/Missing.kyv"));

    // Opening a pipe for reading would wait for a writer that never comes.
    const auto pipe = store.presetsFolder.getChildFile ("User/Pipe.kyv");
    // mkfifo returns 0 only when the pipe was made; otherwise the test stops here.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
    store.loadPresetFile (pipe);
    store.loadPresetFile (juce::File());

    EXPECT_EQ (host.snapshot(), before);
}
