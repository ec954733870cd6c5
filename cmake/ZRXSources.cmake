# The system's own sources, shared by the plug-in, the tests and the benchmarks.
set (ZRX_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/..")

set (ZRX_SOURCES
    ${ZRX_SOURCE_DIR}/engine/BrasswickZRXAudioProcessor.cpp
    ${ZRX_SOURCE_DIR}/engine/ParameterLayout.cpp
    ${ZRX_SOURCE_DIR}/engine/FilterFrequencyRanges.cpp
    ${ZRX_SOURCE_DIR}/engine/ComparisonSlots.cpp
    ${ZRX_SOURCE_DIR}/engine/ParameterTrees.cpp
    ${ZRX_SOURCE_DIR}/engine/ProcessorState.cpp
    ${ZRX_SOURCE_DIR}/engine/SavedState.cpp
    ${ZRX_SOURCE_DIR}/engine/SlotComparison.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetFileReader.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetFileWriter.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetManager.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetOrdering.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetPaths.cpp
    ${ZRX_SOURCE_DIR}/editor/lookandfeel/EmbeddedFonts.cpp
    ${ZRX_SOURCE_DIR}/editor/lookandfeel/KyvLookAndFeels.cpp
    ${ZRX_SOURCE_DIR}/editor/lookandfeel/LumoLookAndFeel.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/BarButton.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/DecimalNumber.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/EphemeralOverlay.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/InteractiveSlider.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/PanelRenderer.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/StackBlur.cpp)

set (ZRX_BINARY_DATA_TARGETS)
