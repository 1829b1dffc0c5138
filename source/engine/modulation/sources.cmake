# Modulation: LFOs, the modulation envelope, target ranges and the matrix.
list(APPEND ORVANA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Lfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Modulation.cpp)
