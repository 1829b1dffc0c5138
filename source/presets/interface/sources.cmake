# The preset bar, the browser and the save and delete overlay.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PresetLooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetsDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_PresetsControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_PresetsTable.cpp)
