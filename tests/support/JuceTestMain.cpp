// Test entry point for everything that needs the framework: GoogleTest with an
// environment that keeps the framework's GUI/message subsystem alive for the
// whole run.
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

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
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
#if ORVANA_USE_FAKE_TUNING
    // Every processor of this process talks to the stand-in tuning library.
    if (! orvana::TuningLibrary::useLibraryForTesting (ORVANA_FAKE_MTS_PATH))
        return 1;
#endif
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
    return RUN_ALL_TESTS();
}
