// Test entry point for everything that needs the framework: GoogleTest with an
// environment that keeps the framework's GUI/message subsystem alive for the
// whole run, in a process with folders of its own (home, factory presets).
#include <gtest/gtest.h>

#include "support/PrivateFolders.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#if ORVANA_USE_FAKE_TUNING
 #include "platform/TuningLibrary.h"
#endif

namespace
{
class JuceEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// Fails the run when the process has no home of its own.
class MachineFolders final : public ::testing::Environment
{
public:
    explicit MachineFolders (std::string why) : problem (std::move (why)) {}
    void SetUp() override { GTEST_FAIL() << "The tests would use this machine's home: " << problem; }

private:
    std::string problem;
};
} // namespace

int main (int argc, char** argv)
{
    // First, while this is the only thread.
    auto problem = orvana::test::usePrivateFolders();
    ::testing::InitGoogleTest (&argc, argv);
    if (! problem.empty())
        ::testing::AddGlobalTestEnvironment (new MachineFolders (std::move (problem)));
    else if (const auto why = orvana::test::whyTheFactoryFolderIsNotAbsent(); ! why.empty() && ! GTEST_FLAG_GET (list_tests))
        std::fprintf (stderr, "Tests that lay out the factory folder or need it absent skip: %s\n", why.c_str());
#if ORVANA_USE_FAKE_TUNING
    // Every processor of this process talks to the stand-in tuning library.
    if (! orvana::TuningLibrary::useLibraryForTesting (ORVANA_FAKE_MTS_PATH))
        return 1;
#endif
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
    return RUN_ALL_TESTS();
}
