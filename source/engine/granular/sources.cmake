# Granular: grain windows and the per-bus granular engine.
list(APPEND ORVANA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GrainWindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GranularEngine.cpp)
