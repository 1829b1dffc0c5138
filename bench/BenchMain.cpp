// The one entry point of the benchmark program; the cases live in the other
// files of this folder.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
