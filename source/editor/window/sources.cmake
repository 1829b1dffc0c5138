# The editor (the plug-in window), its single view and the display timer.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OrvanaAudioProcessorEditor.cpp)
