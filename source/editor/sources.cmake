# The window, room by room: the editor and its view, looks, controls, pages
# and overlays. Each room lists its own sources.
foreach(room window looks controls pages overlays)
    include(${CMAKE_CURRENT_LIST_DIR}/${room}/sources.cmake)
endforeach()
