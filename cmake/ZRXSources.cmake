# The system's own sources, shared by the plug-in, the tests and the benchmarks.
set (ZRX_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/..")

set (ZRX_SOURCES
    ${ZRX_SOURCE_DIR}/engine/BrasswickZRXAudioProcessor.cpp
    ${ZRX_SOURCE_DIR}/engine/ParameterLayout.cpp
    ${ZRX_SOURCE_DIR}/engine/FilterFrequencyRanges.cpp
    ${ZRX_SOURCE_DIR}/engine/FiniteValueParameter.cpp
    ${ZRX_SOURCE_DIR}/engine/NumberText.cpp
    ${ZRX_SOURCE_DIR}/engine/MillisecondClock.cpp
    ${ZRX_SOURCE_DIR}/engine/BrasswickZRXAudioProcessorChain.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/DryWetMix.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/FilterDesigns.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/FilterPair.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/PreciseFilterPair.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/OutputCutoffs.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/Transformer.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/TubeTapePass.cpp
    ${ZRX_SOURCE_DIR}/engine/ComparisonSlots.cpp
    ${ZRX_SOURCE_DIR}/engine/state/ParameterTrees.cpp
    ${ZRX_SOURCE_DIR}/engine/ProcessorState.cpp
    ${ZRX_SOURCE_DIR}/engine/state/SavedState.cpp
    ${ZRX_SOURCE_DIR}/engine/state/SlotComparison.cpp
    ${ZRX_SOURCE_DIR}/engine/state/UntrustedXmlText.cpp
    ${ZRX_SOURCE_DIR}/presets/FileLock.cpp
    ${ZRX_SOURCE_DIR}/presets/FileNameText.cpp
    ${ZRX_SOURCE_DIR}/presets/ImportRecord.cpp
    ${ZRX_SOURCE_DIR}/presets/LegacyPresetImport.cpp
    ${ZRX_SOURCE_DIR}/presets/NewFileBatch.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetFileEncoding.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetFileReader.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetFileText.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetFileWriter.cpp
    ${ZRX_SOURCE_DIR}/presets/NaturalOrderKey.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetFolderCache.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetManager.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetOrdering.cpp
    ${ZRX_SOURCE_DIR}/presets/PresetPaths.cpp
    ${ZRX_SOURCE_DIR}/editor/dialogs/ConfirmContent.cpp
    ${ZRX_SOURCE_DIR}/editor/dialogs/DialogLaunchers.cpp
    ${ZRX_SOURCE_DIR}/editor/dialogs/DialogParts.cpp
    ${ZRX_SOURCE_DIR}/editor/dialogs/EmbeddedDialogHost.cpp
    ${ZRX_SOURCE_DIR}/editor/dialogs/HoverListBox.cpp
    ${ZRX_SOURCE_DIR}/editor/dialogs/KyvStateMenu.cpp
    ${ZRX_SOURCE_DIR}/editor/dialogs/KyvModalContent.cpp
    ${ZRX_SOURCE_DIR}/editor/dialogs/PresetCalloutContent.cpp
    ${ZRX_SOURCE_DIR}/editor/dialogs/TextInputContent.cpp
    ${ZRX_SOURCE_DIR}/editor/BrasswickZRXAudioProcessorEditor.cpp
    ${ZRX_SOURCE_DIR}/editor/EditorLayout.cpp
    ${ZRX_SOURCE_DIR}/editor/EditorRefresh.cpp
    ${ZRX_SOURCE_DIR}/editor/EditorCommands.cpp
    ${ZRX_SOURCE_DIR}/editor/EditorPresetList.cpp
    ${ZRX_SOURCE_DIR}/editor/EditorPresetMenu.cpp
    ${ZRX_SOURCE_DIR}/editor/EditorPresetSave.cpp
    ${ZRX_SOURCE_DIR}/editor/EditorStateMenu.cpp
    ${ZRX_SOURCE_DIR}/editor/StateClipboard.cpp
    ${ZRX_SOURCE_DIR}/editor/EditorInfoPanel.cpp
    ${ZRX_SOURCE_DIR}/editor/ChoiceParameters.cpp
    ${ZRX_SOURCE_DIR}/editor/PresetListFunctions.cpp
    ${ZRX_SOURCE_DIR}/editor/PresetListReader.cpp
    ${ZRX_SOURCE_DIR}/editor/lookandfeel/EmbeddedFonts.cpp
    ${ZRX_SOURCE_DIR}/editor/lookandfeel/KyvLookAndFeels.cpp
    ${ZRX_SOURCE_DIR}/editor/lookandfeel/LumoLookAndFeel.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/BarButton.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/DecimalNumber.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/EphemeralOverlay.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/InfoPanel.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/InteractiveSlider.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/LEDBar.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/PanelRenderer.cpp
    ${ZRX_SOURCE_DIR}/editor/widgets/StackBlur.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/DriftTables.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/DriftSaturation.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/OutputFilters.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/OutputLimiter.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/OutputMeter.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/ToneOrderFade.cpp
    ${ZRX_SOURCE_DIR}/engine/dsp/TubeTapeStages.cpp)

set (ZRX_BINARY_DATA_TARGETS)

# The stages' per-sample loops vectorise once the compiler may evaluate both sides
# of a select; nothing in them reads the floating-point status flags.
if (NOT MSVC)
    set_source_files_properties (${ZRX_SOURCE_DIR}/engine/dsp/TubeTapeStages.cpp
                                 ${ZRX_SOURCE_DIR}/engine/dsp/DriftSaturation.cpp
                                 PROPERTIES COMPILE_OPTIONS "-fno-trapping-math")
endif ()
