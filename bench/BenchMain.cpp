// The one entry point of the benchmark program; the cases live in the other
// files of this folder. The window's benchmarks open the editor, whose preset
// bar scans the preset folders: the program reads folders of its own, as the
// tests do, so a machine's installed or saved presets change no figure (where
// the system refuses it a mount namespace, the installed factory presets are
// scanned, and it says so).

#include <benchmark/benchmark.h>

#include "support/PrivateFolders.h"

#include <cstdio>

int main (int argc, char** argv)
{
    // First, while this is the only thread.
    if (const auto problem = orvana::test::usePrivateFolders(); ! problem.empty())
    {
        std::fprintf (stderr, "The benchmarks would use this machine's home: %s\n", problem.c_str());
        return 1;
    }
    if (const auto why = orvana::test::whyTheFactoryFolderIsNotAbsent(); ! why.empty())
        std::fprintf (stderr, "The window's benchmarks open a preset bar that scans what is installed: %s\n", why.c_str());
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
