// The stages after filter 3 as the processor wires them, heard on the quad
// outputs (each bus alone, after its plate mix): the drive gate, which plate
// each "plate{n}on" switches, the plate depth's scaling and the plate mix.

#include <gtest/gtest.h>

#include "plugin/ProcessorTestAccess.h"
#include "support/ProcessorHarness.h"

using namespace orvana::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

using Buses = std::array<std::vector<float>, 4>;

// A chord through every bus (oscillator k on bus k), quiet enough that no
// limiter acts, with `patch` applied before prepareToPlay; returns each bus's
// quad output (left channel) over `seconds` after the note-on.
template <typename Patch>
Buses playBuses (Patch&& patch, double seconds = 0.4)
{
    OrvanaAudioProcessor p;
    p.enableAllBuses();
    setParameter (p, ParameterIds::quadouts, 1.0f);
    setParameter (p, ParameterIds::trim, 0.1f);
    setParameter (p, ParameterIds::amdepth, 0.0f);
    setParameter (p, ParameterIds::grandrywet, 0.0f);
    patch (p);
    p.prepareToPlay (rate, blockSize);

    Buses buses;
    juce::AudioBuffer<float> buffer (10, blockSize);
    const int total = (int) (seconds * rate);
    for (int start = 0; start < total; start += blockSize)
    {
        juce::MidiBuffer midi;
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
        buffer.clear();
        p.processBlock (buffer, midi);
        for (int k = 0; k < 4; ++k)
            buses[(size_t) k].insert (buses[(size_t) k].end(), buffer.getReadPointer (2 * (k + 1)),
                                      buffer.getReadPointer (2 * (k + 1)) + blockSize);
    }
    return buses;
}

double rms (const std::vector<float>& x, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (x.size() - from));
}
} // namespace

TEST (BusStages, DriveRunsOnlyWhileTransDriveIsAboveZeroOrModulated)
{
    // The bus drives only shape the sound while the stage runs.
    struct Case { const char* name; float transdrive; bool modulated; bool runs; };
    const Case cases[] {
        { "off", 0.0f, false, false },
        { "on", 40.0f, false, true },
        { "off but modulated", 0.0f, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto withBusDrive = [&c] (float drive)
        {
            return playBuses ([&] (OrvanaAudioProcessor& p)
            {
                setParameter (p, ParameterIds::platedrywet, 100.0f);
                setParameter (p, ParameterIds::transdrive, c.transdrive);
                setParameter (p, ParameterIds::ampdrive[1], drive);
                if (c.modulated)
                {
                    setSetting (p, StateIds::modrow[0], 15);               // trans drive
                    setParameter (p, ParameterIds::adsrdepthr[0], 50.0f); // by the envelope
                }
            });
        };
        const auto low = withBusDrive (-1.0f), high = withBusDrive (1.0f);
        EXPECT_EQ (low[1] != high[1], c.runs) << "bus 2 hears its drive";
        EXPECT_EQ (low[0], high[0]) << "bus 1 never hears bus 2's drive";
        EXPECT_GT (rms (low[1]), 1.0e-4);
    }
}

TEST (BusStages, EachPlateSwitchSilencesItsOwnPlateOnly)
{
    for (int off = 0; off < 4; ++off)
    {
        SCOPED_TRACE (testing::Message() << "plate " << off + 1 << " off");
        const auto buses = playBuses ([off] (OrvanaAudioProcessor& p)
        {
            setParameter (p, ParameterIds::platedrywet, 100.0f); // plates alone
            setParameter (p, ParameterIds::plateon[off], 0.0f);
        });
        for (int k = 0; k < 4; ++k)
        {
            if (k == off)
                EXPECT_EQ (rms (buses[(size_t) k]), 0.0) << "bus " << k + 1;
            else
                EXPECT_GT (rms (buses[(size_t) k]), 1.0e-4) << "bus " << k + 1;
        }
    }
}

TEST (BusStages, PlateDepthScalesItsPlateFromOneTwentiethToElevenTwentieths)
{
    // depth d gives the plate's output times d / 2 + 0.05: 0.05 at 0, 0.55 at 1.
    // The plates themselves do not hear the depth, so the buses compare sample by sample.
    for (int bus = 0; bus < 4; ++bus)
    {
        SCOPED_TRACE (testing::Message() << "bus " << bus + 1);
        auto withDepth = [bus] (float depth)
        {
            return playBuses ([&] (OrvanaAudioProcessor& p)
            {
                setParameter (p, ParameterIds::platedrywet, 100.0f);
                for (int k = 0; k < 4; ++k)
                    setParameter (p, ParameterIds::pdepth[k], k == bus ? depth : 0.5f);
            }, 0.8);
        };
        const auto deep = withDepth (1.0f), shallow = withDepth (0.0f);
        // After the depth ramp has reached its target (under 0.3 s).
        const size_t from = (size_t) (0.4 * rate);
        double ratioSum = 0.0;
        int counted = 0;
        for (size_t i = from; i < deep[(size_t) bus].size(); ++i)
            if (std::abs (shallow[(size_t) bus][i]) > 1.0e-5f)
            {
                ratioSum += deep[(size_t) bus][i] / shallow[(size_t) bus][i];
                ++counted;
            }
        ASSERT_GT (counted, 1000);
        EXPECT_NEAR (ratioSum / counted, 0.55 / 0.05, 1e-3);
        for (int k = 0; k < 4; ++k)
        {
            if (k == bus)
                continue;
            EXPECT_EQ (deep[(size_t) k], shallow[(size_t) k]) << "bus " << k + 1 << " keeps its depth";
        }
    }
}

TEST (BusStages, PlateMixBlendsPlateAndDryLinearly)
{
    auto withMix = [] (float mix)
    {
        return playBuses ([mix] (OrvanaAudioProcessor& p) { setParameter (p, ParameterIds::platedrywet, mix); });
    };
    const auto dry = withMix (0.0f), half = withMix (50.0f), wet = withMix (100.0f);
    const auto plateOff = playBuses ([] (OrvanaAudioProcessor& p)
    {
        setParameter (p, ParameterIds::platedrywet, 0.0f);
        for (int k = 0; k < 4; ++k)
            setParameter (p, ParameterIds::plateon[k], 0.0f);
    });
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE (testing::Message() << "bus " << k + 1);
        const auto& d = dry[(size_t) k];
        EXPECT_EQ (d, plateOff[(size_t) k]) << "fully dry hears no plate";
        EXPECT_GT (rms (wet[(size_t) k]), 1.0e-4);
        EXPECT_NE (wet[(size_t) k], d);
        double worst = 0.0;
        for (size_t i = 0; i < d.size(); ++i)
            worst = std::max (worst, std::abs ((double) half[(size_t) k][i] - 0.5 * ((double) d[i] + wet[(size_t) k][i])));
        EXPECT_LT (worst, 1.0e-6);
    }
}
