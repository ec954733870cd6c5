# The preset tests run inside zrx_tests; what depends on the process (the first
# store of a process, another user, a file-size limit) runs in zrx_preset_probe,
# which the tests start as a process of its own.
add_executable (zrx_preset_probe presets/PresetStoreProbe.cpp presets/ParameterHost.cpp)
target_link_libraries (zrx_preset_probe PRIVATE zrx_core)

target_sources (zrx_tests PRIVATE
    presets/FactoryPresetsTest.cpp
    presets/FileNameBytesTest.cpp
    presets/LegacyImportTest.cpp
    presets/NewFileBatchTest.cpp
    presets/ParameterHost.cpp
    presets/PresetFolderCacheTest.cpp
    presets/PresetIdsTest.cpp
    presets/PresetLoadTest.cpp
    presets/PresetOrderingTest.cpp
    presets/PresetSaveTest.cpp
    presets/PresetTestSupport.cpp)
target_compile_definitions (zrx_tests PRIVATE
    ZRX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZRX_PRESET_PROBE="$<TARGET_FILE:zrx_preset_probe>")
add_dependencies (zrx_tests zrx_preset_probe)
