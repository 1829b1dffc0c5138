# Pages: compose and place the controls of one module.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AmBusPhases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PagePicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterWrites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_AM_Macro.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_AM_Quad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_FilterView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Gran_Macro.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Gran_Quad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Mixer_Macro.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Osc_Audio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Osc_Macro.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Osc_Quad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Output.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Stage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Plates_Macro.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Plates_Quad.cpp)
