// Writes the seed corpus of the fuzz targets: the factory presets, saved states and
// slot texts of the processor after loading each of them (and with slot B active),
// the value texts those settings show, a state followed by preset file names from
// other systems, the hostile shapes as a state, a slot text and a preset file, and
// lists of preset file names from other systems.
//   Usage: zrx_fuzz_seeds CORPUS_FOLDER FACTORY_PRESET_FOLDER

#include "engine/BrasswickZRXAudioProcessor.h"
#include "engine/state/SavedState.h"
#include "support/HostileXml.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include <juce_events/juce_events.h>

namespace
{
void writeSeed (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    folder.createDirectory();

    if (! folder.getChildFile (name).replaceWithData (data, size))
    {
        std::fprintf (stderr, "cannot write %s\n", folder.getChildFile (name).getFullPathName().toRawUTF8());
        std::exit (EXIT_FAILURE);
    }
}

void writeSeed (const juce::File& folder, const juce::String& name, const juce::String& text)
{
    writeSeed (folder, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String seedName (const juce::File& preset)
{
    return preset.getFileNameWithoutExtension().toLowerCase().replaceCharacter (' ', '-').retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789-");
}

void writeSeedsOfCurrentSettings (BrasswickZRXAudioProcessor& processor, const juce::File& corpus, const juce::String& name, juce::StringArray& valueTexts)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    writeSeed (corpus.getChildFile ("state"), name, state.getData(), state.getSize());

    for (auto slot = 0; slot < 2; ++slot)
    {
        juce::MemoryBlock blob;

        if (processor.getSlotState (slot, blob))
            writeSeed (corpus.getChildFile ("slot_text"), name + "-slot-" + juce::String (slot), blob.toBase64Encoding());
    }

    for (auto* parameter : processor.getParameters())
        valueTexts.addIfNotAlreadyThere (parameter->getCurrentValueAsText());
}

// A fresh state followed by the bytes of preset file names from other systems, which
// the state target also takes as slot B's preset name: half a UTF-16 surrogate pair
// (high, or low alone), both halves, and a code point above U+10FFFF.
void writeFileNameSeeds (BrasswickZRXAudioProcessor& processor, const juce::File& corpus)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    const std::pair<const char*, std::string> fileNames[] = {
        { "high-surrogate", "User/Emoji \xed\xa0\xbd" },
        { "low-surrogate", "User/\xed\xb2\xa9 Low" },
        { "surrogate-pair", "User/Pair \xed\xa0\xbd\xed\xb8\x80" },
        { "above-u10ffff", "Big \xf4\x90\x80\x80" },
    };

    for (const auto& [name, bytes] : fileNames)
    {
        juce::MemoryBlock seed (state);
        seed.append (bytes.data(), bytes.size());
        writeSeed (corpus.getChildFile ("state"), juce::String ("file-name-") + name, seed.getData(), seed.getSize());
    }
}

// Lists of preset paths, NUL between them, for the file name target: names in the
// 8-bit encodings archives carry (with long tails, in sub-folders, at the top of
// the earlier folder), names that read alike, and names in the store's own folder
// ('!') that an import would take the place of, or that folders which read alike
// lead to.
void writeFileNameListSeeds (const juce::File& corpus)
{
    const std::string tail (" and a tail of some forty bytes more");
    const std::pair<const char*, std::vector<std::string>> lists[] = {
        { "windows-1252", { "User/Voil\xe0" + tail + ".kyv", "User/Bass \x80 Sub.kyv", "User/Bass \x80 Lead.kyv", "Cr\212me.kyv", "\212koda.kyv", "Vox\x8d.kyv" } },
        { "lead-bytes-before-ascii", { "User/\300A" + tail + ".kyv", "User/Bank\340A/\360A" + tail + ".kyv", "\xe0 la carte.kyv", "\xe0 demain.kyv" } },
        { "read-alike", { "User/Bass2.kyv", "User/Bass\xb2.kyv", "User/Pad 10.kyv", "User/Pad 1\xb0.kyv", "User/Bank2/Kick.kyv", "User/Bank\xb2/Kick.kyv", "User/Caf\xe9.kyv", "User/Caf\xc3\xa9.kyv" } },
        { "not-utf-8-forms", { "User/x\xc1\x81.kyv", "User/xA.kyv", "User/Dup\xed\xa0\x80.kyv", "User/Dup\xf4\x90\x80\x80.kyv", "Pad\xa0.kyv", "Pad.kyv" } },
        { "targets-taken", { "User/Caf\xe9.kyv", "!User/Caf\xc3\xa9.kyv", "Lead.kyv", "Lead .kyv", "Warm:Pad.kyv", "!Warm Pad.kyv" } },
        { "folders-read-alike", { "User/Caf\xe9/Nouveau.kyv", "!User/Caf\xe9/Cr\xe8me.kyv", "!User/Bank\xe9/Kick.kyv", "!User/Bank\xc3\xa9/Kick.kyv", "!User/Bass\xb2.kyv/Pad.kyv", "!User/Bass\xc2\xb2.kyv" } },
    };

    for (const auto& [name, paths] : lists)
    {
        std::string seed;

        for (const auto& path : paths)
            seed += path + '\0';

        writeSeed (corpus.getChildFile ("file_name"), name, seed.data(), seed.size());
    }
}

// Each shape at 16 KiB, past some of the readers' bounds and within others: the
// fuzzer grows them towards the size limits itself (-max_len), so the committed
// seeds stay small.
void writeHostileShapeSeeds (const juce::File& corpus)
{
    constexpr size_t seedBytes = 16 * 1024;
    const std::string param = "<PARAM id=\"inputGain\" value=\"-9\"/>";

    for (const auto shape : HostileXml::allShapes)
    {
        const auto name = juce::String ("shape-") + juce::String (HostileXml::nameOf (shape)).replaceCharacter (' ', '-');
        const auto state = HostileXml::binaryXml (HostileXml::element (shape, SavedState::rootTag, "isStateA=\"0\"", "", seedBytes));
        const auto slot = HostileXml::binaryXml (HostileXml::element (shape, "ZRXParamsV3_RESET", "filterOffSentinelsVersion=\"1\"", param, seedBytes));
        const auto preset = HostileXml::element (shape, "ZRXParamsV3_RESET", "filterOffSentinelsVersion=\"1\"", param, seedBytes);

        writeSeed (corpus.getChildFile ("state"), name, state.getData(), state.getSize());
        writeSeed (corpus.getChildFile ("slot_text"), name, slot.toBase64Encoding());
        writeSeed (corpus.getChildFile ("preset_file"), name, preset.data(), preset.size());
    }
}
// A factory preset in each form people write by hand that the preset reader
// takes: comments, a document type, an instruction, CDATA, other encodings.
void writeHandWrittenPresetSeeds (const juce::File& corpus, const juce::File& presets)
{
    const auto preset = presets.getChildFile ("Default.kyv").loadFileAsString();
    const auto declaration = preset.upToFirstOccurrenceOf ("\n", true, false);
    const auto body = preset.fromFirstOccurrenceOf ("\n", false, false);
    const auto firstParam = body.indexOf ("<PARAM");
    const auto insideRoot = [&] (const juce::String& markup)
    { return declaration + body.substring (0, firstParam) + markup + "\r\n  " + body.substring (firstParam); };
    const auto withNote = [&] (const juce::String& note)
    { return preset.replace ("filterOffSentinelsVersion", "note=\"" + note + "\" filterOffSentinelsVersion"); };
    const auto cafe = juce::String::fromUTF8 ("caf\xc3\xa9");
    const auto cafeAndGuitar = cafe + juce::String::fromUTF8 (" \xf0\x9f\x8e\xb8"); // a surrogate pair in UTF-16

    const std::pair<const char*, juce::String> texts[] {
        { "comment-at-the-top", declaration + "<!-- warm, for vocals -->\r\n" + body },
        { "comment-inside-the-root", insideRoot ("<!-- was <PARAM id=\"tubeMix\" value=\"5\"/> -->") },
        { "comment-after-the-root", preset + "<!-- exported by hand -->\r\n" },
        { "document-type", declaration + "<!DOCTYPE ZRXParamsV3_RESET SYSTEM \"zrx.dtd\">\r\n" + body },
        { "style-sheet-instruction", declaration + "<?xml-stylesheet type=\"text/xsl\" href=\"preset.xsl\"?>\r\n" + body },
        { "cdata-section", insideRoot ("<![CDATA[ <PARAM id=\"tubeMix\" value=\"5\"/> & more ]]>") },
    };

    const auto folder = corpus.getChildFile ("preset_file");

    for (const auto& [name, text] : texts)
        writeSeed (folder, juce::String ("hand-written-") + name, text);

    for (const auto bigEndian : { false, true })
    {
        std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";

        // The text outlives the loop: its UTF-16 form lives as long as the text.
        const auto text = withNote (cafeAndGuitar);

        for (auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
        {
            const auto high = (char) ((juce::uint16) *unit >> 8), low = (char) ((juce::uint16) *unit & 0xff);
            bytes += bigEndian ? std::string { high, low } : std::string { low, high };
        }

        writeSeed (folder, bigEndian ? "hand-written-utf-16-be" : "hand-written-utf-16-le", bytes.data(), bytes.size());
    }

    std::string latin1;

    for (const auto c : withNote (cafe))
        latin1 += (char) c;

    writeSeed (folder, "hand-written-latin-1", latin1.data(), latin1.size());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s CORPUS_FOLDER FACTORY_PRESET_FOLDER\n", argv[0]);
        return EXIT_FAILURE;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File presets (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    BrasswickZRXAudioProcessor processor;
    juce::StringArray valueTexts;
    writeSeedsOfCurrentSettings (processor, corpus, "fresh", valueTexts);
    writeFileNameSeeds (processor, corpus);

    for (const auto& preset : presets.findChildFiles (juce::File::findFiles, false, "*.kyv"))
    {
        const auto name = seedName (preset);
        juce::MemoryBlock bytes;
        preset.loadFileAsData (bytes);
        writeSeed (corpus.getChildFile ("preset_file"), name, bytes.getData(), bytes.getSize());

        processor.presetManager->loadPresetFile (preset);
        writeSeedsOfCurrentSettings (processor, corpus, name, valueTexts);
    }

    // The last preset's settings in slot B, with slot A still holding the one before.
    processor.switchToSlotB();
    writeSeedsOfCurrentSettings (processor, corpus, "slot-b-active", valueTexts);

    valueTexts.addArray ({ "-3.5 dB", "50 %", "OFF", "off", "on", "true", "12,5", "1e1", " 0.00 " });
    valueTexts.sortNatural();

    for (auto i = 0; i < valueTexts.size(); ++i)
        writeSeed (corpus.getChildFile ("parameter_text"), "text-" + juce::String (i).paddedLeft ('0', 2), valueTexts[i]);

    writeHostileShapeSeeds (corpus);
    writeHandWrittenPresetSeeds (corpus, presets);
    writeFileNameListSeeds (corpus);

    return EXIT_SUCCESS;
}
