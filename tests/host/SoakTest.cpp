// A minute of audio per supported rate through the built VST3 bundle, with
// everything a host, a player and a preset can throw at it, seeded (a quarter
// of it under a sanitizer, still with a new project's settings every two
// seconds).
//
// Bound on the output: every sample leaves through the main look-ahead limiter
// (threshold 0.8) or a quad limiter, doubled by the half-rate interpolator at
// 88200 and 96000 Hz. A limiter holds any level that lasts a few samples at its
// threshold; only a peak that arrives within its 20-sample look-ahead gets
// through higher: a lone sample of size A leaves at about 8 + 0.12 (A - 8)
// (the follower takes a tenth of the peak at once, the gain then has twenty
// samples to fall). The buses are filtered, smoothed signals with no such
// spikes of more than about 60, so with the interpolator's factor of 2 and its
// overshoot nothing may exceed 16; in practice the peaks stay below 2. A NaN or
// an infinity never appears.

#include <gtest/gtest.h>

#include "SoakDriver.h"
#include "support/Sanitized.h"

using namespace orvana::test;

// One test per rate, so that ctest runs the four side by side.
class Soak : public ::testing::TestWithParam<double>
{
};

TEST_P (Soak, AMinuteWithEverythingMoving)
{
    constexpr double secondsPerRate = fullOrSanitized (60.0, 15.0);
    constexpr float bound = 16.0f;

    const double rate = GetParam();
    auto plugin = loadSoakBundle (rate, 4096);
    ASSERT_NE (plugin, nullptr);
    SoakDriver soak (*plugin, rate, 4096, (unsigned) rate);

    double nextSettings = 0.0;
    while (soak.rendered < secondsPerRate)
    {
        // Parameters between blocks, switches and integers included.
        soak.moveParameters (true);

        // Root settings, as a preset or project would bring them.
        if (soak.rendered >= nextSettings)
        {
            soak.restoreRandomSettings();
            nextSettings += 2.0;
        }

        ASSERT_TRUE (soak.renderBlock (soak.nextMidi())) << soak.failure.toStdString();
        ASSERT_LE (soak.peak, bound) << "block " << soak.blocks;
    }
    RecordProperty (("peak_" + juce::String ((int) rate)).toStdString(), juce::String (soak.peak).toStdString());
    std::cout << rate << " Hz: " << soak.blocks << " blocks, peak " << soak.peak << std::endl;

    // The instance still saves and restores its state.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    auto other = loadBundle (rate, 4096);
    ASSERT_NE (other, nullptr);
    other->setStateInformation (state.getData(), (int) state.getSize());
    juce::MemoryBlock restored;
    other->getStateInformation (restored);
    EXPECT_EQ (ourStateText (restored), ourStateText (state));
    EXPECT_TRUE (ourStateText (state).contains ("<PARAM id=\"mididepthr10_7\""));
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (EachRate, Soak, ::testing::Values (44100.0, 48000.0, 88200.0, 96000.0),
                          [] (const ::testing::TestParamInfo<double>& info) { return std::to_string ((int) info.param); });
