# Warnings for the project's own sources only; the framework's sources keep
# their own flags.
add_library(orvana_warnings INTERFACE)
target_compile_options(orvana_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wno-unused-parameter>)

add_library(orvana_fast_math INTERFACE)
# Denormals are flushed at run time by the audio callback; the engine is
# compiled for speed without changing IEEE results.
target_compile_options(orvana_fast_math INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo>:-O3>)
