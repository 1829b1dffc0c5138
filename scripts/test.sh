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

# 1. Release: everything.
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja "${ccache_args[@]}" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"
(cd "$build" && "${display[@]}" ctest --output-on-failure --timeout 900 --parallel "$jobs")

# 2. AddressSanitizer and UndefinedBehaviorSanitizer: the whole suite again.
asan="$root/build-asan"
cmake -S "$root" -B "$asan" -G Ninja "${ccache_args[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANA_SANITIZE=address,undefined -DORVANA_BUILD_BENCH=OFF
cmake --build "$asan" --parallel "$jobs"
(cd "$asan" && ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "${display[@]}" ctest --output-on-failure --timeout 1800 --parallel "$jobs")

# 3. ThreadSanitizer: the tests that run the engine and the window against
#    other threads.
tsan="$root/build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja "${ccache_args[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANA_SANITIZE=thread -DORVANA_BUILD_BENCH=OFF
cmake --build "$tsan" --parallel "$jobs" --target orvana_concurrency_tests
(cd "$tsan" && TSAN_OPTIONS="halt_on_error=1" "${display[@]}" \
    ctest --output-on-failure --timeout 900 -L concurrency)
