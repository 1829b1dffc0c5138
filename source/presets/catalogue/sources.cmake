# The catalogue of categories, type tags and presets built from both folders.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PresetCatalogue.cpp)
