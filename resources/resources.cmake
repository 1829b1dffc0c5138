# Pictures and typefaces embedded in the module (the framework's binary data,
# namespace BinaryData; a resource is named after its file, the dot replaced by
# an underscore). Read only through editor/looks/Pictures.h and Fonts.h.
# The pictures are made by tools/images (see its README); the typefaces are
# Debian's, with their licences beside them in resources/fonts.

set(ORVANA_FONT_FILES
    ${CMAKE_CURRENT_LIST_DIR}/fonts/DejaVuSans.ttf
    ${CMAKE_CURRENT_LIST_DIR}/fonts/DejaVuSans-Bold.ttf
    ${CMAKE_CURRENT_LIST_DIR}/fonts/DejaVuSans-Oblique.ttf
    ${CMAKE_CURRENT_LIST_DIR}/fonts/DejaVuSans-BoldOblique.ttf
    ${CMAKE_CURRENT_LIST_DIR}/fonts/DejaVuSansMono.ttf
    ${CMAKE_CURRENT_LIST_DIR}/fonts/LiberationSansNarrow-Regular.ttf
    ${CMAKE_CURRENT_LIST_DIR}/fonts/LiberationSansNarrow-BoldItalic.ttf)

set(ORVANA_PICTURE_FILES
    ${CMAKE_CURRENT_LIST_DIR}/images/main.png
    ${CMAKE_CURRENT_LIST_DIR}/images/PlatesBack.png
    ${CMAKE_CURRENT_LIST_DIR}/images/PlateLight.png
    ${CMAKE_CURRENT_LIST_DIR}/images/osc_macro.png
    ${CMAKE_CURRENT_LIST_DIR}/images/osc_quad.png
    ${CMAKE_CURRENT_LIST_DIR}/images/osc_audio.png
    ${CMAKE_CURRENT_LIST_DIR}/images/mixer_macro.png
    ${CMAKE_CURRENT_LIST_DIR}/images/am_macro.png
    ${CMAKE_CURRENT_LIST_DIR}/images/am_quad.png
    ${CMAKE_CURRENT_LIST_DIR}/images/gran_macro.png
    ${CMAKE_CURRENT_LIST_DIR}/images/gran_quad.png
    ${CMAKE_CURRENT_LIST_DIR}/images/plates_macro.png
    ${CMAKE_CURRENT_LIST_DIR}/images/plates_quad.png
    ${CMAKE_CURRENT_LIST_DIR}/images/filter.png
    ${CMAKE_CURRENT_LIST_DIR}/images/output.png
    ${CMAKE_CURRENT_LIST_DIR}/images/big_dial.png
    ${CMAKE_CURRENT_LIST_DIR}/images/medium_dial_01.png
    ${CMAKE_CURRENT_LIST_DIR}/images/medium_dial_02.png
    ${CMAKE_CURRENT_LIST_DIR}/images/small_dial.png
    ${CMAKE_CURRENT_LIST_DIR}/images/btn_on.png
    ${CMAKE_CURRENT_LIST_DIR}/images/btn_off.png
    ${CMAKE_CURRENT_LIST_DIR}/images/btn_disabled_on.png
    ${CMAKE_CURRENT_LIST_DIR}/images/btn_disabled_off.png
    ${CMAKE_CURRENT_LIST_DIR}/images/lp.png
    ${CMAKE_CURRENT_LIST_DIR}/images/bp.png
    ${CMAKE_CURRENT_LIST_DIR}/images/hp.png
    ${CMAKE_CURRENT_LIST_DIR}/images/tgl_on.png
    ${CMAKE_CURRENT_LIST_DIR}/images/tgl_off.png
    ${CMAKE_CURRENT_LIST_DIR}/images/save_icon.png
    ${CMAKE_CURRENT_LIST_DIR}/images/delete_icon.png
    ${CMAKE_CURRENT_LIST_DIR}/images/credit_funder.png
    ${CMAKE_CURRENT_LIST_DIR}/images/credit_project.png
    ${CMAKE_CURRENT_LIST_DIR}/images/credit_designer.png)

juce_add_binary_data(orvana_resources
    NAMESPACE BinaryData
    HEADER_NAME BinaryData.h
    SOURCES ${ORVANA_FONT_FILES} ${ORVANA_PICTURE_FILES})

# The framework's rule reruns only when the list of files changes; make it
# follow their contents too, so a regenerated picture reaches the module.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_orvana_resources/JuceLibraryCode/BinaryData1.cpp
    APPEND
    DEPENDS ${ORVANA_FONT_FILES} ${ORVANA_PICTURE_FILES})

target_link_libraries(Orvana PRIVATE orvana_resources)
