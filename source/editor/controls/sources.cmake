# Controls: knob components and readouts; each knows one value and one look.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KnobParts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_OrvMediumRotary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_OrvSmallRotary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_OrvMediumRotaryBPM.cpp)
# Parameter bindings: sliders and buttons bound to their parameters.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ParameterBinding.cpp)
# Readouts: pitch readouts, gain-reduction lamps, the plates picture with its shades.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Vx_FourPlatesView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_GainRedLight.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vx_Scope.cpp)
