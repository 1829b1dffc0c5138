# Our own layers over platform services: the tuning library and its client
# (plain C++, built into the engine library).
list(APPEND ORVANA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TuningClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TuningLibrary.cpp)
