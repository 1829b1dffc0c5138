// A host's stop: reset (what the VST3 wrapper does on setProcessing (false)),
// or releaseResources and prepareToPlay again (deactivation and activation).
// Afterwards the instrument renders what a new instance with the same state
// renders for the same input, sample for sample: nothing of what played
// before is heard, at every rate and block size.
//
// Two sources run on by design: the logistic maps of the LFOs' chaotic
// sample-and-hold and of the granular hop jitter are free-running random
// sequences, which a stop does not rewind (a prepare only advances them).
// The comparisons hand the new instance the stopped one's map states before
// it plays, so that they show everything else to be as new; a case of their
// own shows the maps do run on.

#include <gtest/gtest.h>

#include "plugin/ProcessorTestAccess.h"
#include "support/ProcessorHarness.h"
#include "support/Sanitized.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace orvana::test;
using Access = OrvanaProcessorTestAccess;

namespace
{
using Setup = std::function<void (OrvanaAudioProcessor&)>;

// Chords with a bend and the mod wheel left where they end, releases and a
// note that steals; the same notes before and after the stop.
std::vector<std::pair<double, juce::MidiMessage>> chords()
{
    using M = juce::MidiMessage;
    std::vector<std::pair<double, M>> events;
    for (int note : { 48, 55, 60, 64, 67 })
        events.push_back ({ 0.0, M::noteOn (1, note, (juce::uint8) 110) });
    events.push_back ({ 0.05, M::pitchWheel (1, 11000) });
    events.push_back ({ 0.08, M::controllerEvent (1, 1, 100) });
    events.push_back ({ 0.15, M::noteOff (1, 55) });
    for (int note : { 41, 53, 57, 62, 69, 72, 76, 79 })
        events.push_back ({ 0.18, M::noteOn (1, note, (juce::uint8) 90) });
    for (int note : { 48, 60, 64, 67, 41, 53, 57 })
        events.push_back ({ 0.30, M::noteOff (1, note) });
    return events;
}

// An input for the audio-input view: two tones and a click.
float inputSample (int channel, long long i, double rate)
{
    const double t = (double) i / rate;
    const double tone = 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * (channel == 0 ? 220.0 : 331.0) * t);
    return (float) (tone + (i % 9000 == 17 ? 0.8 : 0.0));
}

// The host's blocks: their sizes in turn (the last cut short where the render
// ends), and what the host does before each, given the block's first sample.
struct Blocks
{
    std::vector<int> sizes;
    std::function<void (long long)> beforeEach {};
};

// Renders `total` samples in the host's blocks with the chords (or, in the
// audio-input view, the input signal); returns every output channel, one
// after the other.
std::vector<float> play (OrvanaAudioProcessor& p, double rate, const Blocks& blocks, int total, bool withInput)
{
    const auto events = chords();
    const int channels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
    const int outs = p.getTotalNumOutputChannels();
    std::vector<float> out ((size_t) (total * outs));
    juce::AudioBuffer<float> buffer (channels, *std::max_element (blocks.sizes.begin(), blocks.sizes.end()));
    juce::MidiBuffer midi;
    size_t next = 0;
    for (int start = 0; start < total;)
    {
        const int n = juce::jmin (blocks.sizes[next++ % blocks.sizes.size()], total - start);
        if (blocks.beforeEach)
            blocks.beforeEach (start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, n);
        view.clear();
        if (withInput)
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    view.setSample (ch, i, inputSample (ch, start + i, rate));
        midi.clear();
        if (! withInput)
            for (const auto& [at, message] : events)
            {
                const int sample = (int) std::lround (at * rate);
                if (sample >= start && sample < start + n)
                    midi.addEvent (message, sample - start);
            }
        p.processBlock (view, midi);
        for (int ch = 0; ch < outs; ++ch)
            std::copy_n (view.getReadPointer (ch), n, out.begin() + ch * total + start);
        start += n;
    }
    return out;
}

// Renders `seconds` in blocks of `blockSize`. An odd number of samples: at
// the high rates the alternation of computed samples stops half-way.
std::vector<float> play (OrvanaAudioProcessor& p, double rate, int blockSize, double seconds, bool withInput)
{
    return play (p, rate, Blocks { { blockSize } }, (int) std::lround (rate * seconds) | 1, withInput);
}

// The first sample where two renders differ, or -1.
long long firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint32_t> (a[i]) != std::bit_cast<std::uint32_t> (b[i]))
            return (long long) i;
    return -1;
}

float peak (const std::vector<float>& v)
{
    float m = 0.0f;
    for (float x : v)
        m = juce::jmax (m, std::abs (x));
    return m;
}

float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float m = 0.0f;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        m = juce::jmax (m, std::abs (a[i] - b[i]));
    return m;
}

// Gives `to` the states of the random sources that run on across a stop.
void carryFreeRunningSources (const OrvanaAudioProcessor& from, OrvanaAudioProcessor& to)
{
    for (int k = 0; k < 4; ++k)
        Access::setGranularJitterState (to, k, Access::granular (from, k).getJitterState());
    for (int i = 0; i < orvana::Modulation::numLfos; ++i)
        Access::setLfoMap (to, i, Access::modulation (from).lfos[(size_t) i].mapState,
                           Access::modulation (from).lfos[(size_t) i].heldValue);
}

std::unique_ptr<OrvanaAudioProcessor> newInstance (const Setup& setup)
{
    auto p = std::make_unique<OrvanaAudioProcessor>();
    p->enableAllBuses();
    setup (*p);
    return p;
}

std::unique_ptr<OrvanaAudioProcessor> newInstanceWithStateOf (OrvanaAudioProcessor& source)
{
    juce::MemoryBlock state;
    source.getStateInformation (state);
    auto p = std::make_unique<OrvanaAudioProcessor>();
    p->enableAllBuses();
    p->setStateInformation (state.getData(), (int) state.getSize());
    return p;
}

//==============================================================================
// The busiest settings: every stage in use and moving.
void everyStage (OrvanaAudioProcessor& p)
{
    setParameter (p, ParameterIds::quadouts, 1.0f);
    setParameter (p, ParameterIds::shape, 0.8f);
    setParameter (p, ParameterIds::fmdepth, 20.0f);
    setParameter (p, ParameterIds::amdepth, 80.0f);
    setParameter (p, ParameterIds::amfreq, 7.0f);
    setParameter (p, ParameterIds::phaseoffset, 0.6f);
    setParameter (p, ParameterIds::aminitphase, 30.0f);
    setParameter (p, ParameterIds::grandrywet, 70.0f);
    setParameter (p, ParameterIds::feedback, 60.0f);
    setParameter (p, ParameterIds::grainlength, 40.0f);
    setParameter (p, ParameterIds::granfreq, 23.0f);
    setParameter (p, ParameterIds::pitchshift, 1.4f);
    setParameter (p, ParameterIds::transdrive, 70.0f);
    setParameter (p, ParameterIds::metalcuts, 80.0f);
    setParameter (p, ParameterIds::decaymaster, 8.5f);
    setParameter (p, ParameterIds::platedrywet, 70.0f);
    for (int k = 0; k < 4; ++k)
    {
        setParameter (p, ParameterIds::plateon[k], 1.0f);
        setParameter (p, ParameterIds::pdepth[k], 0.3f + 0.15f * (float) k);
        setParameter (p, ParameterIds::ampdrive[k], -0.5f + 0.4f * (float) k);
        setParameter (p, ParameterIds::pan[k], -0.8f + 0.5f * (float) k);
    }
    for (int k = 0; k < 3; ++k)
    {
        setParameter (p, ParameterIds::filteron[k], 1.0f);
        setParameter (p, ParameterIds::filterfreq[k], 900.0f + 1500.0f * (float) k);
        setParameter (p, ParameterIds::filtdrywet[k], 60.0f);
        setSetting (p, *StateIds::filterTypeKeys[k], k + 1);
    }
    // LFOs on a filter, the grain size, the plate decays and the drive; the
    // mod wheel on the AM depth.
    setParameter (p, ParameterIds::lforate[0], 3.0f);
    setParameter (p, ParameterIds::lforate[1], 1.3f);
    setParameter (p, ParameterIds::lfoshape[1], 3.0f);
    setSetting (p, StateIds::modrow[0], 19);
    setParameter (p, ParameterIds::lfodepthr[0][0], 60.0f);
    setSetting (p, StateIds::modrow[1], 7);
    setParameter (p, ParameterIds::lfodepthr[1][1], -50.0f);
    setSetting (p, StateIds::modrow[2], 13);
    setParameter (p, ParameterIds::lfodepthr[2][0], 30.0f);
    setSetting (p, StateIds::modrow[3], 15);
    setParameter (p, ParameterIds::lfodepthr[3][1], 40.0f);
    setSetting (p, StateIds::modrow[4], 1);
    setParameter (p, ParameterIds::mididepthr[4][0], -60.0f);
}

// The random sources in use: hop jitter and a chaotic sample-and-hold.
void randomSources (OrvanaAudioProcessor& p)
{
    everyStage (p);
    setParameter (p, ParameterIds::granrand, 80.0f);
    setParameter (p, ParameterIds::lforate[2], 6.0f);
    setParameter (p, ParameterIds::lfoshape[2], 5.0f);
    setSetting (p, StateIds::modrow[5], 8);
    setParameter (p, ParameterIds::lfodepthr[5][2], 40.0f);
}

// Square AM, reversed grains, synced rates, the AM rate far up.
void squareAndSynced (OrvanaAudioProcessor& p)
{
    everyStage (p);
    setParameter (p, ParameterIds::squareAM, 1.0f);
    setParameter (p, ParameterIds::amshape, 1.7f);
    setParameter (p, ParameterIds::reverse, 1.0f);
    setParameter (p, ParameterIds::hostsyncgran, 1.0f);
    setParameter (p, ParameterIds::hostsyncAM, 1.0f);
    setParameter (p, ParameterIds::amnote, 13.0f);
    setParameter (p, ParameterIds::gransemitone, 1.0f);
    setParameter (p, ParameterIds::pitchsemi, -7.0f);
    setSetting (p, StateIds::vcotype, 1);
}

// The buses fed by the audio input: no note restarts the AM phases or the grains.
void audioInput (OrvanaAudioProcessor& p)
{
    everyStage (p);
    setSetting (p, StateIds::oscviewtype, 1);
    for (int k = 0; k < 4; ++k)
        setParameter (p, ParameterIds::audiolevel[k], 1.2f);
}

struct Case
{
    std::string name;
    Setup setup;
    bool withInput;
    double rate;
    int blockSize;
};

std::vector<Case> cases()
{
    return {
        { "every stage", everyStage, false, 44100.0, 512 },
        { "every stage", everyStage, false, 48000.0, 97 },
        { "every stage", everyStage, false, 88200.0, 333 },
        { "every stage", everyStage, false, 96000.0, 64 },
        { "random sources", randomSources, false, 48000.0, 256 },
        { "random sources", randomSources, false, 96000.0, 31 },
        { "square and synced", squareAndSynced, false, 44100.0, 100 },
        { "square and synced", squareAndSynced, false, 88200.0, 1024 },
        { "audio input", audioInput, true, 48000.0, 480 },
        { "audio input", audioInput, true, 96000.0, 77 },
    };
}

// Long enough for the plates (decay 8.5 s) to ring loud at the stop; the
// render after it covers the start, where the last playback's ring is loudest.
const double firstSeconds = fullOrSanitized (1.0, 0.25);
const double secondSeconds = fullOrSanitized (0.6, 0.15);

void expectSameRender (const std::vector<float>& afterStop, const std::vector<float>& fresh, int channels)
{
    const auto at = firstDifference (afterStop, fresh);
    const auto perChannel = (long long) fresh.size() / channels;
    EXPECT_EQ (at, -1) << "first difference in channel " << (at < 0 ? -1 : at / perChannel) << " at sample "
                       << (at < 0 ? -1 : at % perChannel) << ", largest " << largestDifference (afterStop, fresh)
                       << " against a peak of " << peak (fresh);
}
} // namespace

//==============================================================================
TEST (HostStop, ResetRendersWhatANewInstanceRenders)
{
    const auto table = cases();
    for (size_t i = 0; i < table.size(); ++i)
    {
        // Every other row resets while audio stands still (each setting has
        // a row of each).
        const auto& c = table[i];
        const bool afterAPause = i % 2 == 1;
        SCOPED_TRACE (c.name + " at " + std::to_string ((int) c.rate) + " Hz, blocks of " + std::to_string (c.blockSize)
                      + (afterAPause ? ", reset while audio stands still" : ", reset between blocks"));
        auto played = newInstance (c.setup);
        Access::useManualClock (*played);
        played->prepareToPlay (c.rate, c.blockSize);
        const auto before = play (*played, c.rate, c.blockSize, firstSeconds, c.withInput);
        ASSERT_GT (peak (before), 0.01f);
        // Without a pause the reset waits for the next block, as while a
        // host's audio runs; after one the calling thread does it at once.
        if (afterAPause)
            Access::setManualClock (Access::manualClock() + 1000);
        played->reset();

        auto fresh = newInstanceWithStateOf (*played);
        fresh->prepareToPlay (c.rate, c.blockSize);
        carryFreeRunningSources (*played, *fresh);

        const auto afterStop = play (*played, c.rate, c.blockSize, secondSeconds, c.withInput);
        const auto reference = play (*fresh, c.rate, c.blockSize, secondSeconds, c.withInput);
        ASSERT_GT (peak (reference), 0.01f);
        expectSameRender (afterStop, reference, played->getTotalNumOutputChannels());
    }
}

TEST (HostStop, DeactivatingAndPreparingAgainRendersWhatANewInstanceRenders)
{
    struct Restart
    {
        double rate;
        int blockSize;
    };
    const Restart restarts[] { { 44100.0, 512 }, { 96000.0, 129 }, { 48000.0, 1 }, { 88200.0, 256 } };
    const auto table = cases();
    for (size_t i = 0; i < table.size(); ++i)
    {
        // Each row restarts at the next rate of the list: every rate, within
        // its family and across.
        const auto& c = table[i];
        const auto& again = restarts[i % std::size (restarts)];
        SCOPED_TRACE (c.name + " at " + std::to_string ((int) c.rate) + " Hz, then at " + std::to_string ((int) again.rate)
                      + " Hz in blocks of " + std::to_string (again.blockSize));
        auto played = newInstance (c.setup);
        played->prepareToPlay (c.rate, c.blockSize);
        play (*played, c.rate, c.blockSize, firstSeconds * 0.5, c.withInput);
        played->reset(); // as the framework's VST3 wrapper does first
        played->releaseResources();
        played->prepareToPlay (again.rate, again.blockSize);

        auto fresh = newInstanceWithStateOf (*played);
        fresh->prepareToPlay (again.rate, again.blockSize);
        carryFreeRunningSources (*played, *fresh);

        const double seconds = again.blockSize == 1 ? fullOrSanitized (0.1, 0.03) : secondSeconds * 0.5;
        const auto afterStop = play (*played, again.rate, again.blockSize, seconds, c.withInput);
        const auto reference = play (*fresh, again.rate, again.blockSize, seconds, c.withInput);
        expectSameRender (afterStop, reference, played->getTotalNumOutputChannels());
    }
}

//==============================================================================
// A render (an export, a bounce): the host goes over from real-time to
// offline processing. Some hosts stop and restart the plug-in around it; Ardour
// 7 does so only after an export, and before one only switches to offline
// processing (at its silent pre-roll), so the render itself is the plug-in's
// one sign. Nothing of the playback before, its tails, the sustain pedal it
// left down or MIDI kept from it, is heard in the render.
namespace
{
// One block of this size with the messages at its start.
void blockWithMessages (OrvanaAudioProcessor& p, int blockSize, std::initializer_list<juce::MidiMessage> messages)
{
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    for (const auto& m : messages)
        midi.addEvent (m, 0);
    p.processBlock (buffer, midi);
}
} // namespace

TEST (HostRender, ARenderAfterPlaybackRendersWhatANewInstanceRenders)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.name + " at " + std::to_string ((int) c.rate) + " Hz, blocks of " + std::to_string (c.blockSize));
        auto played = newInstance (c.setup);
        played->prepareToPlay (c.rate, c.blockSize);
        // The playback: the sustain pedal down, chords whose last notes are
        // held at the stop. The host lifts neither (a host lifts the notes it
        // knows at a stop, never the pedal), and says nothing but the render.
        blockWithMessages (*played, c.blockSize, { juce::MidiMessage::controllerEvent (1, 64, 127) });
        const auto playback = play (*played, c.rate, c.blockSize, firstSeconds, c.withInput);
        ASSERT_GT (peak (playback), 0.01f);

        auto fresh = newInstanceWithStateOf (*played);
        fresh->prepareToPlay (c.rate, c.blockSize);
        carryFreeRunningSources (*played, *fresh);
        fresh->setNonRealtime (true);
        const auto reference = play (*fresh, c.rate, c.blockSize, secondSeconds, c.withInput);
        ASSERT_GT (peak (reference), 0.01f);

        played->setNonRealtime (true);
        const auto rendered = play (*played, c.rate, c.blockSize, secondSeconds, c.withInput);
        expectSameRender (rendered, reference, played->getTotalNumOutputChannels());
    }
}

// The render's start restarts the engine once, at its first block: a new
// instance renders offline exactly what it plays in real time.
TEST (HostRender, ANewInstanceRendersOfflineWhatItPlaysInRealTime)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.name + " at " + std::to_string ((int) c.rate) + " Hz, blocks of " + std::to_string (c.blockSize));
        auto realTime = newInstance (c.setup);
        realTime->prepareToPlay (c.rate, c.blockSize);
        auto offline = newInstanceWithStateOf (*realTime);
        offline->setNonRealtime (true);
        offline->prepareToPlay (c.rate, c.blockSize);
        const auto reference = play (*realTime, c.rate, c.blockSize, secondSeconds, c.withInput);
        ASSERT_GT (peak (reference), 0.01f);
        expectSameRender (play (*offline, c.rate, c.blockSize, secondSeconds, c.withInput), reference,
                          realTime->getTotalNumOutputChannels());
    }
}

// MIDI kept by blocks that found the engine claimed: what the playback kept is
// dropped at the render's start, and when the render's first block finds the
// engine claimed, what it keeps is the render's own and is played.
TEST (HostRender, MidiKeptBeforeARenderIsNotPlayedInItButTheRendersOwnIs)
{
    OrvanaAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    blockWithMessages (p, 256, {});

    Access::claimEngine (p);
    blockWithMessages (p, 256, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    p.setNonRealtime (true);
    blockWithMessages (p, 256, { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) });
    Access::releaseEngine (p);
    blockWithMessages (p, 256, {});

    int active = 0;
    for (int v = 0; v < orvana::VoiceEngine::numVoices; ++v)
        active += p.getVoiceEngine().voice (v).active ? 1 : 0;
    EXPECT_EQ (active, 1);
    EXPECT_EQ (p.getVoiceNotes()[0], 64);
}

TEST (HostStop, TheRandomSequencesRunOnAndNothingElseOfThePlaybackIsHeard)
{
    // Played and stopped, an instance's jitter and sample-and-hold maps stand
    // where the playback left them, not where a new instance's start; with
    // those alone handed over, the renders agree (above). Without them the
    // two start alike, sample for sample, and part only where the random
    // sources first act: at the first grain.
    const double rate = 48000.0;
    const int blockSize = 256;
    auto played = newInstance (randomSources);
    played->prepareToPlay (rate, blockSize);
    play (*played, rate, blockSize, firstSeconds, false);
    played->reset();

    auto fresh = newInstanceWithStateOf (*played);
    fresh->prepareToPlay (rate, blockSize);
    for (int k = 0; k < 4; ++k)
        EXPECT_NE (Access::granular (*played, k).getJitterState(), Access::granular (*fresh, k).getJitterState());
    EXPECT_NE (Access::modulation (*played).lfos[2].mapState, Access::modulation (*fresh).lfos[2].mapState);

    const auto afterStop = play (*played, rate, blockSize, secondSeconds, false);
    const auto reference = play (*fresh, rate, blockSize, secondSeconds, false);
    const auto at = firstDifference (afterStop, reference);
    EXPECT_NE (at, -1);
    EXPECT_GT (at, 1000); // the first grain starts after 40 ms (1920 samples)
}

TEST (HostStop, AResetWhileAudioRunsActsBetweenTwoBlocks)
{
    // The host's time is the test's. In blocks of 256 samples at 48000 Hz
    // (two periods are 10.7 ms) audio stands still 50 ms after a block's start.
    OrvanaAudioProcessor p;
    Access::useManualClock (p);
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    const auto blockAt = [&] (juce::uint32 milliseconds, int note)
    {
        Access::setManualClock (milliseconds);
        midi.clear();
        if (note > 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        buffer.clear();
        p.processBlock (buffer, midi);
    };
    const auto t = Access::manualClock() + 1000;
    blockAt (t, 60);
    ASSERT_TRUE (p.getVoiceEngine().isAnyVoiceActive());

    // 49 ms after the block's start the next is still due: the reset waits
    // for it, and it starts from the reset.
    Access::setManualClock (t + 49);
    p.reset();
    EXPECT_TRUE (p.getVoiceEngine().isAnyVoiceActive());
    blockAt (t + 60, 0);
    EXPECT_FALSE (p.getVoiceEngine().isAnyVoiceActive());
    EXPECT_EQ (buffer.getMagnitude (0, 0, 256), 0.0f);

    // With audio standing still, the calling thread resets at once.
    blockAt (t + 100, 62);
    ASSERT_TRUE (p.getVoiceEngine().isAnyVoiceActive());
    Access::setManualClock (t + 150);
    p.reset();
    EXPECT_FALSE (p.getVoiceEngine().isAnyVoiceActive());

    // While an outside call holds the engine, the reset waits for the next
    // block instead of touching it. A block that starts meanwhile is silent,
    // but audio runs again: a reset soon after it waits too.
    blockAt (t + 200, 64);
    Access::setManualClock (t + 300);
    Access::claimEngine (p);
    p.reset();
    EXPECT_TRUE (p.getVoiceEngine().isAnyVoiceActive());
    blockAt (t + 310, 0);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 256), 0.0f);
    Access::releaseEngine (p);
    Access::setManualClock (t + 340);
    p.reset();
    EXPECT_TRUE (p.getVoiceEngine().isAnyVoiceActive());
    blockAt (t + 350, 0);
    EXPECT_FALSE (p.getVoiceEngine().isAnyVoiceActive());
}

// A host's stop during playback in large blocks, wherever in the period it
// arrives. Done by the calling thread while the host's audio runs, the reset
// would run beside the audio thread, and a block starting meanwhile would find
// the engine claimed and stay silent: audio counts as running until no block
// has started for two periods of the longest block since prepareToPlay (the
// size announced or a longer one sent), and for at least 50 ms. Until then
// the reset waits for the next block; either way what plays after it is what
// a new instance plays. The host's clock is the test's: each block starts
// when its first sample falls due, and the stop comes a set time after the
// last block's start.
TEST (HostStop, AResetDuringPlaybackWaitsForTheNextBlockWhileOneIsDue)
{
    struct Row
    {
        const char* name;
        double rate;
        int announced;          // prepareToPlay's block size
        std::vector<int> sizes; // the blocks sent, in turn; the stop follows the last
        double stopAfter;       // milliseconds after the last block's start
        bool atOnce;            // no block is due: the calling thread resets
    };
    const Row rows[] {
        { "4096 at 44100 Hz, the stop 60 ms into a period of 92.9", 44100.0, 4096, { 4096 }, 60.0, false },
        { "4096 at 44100 Hz, the stop as the next block falls due", 44100.0, 4096, { 4096 }, 92.0, false },
        { "4096 at 44100 Hz, the next block late", 44100.0, 4096, { 4096 }, 185.0, false },
        { "4096 at 44100 Hz, no block for two periods", 44100.0, 4096, { 4096 }, 190.0, true },
        { "4096 sent where 512 were announced", 44100.0, 512, { 4096 }, 150.0, false },
        { "4096 announced, sent split in two, the stop after the short part", 44100.0, 4096, { 4000, 96 }, 80.0, false },
        { "2400 at 48000 Hz", 48000.0, 2400, { 2400 }, 90.0, false },
        { "8192 at 96000 Hz", 96000.0, 8192, { 8192 }, 170.0, false },
        { "256 at 48000 Hz, 49 ms after the last block", 48000.0, 256, { 256 }, 49.0, false },
        { "256 at 48000 Hz, no block for 50 ms", 48000.0, 256, { 256 }, 50.0, true },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        auto played = newInstance (everyStage);
        Access::useManualClock (*played);
        played->prepareToPlay (r.rate, r.announced);

        long long lastStart = 0;
        std::vector<long long> starts;
        const auto dueFrom = [&] (double originMilliseconds)
        {
            return [&, originMilliseconds] (long long sample)
            {
                lastStart = sample;
                starts.push_back (sample);
                Access::setManualClock ((juce::uint32) (originMilliseconds + 1000.0 * (double) sample / r.rate));
            };
        };
        const auto whenSampleFallsDue = [&] (double originMilliseconds, long long sample)
        { return originMilliseconds + 1000.0 * (double) sample / r.rate; };

        // Whole rounds of the sizes, so that the last block is the last size.
        int round = 0;
        for (int size : r.sizes)
            round += size;
        const int first = round * (int) std::ceil (firstSeconds * r.rate / round);
        const double origin = Access::manualClock() + 1000.0;
        const auto before = play (*played, r.rate, Blocks { r.sizes, dueFrom (origin) }, first, false);
        ASSERT_GT (peak (before), 0.01f);
        ASSERT_EQ (lastStart, first - r.sizes.back());
        ASSERT_TRUE (played->getVoiceEngine().isAnyVoiceActive());

        const double stop = whenSampleFallsDue (origin, lastStart) + r.stopAfter;
        Access::setManualClock ((juce::uint32) stop);
        played->reset();
        if (r.atOnce)
            EXPECT_FALSE (played->getVoiceEngine().isAnyVoiceActive()) << "no block is due, yet the reset waited";
        else
            EXPECT_TRUE (played->getVoiceEngine().isAnyVoiceActive()) << "the calling thread reset the engine while a block was due";

        auto fresh = newInstanceWithStateOf (*played);
        fresh->prepareToPlay (r.rate, r.announced);
        carryFreeRunningSources (*played, *fresh);

        // The next block comes when due, or with the stop when that is later.
        const int second = (int) std::lround (r.rate * secondSeconds) | 1;
        starts.clear();
        const double resume = std::max (whenSampleFallsDue (origin, first), stop);
        const auto afterStop = play (*played, r.rate, Blocks { r.sizes, dueFrom (resume) }, second, false);
        const auto reference = play (*fresh, r.rate, Blocks { r.sizes }, second, false);
        ASSERT_GT (peak (reference), 0.01f);
        expectSameRender (afterStop, reference, played->getTotalNumOutputChannels());

        // No block after the stop is silent.
        const int outs = played->getTotalNumOutputChannels();
        for (size_t b = 0; b < starts.size(); ++b)
        {
            const auto end = b + 1 < starts.size() ? starts[b + 1] : (long long) second;
            float loudest = 0.0f;
            for (int ch = 0; ch < outs; ++ch)
                for (auto i = starts[b]; i < end; ++i)
                    loudest = juce::jmax (loudest, std::abs (afterStop[(size_t) (ch * second + i)]));
            EXPECT_GT (loudest, 0.0f) << "block " << b << " after the stop, from sample " << starts[b];
        }
    }

    // Just prepared, the first block is due: a call waits for it as for any
    // other, and acts at once when none has come for two periods.
    OrvanaAudioProcessor p;
    Access::useManualClock (p);
    Access::setManualClock (Access::manualClock() + 1000);
    const auto prepared = Access::manualClock();
    p.prepareToPlay (44100.0, 4096);
    setParameter (p, ParameterIds::mpemode, 1.0f);
    Access::setManualClock (prepared + 185);
    p.setMpeMode();
    EXPECT_FALSE (p.getVoiceEngine().isMpeMode());
    Access::setManualClock (prepared + 190);
    p.setMpeMode();
    EXPECT_TRUE (p.getVoiceEngine().isMpeMode());
}
