# Preset files and folders: read, write, delete, with the safety checks.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PresetFolders.cpp)
