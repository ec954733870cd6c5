/*
 * Checks that a partial parameter tree, reached by a project state, a pasted slot or a preset
 * file, leaves the processor with every parameter set, and that the states and presets it then
 * writes name every parameter with a value. slotText builds the slot XML that both slot blobs and
 * preset files use, and projectWithSlots wraps two slot blobs into a whole project state.
 * slotTreeInState undoes that wrapping, and presetTreeIn reads a saved preset, so that
 * expectEachWithAValue can inspect what was written. Each route runs on a fresh instance and on
 * one moved away from its defaults, so values left over from before would show up.
 */
#include "ProcessorTestHelpers.h"
#include "presets/PresetManager.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>

// A tree that names only some parameters gives each one it leaves out its default.
// Whatever the instance held before, what it then holds, writes into a state and
// saves as a preset names every parameter with its value, so that the preset loads
// back that sound anywhere, and instances holding one sound write one state.
namespace
{
using namespace ParameterIds;

// Every parameter but the bypass away from its default, as in an instance in use.
const std::map<juce::String, float> moved { { inputGain, -7.0f }, { outputGain, 6.0f }, { trafoOn, 0.0f }, { outLowCutFreq, 200.0f }, { outHighCutFreq, 5000.0f }, { globalMix, 77.0f }, { clipMode, 2.0f }, { tonePost, 1.0f }, { toneTilt, 30.0f }, { tubeMix, 77.0f }, { tapeMix, 40.0f } };

// Wraps the given elements in the slot's root element with its sentinel attribute; preset files
// are written as this same text, so a preset on disk and a slot blob carry one format.
juce::String slotText (const juce::String& params)
{
    return "<ZRXParamsV3_RESET filterOffSentinelsVersion=\"1\">" + params + "</ZRXParamsV3_RESET>";
}

// A slot naming only the input gain, as binary XML, the form setSlotState and the project's slot
// elements take.
juce::MemoryBlock onlyInputGain()
{
    return binaryXml (slotText ("<PARAM id=\"inputGain\" value=\"5\"/>"));
}

// Used as slot B, so the resting slot later gives the defaults with tubeMix at 31.
juce::MemoryBlock onlyTubeMix()
{
    return binaryXml (slotText ("<PARAM id=\"tubeMix\" value=\"31\"/>"));
}

// The sound a partial tree should leave: every default, with the one named parameter changed.
std::map<juce::String, float> defaultsWith (const juce::String& id, float value)
{
    auto values = defaultRawValues();
    values[id] = value;
    return values;
}

// Gathers every id whose PARAM has no value before reporting, so one failure lists all the missing
// ones; the ASSERT returns early on an invalid tree.
void expectEachWithAValue (const juce::ValueTree& tree, const std::vector<juce::String>& ids, const juce::String& where)
{
    ASSERT_TRUE (tree.isValid()) << where;
    juce::StringArray withoutValue;

    for (const auto& id : ids)
        if (! paramIn (tree, id).hasProperty ("value"))
            withoutValue.add (id);

    EXPECT_TRUE (withoutValue.isEmpty()) << where << " names no value for " << withoutValue.joinIntoString (", ");
}

std::vector<juce::String> allIds()
{
    return { ParameterIds::all.begin(), ParameterIds::all.end() };
}

// Slot checks leave out bypassOn, the one id erased here; moved also leaves the bypass at its
// default.
std::vector<juce::String> slotIds()
{
    auto ids = allIds();
    ids.erase (std::find (ids.begin(), ids.end(), bypassOn));
    return ids;
}

// A file that does not parse gives an invalid tree, which expectEachWithAValue reports through its
// isValid check.
juce::ValueTree presetTreeIn (const juce::File& file)
{
    const auto xml = juce::parseXML (file);
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

// Reverses projectWithSlots: binary XML, then the child with the tag, then its base64 text as a
// blob, then a tree; a failure at any step gives an invalid tree.
juce::ValueTree slotTreeInState (const juce::MemoryBlock& state, const char* tag)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    const auto* slot = xml != nullptr ? xml->getChildByName (tag) : nullptr;
    juce::MemoryBlock blob;

    if (slot == nullptr || ! blob.fromBase64Encoding (slot->getAllSubText()))
        return {};

    return treeOf (blob);
}

// Both slots are base64-encoded, slot A is active, and both UI entries name the same preset, are
// clean and share one baseline string.
juce::MemoryBlock projectWithSlots (const juce::MemoryBlock& slotA, const juce::MemoryBlock& slotB)
{
    const auto baseline = "0.5,0.5,0.5,0,0,0.5,1,1,0,1,0";
    return binaryXml ("<ZRXStateV3_RESET isStateA=\"1\"><STATE_A>" + slotA.toBase64Encoding() + "</STATE_A><STATE_B>" + slotB.toBase64Encoding() + "</STATE_B>"
                                                                                                                                                   "<UI presetA=\"Factory/Default\" presetB=\"Factory/Default\" dirtyA=\"0\" dirtyB=\"0\" hasBaselineA=\"1\" hasBaselineB=\"1\" baselineA01=\"" +
                      juce::String (baseline) + "\" baselineB01=\"" + baseline + "\"/></ZRXStateV3_RESET>");
}

using Route = std::function<void (BrasswickZRXAudioProcessor&)>;

// A label for the trace, the route that applies the partial tree, and the raw values it must
// leave.
struct PartialTree
{
    const char* name;
    Route apply;
    std::map<juce::String, float> sound;
};
} // namespace

TEST (WholeParameterTrees, APresetSavedAfterAPartialTreeLoadsBackItsSoundInAnyInstance)
{
    TemporaryHome home;
    // Each call overwrites the same file; an ASSERT inside the lambda returns only from the
    // lambda, not from the test.
    const auto loadPreset = [&home] (BrasswickZRXAudioProcessor& processor, const juce::String& text)
    {
        const auto file = home.presetsFolder().getChildFile ("User/Earlier.kyv");
        ASSERT_TRUE (file.replaceWithText (text));
        ASSERT_TRUE (processor.presetManager->loadPresetFile (file));
    };

    const PartialTree trees[] = {
        { "a project whose slot names only the input gain", [] (BrasswickZRXAudioProcessor& processor)
          { loadState (processor, projectWithSlots (onlyInputGain(), onlyInputGain())); },
          defaultsWith (inputGain, 5.0f) },
        { "that slot pasted into the active slot", [] (BrasswickZRXAudioProcessor& processor)
          { ASSERT_TRUE (processor.setSlotState (processor.getActiveSlot(), onlyInputGain())); },
          defaultsWith (inputGain, 5.0f) },
        { "a preset naming no parameter of this version", [&] (BrasswickZRXAudioProcessor& processor)
          { loadPreset (processor, slotText ("<PARAM id=\"oldDrive\" value=\"7\"/>")); },
          defaultRawValues() },
        // The store takes the last element naming a parameter, whatever its type.
        { "a preset naming the input gain twice, by no PARAM", [&] (BrasswickZRXAudioProcessor& processor)
          { loadPreset (processor, slotText ("<X id=\"inputGain\" value=\"3\"/><X id=\"inputGain\" value=\"5\"/>")); },
          defaultsWith (inputGain, 5.0f) },
    };

    for (const auto& tree : trees)
    {
        // The instance in use starts from moved, so any parameter the tree leaves out must be
        // reset to its default, not kept.
        for (const auto used : { false, true })
        {
            SCOPED_TRACE (juce::String (tree.name) + (used ? ", into an instance in use" : ", into a fresh instance"));
            BrasswickZRXAudioProcessor processor;

            if (used)
                setRawValues (processor, moved);

            tree.apply (processor);
            ASSERT_EQ (rawValues (processor), tree.sound);
            expectEachWithAValue (processor.parameters.copyState(), allIds(), "the live tree");

            juce::String id;
            juce::File file;
            // Saving fills in id and file, and the saved file is checked before it is loaded
            // anywhere.
            ASSERT_TRUE (processor.presetManager->saveUserPreset ("Partial", id, file).wasOk());
            expectEachWithAValue (presetTreeIn (file), allIds(), "the saved preset");

            BrasswickZRXAudioProcessor fresh;

            // Both instances are moved away first, so the preset must set every parameter itself
            // to give back the sound.
            for (auto* instance : { &processor, &fresh })
            {
                SCOPED_TRACE (instance == &processor ? "loaded into the same instance" : "loaded into another instance");
                setRawValues (*instance, moved);
                ASSERT_TRUE (instance->presetManager->loadPresetFile (file));
                EXPECT_EQ (rawValues (*instance), tree.sound);
            }
        }
    }
}

// One slot pasted, or restored from a project, into the active slot and the other:
// an instance in use and a fresh one then write the same bytes, and each slot in
// them names every parameter it holds with its value.
TEST (WholeParameterTrees, InstancesHoldingOneSoundWriteOneState)
{
    TemporaryHome home;
    // The same eleven values as the baseline string in projectWithSlots, as floats, so the pasted
    // route ends with the UI data the project route restores.
    const std::vector<float> baseline { 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f };

    const std::pair<const char*, Route> routes[] = {
        { "a project", [] (BrasswickZRXAudioProcessor& processor)
          { loadState (processor, projectWithSlots (onlyInputGain(), onlyTubeMix())); } },
        { "pasted slots", [&] (BrasswickZRXAudioProcessor& processor)
          {
              // Pasting sets only the slot data; setSlotInfo below supplies the preset name, dirty
              // flag and baseline that the project carries.
              ASSERT_TRUE (processor.setSlotState (0, onlyInputGain()));
              ASSERT_TRUE (processor.setSlotState (1, onlyTubeMix()));

              for (const auto slot : { 0, 1 })
                  processor.setSlotInfo (slot, "Factory/Default", false, true, baseline);
          } },
    };

    for (const auto& [route, apply] : routes)
    {
        SCOPED_TRACE (route);
        BrasswickZRXAudioProcessor inUse, fresh;
        setRawValues (inUse, moved);

        for (auto* instance : { &inUse, &fresh })
            apply (*instance);

        // The bytes are compared whole, so any value kept from moved in the instance in use would
        // make them differ.
        const auto state = savedState (fresh);
        EXPECT_EQ (savedState (inUse), state);
        expectEachWithAValue (slotTreeInState (state, "STATE_A"), slotIds(), "slot A");
        expectEachWithAValue (slotTreeInState (state, "STATE_B"), slotIds(), "slot B");

        // The resting slot gives what it names and the defaults.
        fresh.switchToSlotB();
        // Slot B came from onlyTubeMix in both routes, so switching to it gives tubeMix 31 over
        // the defaults.
        EXPECT_EQ (rawValues (fresh), defaultsWith (tubeMix, 31.0f));
    }
}
