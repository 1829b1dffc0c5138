# Sourced by the build scripts: compile through ccache when it is there, with
# settings under which build folders of one checkout share their objects.
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${root:?}"
    export CCACHE_NOHASHDIR=1
    export CCACHE_COMPILERCHECK=content
    # Precompiled headers: the time stamps of the header and its .gch differ
    # between build folders; the contents decide.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ccache_args=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
    ccache_args=()
fi
