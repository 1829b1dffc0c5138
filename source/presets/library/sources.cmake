# Preset files and folders: the folders, the safe names, the file format, and
# moving a preset between a file and the processor.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PresetFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetFormat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetPaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetTransfer.cpp)
