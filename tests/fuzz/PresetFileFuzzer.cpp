// Preset-file bytes through the preset reader and the load, from inside the preset
// folders (where a file with another root is applied too).

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& store = *FuzzSupport::processor().presetManager;
    static const auto file = store.presetsFolder.getChildFile ("User/Fuzzed.kyv");

    FuzzSupport::require (file.replaceWithData (data, size) || size == 0);
    store.loadPresetFile (file);
    FuzzSupport::requireSaneParameters();
    return 0;
}
