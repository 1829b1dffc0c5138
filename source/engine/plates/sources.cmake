# Plates: the modal plate model, its SIMD banks and input filter, and the mode data.
list(APPEND ORVANA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PlateBankSimd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlateData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlateFilterSimd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlateModel.cpp)
