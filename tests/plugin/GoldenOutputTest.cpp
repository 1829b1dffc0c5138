// The whole engine against stored figures: seeded patches played with fixed
// note sequences at a rate of each family (and the half-rate path), so that a
// change meant to keep the sound (moving code, naming, sharing a helper) is
// shown to keep every sample.
//
// The figures live in tests/data/golden/engine_output.txt. After a change that
// is meant to alter the sound, write them anew with
//   ORVANA_WRITE_GOLDEN=1 orvana_plugin_tests --gtest_filter='GoldenOutput.*'
// and say in the commit why the sound changed.

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace orvana::test;

namespace
{
constexpr int windowLength = 2048;

// A small deterministic generator (the same numbers on every platform).
struct SplitMix
{
    std::uint64_t state;
    std::uint64_t next() noexcept
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double unit() noexcept { return (double) (next() >> 11) * (1.0 / 9007199254740992.0); }
    int between (int lo, int hi) noexcept { return lo + (int) (next() % (std::uint64_t) (hi - lo + 1)); }
};

struct TimedEvent
{
    double seconds;
    juce::MidiMessage message;
};

// Every parameter at a seeded normalised value, except the switches that
// change what the host sees (MPE, quad outputs), and seeded root settings.
void applyPatch (OrvanaAudioProcessor& p, int seed)
{
    if (seed == 0)
        return; // the defaults
    SplitMix rng { (std::uint64_t) seed * 7919u };
    for (const auto& entry : ParameterIds::layoutOrder())
    {
        const double u = rng.unit();
        if (entry.id == ParameterIds::mpemode || entry.id == ParameterIds::quadouts)
            continue;
        p.getValueTreeState().getParameter (entry.id)->setValueNotifyingHost ((float) u);
    }
    // Loud enough to hear every stage, not so loud that the limiter hides it.
    setParameter (p, ParameterIds::trim, 0.6f);
    for (int k = 0; k < 4; ++k)
        setParameter (p, ParameterIds::plateon[k], rng.unit() < 0.7 ? 1.0f : 0.0f);

    setSetting (p, StateIds::vcotype, seed % 5);
    for (int k = 0; k < 3; ++k)
        setSetting (p, *StateIds::filterTypeKeys[k], rng.between (1, 3));
    setSetting (p, StateIds::chordtype, rng.between (1, 6));
    setSetting (p, StateIds::inversion, rng.between (1, 3));
    setSetting (p, StateIds::dropvoicing, rng.between (1, 3));
    setSetting (p, StateIds::modalkey, rng.between (1, 12));
    setSetting (p, StateIds::modalmode, rng.between (1, 7));
    setSetting (p, StateIds::voicing, rng.between (1, 3));
    setSetting (p, StateIds::spreadmode, rng.between (1, 3));
    for (int r = 0; r < 10; ++r)
        setSetting (p, StateIds::modrow[r], rng.between (0, 46));
}

// Chords with releases, a bend and the mod wheel; or a run of notes that
// steals voices, with the sustain pedal and channel pressure.
std::vector<TimedEvent> noteSequence (int which)
{
    using M = juce::MidiMessage;
    std::vector<TimedEvent> events;
    if (which == 0)
    {
        for (int note : { 48, 55, 60, 64 })
            events.push_back ({ 0.0, M::noteOn (1, note, (juce::uint8) 100) });
        events.push_back ({ 0.12, M::pitchWheel (1, 12000) });
        events.push_back ({ 0.20, M::controllerEvent (1, 1, 90) });
        events.push_back ({ 0.30, M::noteOff (1, 55) });
        events.push_back ({ 0.35, M::noteOn (1, 67, (juce::uint8) 70) });
        events.push_back ({ 0.45, M::pitchWheel (1, 8192) });
        for (int note : { 48, 60, 64, 67 })
            events.push_back ({ 0.55, M::noteOff (1, note) });
    }
    else
    {
        events.push_back ({ 0.0, M::controllerEvent (1, 64, 127) });
        for (int i = 0; i < 16; ++i)
        {
            const double t = 0.02 * i;
            events.push_back ({ t, M::noteOn (1, 40 + 3 * i, (juce::uint8) (40 + 5 * i)) });
            events.push_back ({ t + 0.01, M::noteOff (1, 40 + 3 * i) });
        }
        events.push_back ({ 0.25, M::channelPressureChange (1, 80) });
        events.push_back ({ 0.40, M::controllerEvent (1, 64, 0) });
        events.push_back ({ 0.50, M::noteOn (1, 72, (juce::uint8) 127) });
        events.push_back ({ 0.65, M::noteOff (1, 72) });
    }
    return events;
}

struct GoldenCase
{
    std::string name;
    double rate;
    int blockSize;
    int patch;
    int sequence;
};

const std::vector<GoldenCase>& goldenCases()
{
    static const std::vector<GoldenCase> cases {
        { "defaults_44100", 44100.0, 512, 0, 0 },
        { "defaults_96000", 96000.0, 192, 0, 1 },
        { "patch1_44100", 44100.0, 256, 1, 0 },
        { "patch1_96000", 96000.0, 333, 1, 0 },
        { "patch2_44100", 44100.0, 100, 2, 1 },
        { "patch2_96000", 96000.0, 512, 2, 1 },
        { "patch3_44100", 44100.0, 480, 3, 0 },
        { "patch3_96000", 96000.0, 64, 3, 1 },
        { "patch4_44100", 44100.0, 256, 4, 1 },
        { "patch4_96000", 96000.0, 256, 4, 0 },
    };
    return cases;
}

// Per window of each channel: the RMS and a sum under seeded signs, which
// moves with any change of any sample (a shifted phase keeps the RMS).
std::vector<double> renderFigures (const GoldenCase& c)
{
    OrvanaAudioProcessor p;
    applyPatch (p, c.patch);
    p.prepareToPlay (c.rate, c.blockSize);

    const auto events = noteSequence (c.sequence);
    const int total = (int) std::lround (c.rate * 0.8);
    std::vector<float> left ((size_t) total), right ((size_t) total);
    juce::AudioBuffer<float> buffer (2, c.blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += c.blockSize)
    {
        const int n = std::min (c.blockSize, total - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
        view.clear();
        midi.clear();
        for (const auto& e : events)
        {
            const int at = (int) std::lround (e.seconds * c.rate);
            if (at >= start && at < start + n)
                midi.addEvent (e.message, at - start);
        }
        p.processBlock (view, midi);
        std::copy_n (view.getReadPointer (0), n, left.begin() + start);
        std::copy_n (view.getReadPointer (1), n, right.begin() + start);
    }

    std::vector<double> figures;
    SplitMix signs { 12345u };
    for (const auto* channel : { &left, &right })
        for (int w = 0; w + windowLength <= total; w += windowLength)
        {
            double squares = 0.0, signedSum = 0.0;
            for (int i = w; i < w + windowLength; ++i)
            {
                const double x = (*channel)[(size_t) i];
                squares += x * x;
                signedSum += (signs.next() & 1u) != 0 ? x : -x;
            }
            figures.push_back (std::sqrt (squares / windowLength));
            figures.push_back (signedSum);
        }
    return figures;
}

juce::File goldenFile()
{
    return juce::File (ORVANA_TEST_DATA_DIR).getChildFile ("golden").getChildFile ("engine_output.txt");
}

std::map<std::string, std::vector<double>> readGolden()
{
    std::map<std::string, std::vector<double>> stored;
    std::ifstream in (goldenFile().getFullPathName().toStdString());
    std::string line;
    while (std::getline (in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields (line);
        std::string name;
        fields >> name;
        auto& values = stored[name];
        for (double v; fields >> v;)
            values.push_back (v);
    }
    return stored;
}
} // namespace

TEST (GoldenOutput, EveryCaseMatchesTheStoredFigures)
{
    if (juce::SystemStats::getEnvironmentVariable ("ORVANA_WRITE_GOLDEN", {}).isNotEmpty())
    {
        goldenFile().getParentDirectory().createDirectory();
        std::ofstream out (goldenFile().getFullPathName().toStdString());
        out << "# case, then per window of 2048 samples (left, then right): RMS and signed sum\n";
        for (const auto& c : goldenCases())
        {
            out << c.name;
            char text[32];
            for (double v : renderFigures (c))
            {
                std::snprintf (text, sizeof (text), " %.10g", v);
                out << text;
            }
            out << '\n';
        }
        GTEST_SKIP() << "wrote " << goldenFile().getFullPathName();
    }

    const auto stored = readGolden();
    ASSERT_EQ (stored.size(), goldenCases().size()) << goldenFile().getFullPathName();
    for (const auto& c : goldenCases())
    {
        SCOPED_TRACE (c.name);
        const auto found = stored.find (c.name);
        ASSERT_NE (found, stored.end());
        const auto& expected = found->second;
        const auto actual = renderFigures (c);
        ASSERT_EQ (actual.size(), expected.size());

        bool sounded = false;
        for (size_t i = 0; i < actual.size(); i += 2)
        {
            // A window's signed sum is of the order of its RMS times the square
            // root of its length; both are held to a few parts in a million of that.
            const double scale = expected[i] * std::sqrt ((double) windowLength);
            const double tolerance = 1.0e-9 + 2.0e-6 * scale;
            EXPECT_NEAR (actual[i], expected[i], tolerance / std::sqrt ((double) windowLength)) << "window " << i / 2;
            EXPECT_NEAR (actual[i + 1], expected[i + 1], tolerance) << "window " << i / 2;
            sounded = sounded || expected[i] > 1.0e-3;
        }
        EXPECT_TRUE (sounded) << "a case that stays silent shows nothing";
    }
}
