# The editor (the plug-in window), its single view and the display timer.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HiddenWindowDrags.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OrvanaAudioProcessorEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_EditorView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_EditorViewTimer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowScale.cpp)
# Asks the framework for its X declarations, which its precompiled headers lack.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/HiddenWindowDrags.cpp ${CMAKE_CURRENT_LIST_DIR}/HostKeys.cpp
                            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
