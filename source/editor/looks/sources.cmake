# Looks: colours, fonts, pictures and the look classes; they paint and know no parameter.
list(APPEND ORVANA_SHARED_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Colours.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Fonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Painting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ButtonLooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoxLookAndFeel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KnobLooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SliderLooks.cpp)
