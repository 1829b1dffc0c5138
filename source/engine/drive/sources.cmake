# Drive: the preamp and its DC blocker.
list(APPEND ORVANA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DriveLanes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Preamp.cpp)
