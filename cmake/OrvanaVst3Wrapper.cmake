# The framework's VST3 wrapper, compiled from a copy with one statement mended.
#
# On Linux the wrapper hands the plug-in's message queue and X display
# connection to the host's run loop through one event handler that the
# windows of all instances share. It counts the windows attached to each of
# the host's run loops in a multiset, and a host gives every window the same
# run loop. When a window left (closed, or its instance deleted), the wrapper
# erased that run loop from the multiset by value, which erases every window's
# entry: the handler left the host's loop while other windows were still open,
# and they stopped painting and answering the pointer (their timers and X
# events were no longer served) until some window attached again.
#
# The copy erases only the entry of the window that left. Everything else is
# the framework's file as it is; the build stops when that statement is not
# found exactly once (a different framework version: look at its wrapper and
# drop this mend once it counts the windows right).
#
# orvana_mend_vst3_wrapper (target): call from the folder that defines the
# plug-in's VST3 target, on Linux and the BSDs only (the statement lies within
# the wrapper's JUCE_LINUX || JUCE_BSD part).
function(orvana_mend_vst3_wrapper target)
    set(client "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
    set(unit "${client}/juce_audio_plugin_client_VST3.cpp")
    set(wrapper "${client}/VST3/juce_VST3_Wrapper.cpp")
    set(mended "${CMAKE_CURRENT_BINARY_DIR}/framework_vst3/juce_VST3_Wrapper.cpp")

    set(erasesEvery "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });")
    set(erasesOne "refreshAttachedEventLoop ([this, runLoop]\n            {\n                // One window leaves: its own entry goes, the other windows' stay.\n                if (const auto entry = hostRunLoops.find (runLoop); entry != hostRunLoops.end())\n                    hostRunLoops.erase (entry);\n            });")

    foreach(file IN ITEMS "${unit}" "${wrapper}")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "${file}: not found. This build compiles a mended copy of the framework's VST3 "
                                "wrapper and expects it there (JUCE 7.0.5's layout); a framework that keeps it "
                                "elsewhere is another version: look at its wrapper (cmake/OrvanaVst3Wrapper.cmake).")
        endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${wrapper}")
    file(READ "${wrapper}" text)
    string(FIND "${text}" "${erasesEvery}" first)
    string(FIND "${text}" "${erasesEvery}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "${wrapper}: the statement that unregisters a window from the host's run loop "
                            "is not the one this build mends (cmake/OrvanaVst3Wrapper.cmake).")
    endif()
    string(REPLACE "${erasesEvery}" "${erasesOne}" text "${text}")
    # Written through a copy that changes only with its contents, so a new
    # configuration does not compile the wrapper again.
    file(WRITE "${mended}.new" "${text}")
    configure_file("${mended}.new" "${mended}" COPYONLY)

    # The framework's unit only includes the wrapper; the copy takes its place.
    # Its relative includes ("../utility/...") resolve from the framework's folder.
    set_source_files_properties("${unit}" PROPERTIES HEADER_FILE_ONLY TRUE)
    target_sources(${target} PRIVATE "${mended}")
    set_source_files_properties("${mended}" PROPERTIES INCLUDE_DIRECTORIES "${client}/VST3")
    if(ORVANA_SANITIZE)
        set_source_files_properties("${mended}" PROPERTIES COMPILE_OPTIONS "-O1;-g0")
    endif()
endfunction()
