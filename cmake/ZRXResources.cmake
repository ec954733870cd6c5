# The data compiled into the library: factory presets first, then the fonts, then
# the images; the generated resource index lists them in this order.
set (ZRX_RESOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../resources")

set (ZRX_PRESET_RESOURCES)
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
    list (APPEND ZRX_BINARY_DATA_TARGETS ZRXBinaryData)
endif ()
