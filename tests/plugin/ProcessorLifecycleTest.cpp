// The processor as a host drives it: construction, rates, blocks, programs.

#include <gtest/gtest.h>

#include "engine/OrvanaAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <memory>

// The plug-in's factory function is declared here so the test can create instances the same way a
// host does.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
// Each channel gets a 0.3-amplitude sine shifted by the channel number, so the channels differ and
// any reordering or overwrite would show.
juce::AudioBuffer<float> signalBuffer (int channels, int samples)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, 0.3f * std::sin (0.05f * (float) i + (float) ch));
    return b;
}

// Samples are compared exactly, with no tolerance, because an unprepared processor must leave the
// buffer completely untouched.
bool sameContent (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
    return true;
}
} // namespace

TEST (ProcessorShell, PluginEntryGives32ByteAlignedInstances)
{
    // Eight instances are created so that one aligned address cannot pass by chance.
    for (int i = 0; i < 8; ++i)
    {
        std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (p.get()) % 32, 0u);
        EXPECT_NE (dynamic_cast<OrvanaAudioProcessor*> (p.get()), nullptr);
    }
    auto direct = std::make_unique<OrvanaAudioProcessor>();
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (direct.get()) % 32, 0u);
}

TEST (ProcessorShell, AnswersTheHost)
{
    OrvanaAudioProcessor p;
    EXPECT_EQ (p.getName(), "Orvana");
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 1.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // One program, named; no other index has one.
    EXPECT_EQ (p.getProgramName (0), "Default");
    // Negative and out-of-range indices all give an empty name.
    for (int index : { -1, 1, 5, 1000 })
        EXPECT_TRUE (p.getProgramName (index).isEmpty());
    // Switching the program and renaming program 0 both have no effect: the current program stays
    // 0 and its name stays "Default".
    p.setCurrentProgram (5);
    p.changeProgramName (0, "Renamed");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
}

TEST (ProcessorShell, BusesAndLayouts)
{
    OrvanaAudioProcessor p;
    ASSERT_EQ (p.getBusCount (true), 2);
    ASSERT_EQ (p.getBusCount (false), 5);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Stereo");
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ (p.getBus (false, k)->getName(), "Plate" + juce::String (k));
    EXPECT_TRUE (p.getBus (true, 0)->isEnabled());
    EXPECT_FALSE (p.getBus (true, 1)->isEnabled());
    EXPECT_TRUE (p.getBus (false, 0)->isEnabled());
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE (p.getBus (false, k)->isEnabled());

    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto off = juce::AudioChannelSet::disabled();
    const auto quad = juce::AudioChannelSet::quadraphonic();
    // A layout holds the main input, the sidechain, the main output and four plate outputs, with
    // all four plate outputs set to q.
    auto layout = [] (auto in, auto side, auto out, auto q)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.inputBuses.add (side);
        l.outputBuses.add (out);
        for (int k = 0; k < 4; ++k)
            l.outputBuses.add (q);
        return l;
    };
    struct Case { const char* what; juce::AudioProcessor::BusesLayout l; bool accepted; };
    // Only a stereo main input and a stereo main output are accepted; the sidechain and the plate
    // buses may take any set, even quad and mono.
    const Case cases[] {
        { "stereo main only", layout (stereo, off, stereo, off), true },
        { "side and quad buses in any layout", layout (stereo, quad, stereo, mono), true },
        { "mono main output", layout (mono, off, mono, off), false },
        { "main output off", layout (stereo, off, off, off), false },
        { "main input off", layout (off, off, stereo, off), false },
        { "main input mono, output stereo", layout (mono, off, stereo, off), false },
        { "quad main", layout (quad, off, quad, off), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (p.checkBusesLayoutSupported (c.l), c.accepted);
    }
}

TEST (ProcessorShell, OnlyTheFourRatesPrepare)
{
    struct Case { double rate; bool prepares; bool highRate; };
    // Only 44.1, 48, 88.2 and 96 kHz prepare, and 44100.5 counts as 44.1 kHz. highRate is set only
    // for 88.2 and 96 kHz, and it reads false after a rejected rate.
    const Case cases[] {
        { 44100.0, true, false }, { 48000.0, true, false }, { 88200.0, true, true },
        { 96000.0, true, true },  { 22050.0, false, false }, { 32000.0, false, false },
        { 192000.0, false, false }, { 44100.5, true, false }, { 0.0, false, false },
    };

    OrvanaAudioProcessor p;
    // All buses are enabled, so the test buffer covers every output channel the processor reports.
    p.enableAllBuses();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        p.prepareToPlay (c.rate, 128);
        EXPECT_EQ (p.isPrepared(), c.prepares);
        EXPECT_EQ (p.getReadouts().highRate.load(), c.highRate);

        const auto input = signalBuffer (p.getTotalNumOutputChannels(), 128);
        auto buffer = input;
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        p.processBlock (buffer, midi);
        // After a rejected rate, processBlock passes the audio and the MIDI through unchanged.
        // After an accepted rate, it consumes the MIDI events.
        if (! c.prepares)
        {
            EXPECT_TRUE (sameContent (buffer, input));
            EXPECT_EQ (midi.getNumEvents(), 1);
        }
        else
        {
            EXPECT_TRUE (midi.isEmpty());
        }
    }
}

TEST (ProcessorShell, GranularLevelRingFollowsRateAndBlockSize)
{
    struct Case { double rate; int block; int length; };
    const Case cases[] {
        { 44100.0, 512, 8 }, { 44100.0, 1, 99 }, { 48000.0, 256, 13 },
        { 96000.0, 4096, 6 }, { 88200.0, 64, 64 },
    };
    OrvanaAudioProcessor p;
    // The ring length is 20 before any prepare. Preparing the same processor again recomputes it
    // from the new rate and block size, for example 44100 Hz with 1-sample blocks gives 99.
    EXPECT_EQ (p.getGranularLevelRingLength(), 20);
    for (const auto& c : cases)
    {
        p.prepareToPlay (c.rate, c.block);
        EXPECT_EQ (p.getGranularLevelRingLength(), c.length) << c.rate << " " << c.block;
    }
}

TEST (ProcessorShell, SurvivesWhatHostsDoWithoutAllocatingInTheCallback)
{
    // Allocation counting is not available under a sanitizer, so the test is skipped there.
    if (! orvana::test::AllocationCounter::isAvailable())
        GTEST_SKIP() << "sanitizer build";
    OrvanaAudioProcessor p;
    p.enableAllBuses();
    // The list mixes accepted rates with rejected ones (22050, 192000), so both paths are checked.
    // The block sizes include 0, 1 and 4096, which is larger than the 512 given to prepare.
    const double rates[] { 48000.0, 22050.0, 96000.0, 44100.0, 192000.0, 88200.0, 48000.0 };
    const int blockSizes[] { 1, 0, 7, 512, 4096 };

    // Buffers and MIDI storage are made before the checked region, as a host would.
    juce::AudioBuffer<float> buffer (p.getTotalNumOutputChannels(), 4096);
    juce::MidiBuffer midi;
    // MIDI storage is reserved up front, so the events added in the loop do not allocate.
    midi.ensureSize (4096);

    for (double rate : rates)
    {
        p.prepareToPlay (rate, 512);
        p.reset();
        for (int blockSize : blockSizes)
        {
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), blockSize);
            // The whole 4096-sample buffer is refilled each pass, because the previous block wrote
            // its output into it.
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.1f, 4096);
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 0);
            // The note-on and note-off sit at the same sample, so a voice starts and ends within
            // one callback.
            midi.addEvent (juce::MidiMessage::noteOff (1, 64), 0);

            // The check is made after the setup, so it counts only what processBlock allocates; it
            // is destroyed at the end of each pass.
            orvana::test::ScopedAllocationCheck check;
            p.processBlock (view, midi);
            EXPECT_EQ (check.allocations(), 0u) << rate << " Hz, " << blockSize << " samples";
            EXPECT_EQ (check.deallocations(), 0u);
        }
    }
}
