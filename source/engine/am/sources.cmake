# The AM stage: four oscillators with depth, gain and level.
list(APPEND ORVANA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AmOscillator.cpp)
