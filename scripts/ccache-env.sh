# Sourced by the build scripts: compile through ccache when it is there, with
# settings under which build folders of one checkout share their objects.
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${root:?}"
    export CCACHE_NOHASHDIR=1
    export CCACHE_COMPILERCHECK=content
    ccache_args=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
    ccache_args=()
fi
