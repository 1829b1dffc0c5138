# Sanitizer builds (ORVANA_SANITIZE, for example "address,undefined" or
# "thread").
#
# Address and thread sanitizers must see every object, the framework's
# included: a use after free inside the framework's code (a listener removed
# from a destroyed button) is only caught where that code is instrumented. The
# undefined-behaviour checks are about the product's own code (the engine and
# the plug-in's shared code: target orvana_product_checks) and are applied to
# it alone. The product keeps the configuration's optimisation and debug
# information; the framework's sources compile at -O1 without debug
# information and the tests at -O1. Together this takes a sanitizer build to
# about a third of its time; reports still name every function.

set(ORVANA_OWN_SANITIZE_OPTIONS "")

if(ORVANA_SANITIZE)
    string(REPLACE "," ";" _orvana_sanitizers "${ORVANA_SANITIZE}")
    set(_orvana_whole_program "")
    set(_orvana_own_code "")
    foreach(sanitizer IN LISTS _orvana_sanitizers)
        if(sanitizer STREQUAL "undefined")
            list(APPEND _orvana_own_code ${sanitizer})
        else()
            list(APPEND _orvana_whole_program ${sanitizer})
        endif()
    endforeach()

    if(_orvana_whole_program)
        string(REPLACE ";" "," _flags "${_orvana_whole_program}")
        add_compile_options(-fsanitize=${_flags})
    endif()
    add_compile_options(-fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ORVANA_SANITIZE})

    if(_orvana_own_code)
        string(REPLACE ";" "," _flags "${_orvana_own_code}")
        set(ORVANA_OWN_SANITIZE_OPTIONS -fsanitize=${_flags})
    endif()

endif()

file(GLOB ORVANA_FRAMEWORK_SOURCES "${JUCE_MODULES_DIR}/*/*.cpp")

add_library(orvana_product_checks INTERFACE)
target_compile_options(orvana_product_checks INTERFACE ${ORVANA_OWN_SANITIZE_OPTIONS})

# Tests built under a sanitizer know it (ORVANA_SANITIZED, see
# tests/support/Sanitized.h): the longest of them do the same checks on less
# audio or fewer rounds there.
add_library(orvana_test_options INTERFACE)
if(ORVANA_SANITIZE)
    target_compile_options(orvana_test_options INTERFACE -O1)
    target_compile_definitions(orvana_test_options INTERFACE ORVANA_SANITIZED=1)
endif()

# Lighter compilation of the framework's sources that the targets of one
# directory compile (call it from each directory that builds framework code).
function(orvana_lighten_framework_sources)
    if(ORVANA_SANITIZE)
        set_source_files_properties(${ORVANA_FRAMEWORK_SOURCES}
            DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            PROPERTIES COMPILE_OPTIONS "-O1;-g0")
    endif()
endfunction()
