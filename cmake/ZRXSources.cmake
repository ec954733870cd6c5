# The system's own sources, shared by the plug-in, the tests and the benchmarks.
set (ZRX_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/..")

set (ZRX_SOURCES
    ${ZRX_SOURCE_DIR}/engine/BrasswickZRXAudioProcessor.cpp
    ${ZRX_SOURCE_DIR}/engine/ParameterLayout.cpp
    ${ZRX_SOURCE_DIR}/engine/FilterFrequencyRanges.cpp
    ${ZRX_SOURCE_DIR}/engine/DriftTables.cpp
    ${ZRX_SOURCE_DIR}/engine/DriftSaturation.cpp
    ${ZRX_SOURCE_DIR}/engine/OutputFilters.cpp
    ${ZRX_SOURCE_DIR}/engine/OutputLimiter.cpp
    ${ZRX_SOURCE_DIR}/engine/OutputMeter.cpp
    ${ZRX_SOURCE_DIR}/engine/ToneOrderCrossfade.cpp)

set (ZRX_BINARY_DATA_TARGETS)
