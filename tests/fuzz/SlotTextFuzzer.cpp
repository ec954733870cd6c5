// Slot text (the base64 count and characters) decoded on its own and applied to a
// slot, and inside a saved state as a host would hand it over.

#include "FuzzSupport.h"
#include "engine/state/SavedState.h"

namespace
{
void applyAsSlotBlob (BrasswickZRXAudioProcessor& processor, const juce::String& text, int slot)
{
    juce::MemoryBlock blob;

    if (! SavedState::decodeBase64Block (text, blob, SavedState::maxSlotBytes))
        return;

    processor.isValidStateBlob (blob);
    processor.setSlotState (slot, blob);
    SavedState::normaliseSlotState (blob, processor.parameters);
}

void applyInsideState (BrasswickZRXAudioProcessor& processor, const juce::String& text, int slot)
{
    juce::XmlElement state (SavedState::rootTag);
    state.setAttribute ("isStateA", slot == 0 ? "1" : "0");
    state.createNewChildElement (slot == 0 ? SavedState::slotATag : SavedState::slotBTag)->addTextElement (text);

    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (state, bytes);
    processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = FuzzSupport::textOf ({ reinterpret_cast<const char*> (data), size });

    if (! text.has_value())
        return 0;

    auto& processor = FuzzSupport::processor();
    const auto slot = (int) (size % 2);

    applyAsSlotBlob (processor, *text, slot);
    FuzzSupport::requireSaneParameters();

    applyInsideState (processor, *text, slot);
    FuzzSupport::requireSaneParameters();
    return 0;
}
