#pragma once

// A look inside a processor for tests that check its wiring: which stage a
// parameter, a modulation target or a MIDI message reaches, and how a block
// behaves when it finds the engine claimed. Only tests use it.

#include "engine/OrvanaAudioProcessor.h"
#include "engine/granular/GranularEngineTestAccess.h"

#include <atomic>

struct OrvanaProcessorTestAccess
{
    using P = OrvanaAudioProcessor;

    /** Holds the engine as an outside call does while audio stands still. */
    static void claimEngine (P& p) { p.engineOwner.store (P::EngineClaim::outsideThread); }
    static void releaseEngine (P& p) { p.engineOwner.store (0); }

    /** From now on the instance tells whether audio stands still by a clock
        that moves only when a test moves it (one for all instances that use
        it), in place of the real one: what a call from outside does then
        depends on where the test puts the host's time, not on how fast the
        machine runs the test. Call it before prepareToPlay. */
    static void useManualClock (P& p) { p.millisecondClock = [] () noexcept { return manualMilliseconds.load(); }; }
    static juce::uint32 manualClock() { return manualMilliseconds.load(); }
    static void setManualClock (juce::uint32 milliseconds) { manualMilliseconds.store (milliseconds); }
    static inline std::atomic<juce::uint32> manualMilliseconds { 1000 };

    /** The values and settings the last block used. */
    static const orvana::ParameterValues& blockValues (const P& p) { return p.params; }
    static const orvana::RootSettings& blockSettings (const P& p) { return p.blockSettings; }
    /** A state replacement in progress, as replaceStateTree brackets it. */
    static void beginStateReplacement (P& p) { p.stateGeneration.beginWrite(); }
    static void endStateReplacement (P& p) { p.stateGeneration.endWrite(); }

    static float trimRamp (const P& p) { return p.smoothers[(size_t) P::Ramps::trim].value; }
    static float granularMixRamp (const P& p) { return p.smoothers[(size_t) P::Ramps::granularMix].value; }
    static float plateMixRamp (const P& p) { return p.smoothers[(size_t) P::Ramps::plateMix].value; }

    static const orvana::AmStage& amStage (const P& p) { return p.amStage; }
    static const orvana::GranularEngine& granular (const P& p, int bus) { return p.granularEngines[(size_t) bus]; }
    static const orvana::PlateModel& plate (const P& p, int bus) { return p.plates[(size_t) bus]; }
    static orvana::PlateModel& plate (P& p, int bus) { return p.plates[(size_t) bus]; }
    static const orvana::Preamp& preamp (const P& p, int bus) { return p.preamps[(size_t) bus]; }
    static const orvana::FilterBank& filterBank (const P& p, int filter) { return p.filterBanks[(size_t) filter]; }
    static const orvana::Modulation& modulation (const P& p) { return p.modulation; }
    static bool driveInUse (const P& p) { return p.driveInUse; }

    /** The random sequences that run on across a stop: the hop jitter of a
        granular engine, the chaotic sample-and-hold of an LFO. */
    static void setGranularJitterState (P& p, int bus, double state) { orvana::GranularEngineTestAccess::setJitterState (p.granularEngines[(size_t) bus], state); }
    static void setLfoMap (P& p, int lfo, double mapState, float heldValue)
    {
        p.modulation.lfos[(size_t) lfo].mapState = mapState;
        p.modulation.lfos[(size_t) lfo].heldValue = heldValue;
    }
};
