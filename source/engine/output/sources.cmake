# Output: pan, the look-ahead limiters and the IIR low-passes of the rate conversion.
list(APPEND ORVANA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Limiter.cpp)
