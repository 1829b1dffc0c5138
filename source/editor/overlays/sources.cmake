# Overlays: the modulation matrix and the information panel.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Vx_InfoWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_ModMatrixWindow.cpp)
