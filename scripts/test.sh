#!/usr/bin/env bash
# Installs what is needed, builds the plug-in, the tests and the benchmarks,
# and runs the whole suite with ctest (under a virtual display); then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# concurrency tests under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/install-deps.sh"
. "$root/scripts/ccache-env.sh"

jobs="$(nproc)"
display=(xvfb-run -a -s "-screen 0 1920x1080x24")

# Each suite runs while the next build compiles behind it at a lower
# priority: the tests spend much of their time waiting (windows, the display
# lock), and the compiler takes what they leave.
behind_pid=""
behind_log=""
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
build_behind () { # build folder, then cmake --build arguments
    behind_log="$1/build-behind.log"
    nice -n 15 cmake --build "$@" >"$behind_log" 2>&1 &
    behind_pid=$!
}
wait_behind () {
    if ! wait "$behind_pid"; then
        cat "$behind_log"
        echo "build failed: $behind_log" >&2
        exit 1
    fi
    tail -n 1 "$behind_log"
}

asan="$root/build-asan"
tsan="$root/build-tsan"

# 1. Release: everything.
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja "${ccache_args[@]}" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"
cmake -S "$root" -B "$asan" -G Ninja "${ccache_args[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANA_SANITIZE=address,undefined -DORVANA_BUILD_BENCH=OFF
build_behind "$asan" --parallel "$jobs"
(cd "$build" && "${display[@]}" ctest --output-on-failure --timeout 900 --parallel "$jobs")

# 2. AddressSanitizer and UndefinedBehaviorSanitizer: the whole suite again.
wait_behind
cmake -S "$root" -B "$tsan" -G Ninja "${ccache_args[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANA_SANITIZE=thread -DORVANA_BUILD_BENCH=OFF
build_behind "$tsan" --parallel "$jobs" --target orvana_concurrency_tests
(cd "$asan" && ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "${display[@]}" ctest --output-on-failure --timeout 1800 --parallel "$jobs")

# 3. ThreadSanitizer: the tests that run the engine and the window against
#    other threads.
wait_behind
(cd "$tsan" && TSAN_OPTIONS="halt_on_error=1" "${display[@]}" \
    ctest --output-on-failure --timeout 900 -L concurrency)
