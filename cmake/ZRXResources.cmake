# The data compiled into the library: factory presets first, then the fonts, then
# the images; the generated resource index lists them in this order.
set (ZRX_RESOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../resources")

set (ZRX_PRESET_RESOURCES
    "${ZRX_RESOURCE_DIR}/presets/Bass Huge Low End.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Bass Mr Crunchy.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Bass Presence.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Default.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Drums Big Rooms.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Drums Bigger Kick.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Drums Crunchy Rooms.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Drums Rounder Snare.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Drums Silky Overheads.kyv"
    "${ZRX_RESOURCE_DIR}/presets/FX Old Radio.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Guitars Bright Push.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Guitars Warm Tone.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Loops Bigger Tone.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Loops Crunchy Presence.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Loops Warm It Up.kyv"
    "${ZRX_RESOURCE_DIR}/presets/My Preset.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Vox Analog Crunch.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Vox Presence.kyv"
    "${ZRX_RESOURCE_DIR}/presets/Vox Tube Saturation.kyv")

set (ZRX_FONT_RESOURCES
    ${ZRX_RESOURCE_DIR}/fonts/JostBlack.ttf
    ${ZRX_RESOURCE_DIR}/fonts/MontserratBold.ttf
    ${ZRX_RESOURCE_DIR}/fonts/MontserratLight.ttf
    ${ZRX_RESOURCE_DIR}/fonts/MontserratMedium.ttf)
set (ZRX_IMAGE_RESOURCES
    ${ZRX_RESOURCE_DIR}/images/LUMO_Knob_Black.png
    ${ZRX_RESOURCE_DIR}/images/LUMO_Knob_Orange.png
    ${ZRX_RESOURCE_DIR}/images/LUMO_Knob_Red.png
    ${ZRX_RESOURCE_DIR}/images/LUMO_Knob_White.png
    ${ZRX_RESOURCE_DIR}/images/ZRX_BG.png)

set (ZRX_RESOURCES ${ZRX_PRESET_RESOURCES} ${ZRX_FONT_RESOURCES} ${ZRX_IMAGE_RESOURCES})

if (ZRX_RESOURCES)
    juce_add_binary_data (ZRXBinaryData HEADER_NAME "BinaryData.h" NAMESPACE BinaryData SOURCES ${ZRX_RESOURCES})
    set_target_properties (ZRXBinaryData PROPERTIES POSITION_INDEPENDENT_CODE ON)
    # The index hashes names byte by byte as signed chars, as it does where char is signed.
    target_compile_options (ZRXBinaryData PRIVATE $<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-fsigned-char>)
    list (APPEND ZRX_BINARY_DATA_TARGETS ZRXBinaryData)
endif ()
