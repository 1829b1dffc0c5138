# The preset system: files and folders (library), the index of both folders
# (catalogue), and the bar, browser and save/delete overlay (interface).
foreach(room library catalogue interface)
    include(${CMAKE_CURRENT_LIST_DIR}/${room}/sources.cmake)
endforeach()
