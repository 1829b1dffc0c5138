# The kit: smoothers, filter sections, fast math and four-lane vectors that every part builds on.
list(APPEND ORVANA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DspKit.cpp)
