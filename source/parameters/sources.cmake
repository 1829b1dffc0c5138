# Parameter identifiers, layout, state keys, the parameter cache binding and
# the checks of a state's text from outside.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ParameterCacheBinding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterIds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StateText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StrictUtf8.cpp)
