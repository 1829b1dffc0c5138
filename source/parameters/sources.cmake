# Parameter identifiers, layout, state keys and the parameter cache binding.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ParameterCacheBinding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterIds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterLayout.cpp)
