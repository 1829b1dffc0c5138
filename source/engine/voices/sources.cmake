# Voices: oscillators, envelopes, pitch modes and tables, the voice engine and its SIMD render.
list(APPEND ORVANA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AdsrEnvelope.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PitchTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vco.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Voice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceRenderSimd.cpp)
