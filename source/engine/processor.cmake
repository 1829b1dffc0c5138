# The processor class: the engine's top-level graph, on the framework, at the
# root of the engine folder. The engine's parts in the folders below it build
# into orvana_engine (CMakeLists.txt here).
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorBlock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorMidi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorShell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorState.cpp)
