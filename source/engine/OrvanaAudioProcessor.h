#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/kit/Constants.h"
#include "engine/am/AmOscillator.h"
#include "engine/drive/DcBlocker.h"
#include "engine/EngineReadouts.h"
#include "engine/filters/FilterBank.h"
#include "engine/granular/GranularEngine.h"
#include "engine/output/IirLowpass.h"
#include "engine/output/Limiter.h"
#include "engine/modulation/Lfo.h"
#include "engine/kit/LinearSmoother.h"
#include "engine/kit/SequenceCount.h"
#include "engine/modulation/ModTargetRanges.h"
#include "engine/modulation/Modulation.h"
#include "engine/modulation/ModulationEnvelope.h"
#include "engine/output/PanState.h"
#include "engine/plates/PlateModel.h"
#include "engine/drive/Preamp.h"
#include "engine/RootSettings.h"
#include "engine/voices/VoiceEngine.h"
#include "parameters/ParameterCache.h"
#include "platform/TuningClient.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// The instrument instance. Owns the parameters and state tree, the whole
// engine by value, the read-outs polled by the editor and one tuning client.
class OrvanaAudioProcessor final : public juce::AudioProcessor,
                                   private juce::ValueTree::Listener
{
public:
    static constexpr std::size_t storageAlignment = 32;
    static constexpr int numBuses = orvana::numBuses;
    static constexpr int numSmoothers = 28;

    OrvanaAudioProcessor();
    ~OrvanaAudioProcessor() override;

    // Instances live in 32-byte aligned storage, however they are created.
    static void* operator new (std::size_t size);
    static void operator delete (void* p) noexcept;

    //==========================================================================
    const juce::String getName() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void reset() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorEditor* createEditor() override;

    //==========================================================================
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }
    const orvana::ParameterCache& getParameterCache() const noexcept { return parameterCache; }
    const orvana::EngineReadouts& getReadouts() const noexcept { return readouts; }
    bool isPrepared() const noexcept { return ! notPrepared; }
    int getGranularLevelRingLength() const noexcept { return granularLevelRingLength; }

    // Fills the parameter cache and writes the default settings into the tree.
    void initialiseParameterState();

    //==========================================================================
    // Read-outs for the editor (message thread).
    bool isSounding() const noexcept;
    std::array<int, 4> getVoiceNotes() const noexcept;
    std::array<float, 4> getVoiceFrequencies() const noexcept;
    float getOutputGain() const noexcept;
    std::array<float, 4> getBusPeaks() const noexcept;
    std::array<float, 11> getModSourceValues() const noexcept;
    std::array<float, 8> getMidiSourceValues() const noexcept;
    std::array<float, 46> getModAmounts() const noexcept;
    bool takeStateLoadedFlag() noexcept;

    //==========================================================================
    // Calls from outside the audio callback. Each takes effect between two
    // blocks: it is handed to the audio thread, which carries it out before
    // its next block.
    void setMpeMode();
    void applyAllParameters();
    void releaseAllVoices();

    const orvana::VoiceEngine& getVoiceEngine() const noexcept { return voiceEngine; }

    // Replaces the whole state tree (host restore, preset load) so that no
    // block sees half of it.
    void replaceStateTree (const juce::ValueTree& newState);

private:
    static BusesProperties makeBuses();

    // Block processing (audio thread).
    void processMidi (const juce::MidiBuffer& midi);
    void handleMidiMessage (const juce::uint8* data, int size);
    void keepMidiForNextBlock (const juce::MidiBuffer& midi) noexcept;
    void releaseHeldNotes() noexcept;
    void restartPhasesForFirstNote() noexcept;
    void restartModulationEnvelope() noexcept;
    void updateBlockParameters (int numSamples);
    void updateVoiceSettings();
    void updateGranularSettings (float grainRate);
    void updateModulation (float bpm, int numSamples);
    void processPlates (int numComputed) noexcept;
    void clearModulationValues();
    void serviceHandOffs();
    template <typename Work>
    bool runNowIfAudioIsIdle (Work&& work);
    void loadBlockValues() noexcept;
    void applyAllParametersNow();
    void resetNow() noexcept;
    void noticeRenderStart() noexcept;
    void startRender() noexcept;
    void configureRamps() noexcept;
    void setMpeFlags (bool enabled) noexcept;
    void switchMpeModeNow();
    double readHostTempo();
    // Modulation targets by name (T::amDepth, T::grainBus1Size + bus, ...).
    using T = orvana::ModTargetRanges::Target;
    float modulated (float x, int target) const noexcept;
    static bool isOn (float switchValue) noexcept { return switchValue >= 0.5f; }

    juce::ValueTree makeRestorableTree (const juce::XmlElement& xml) const;

    // The root settings mirror (message thread).
    void publishRootSettings();
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeRedirected (juce::ValueTree&) override;

    //==========================================================================
    juce::AudioProcessorValueTreeState valueTreeState;
    juce::RangedAudioParameter* trimParameter = nullptr; // written by MIDI controller 7
    std::unique_ptr<orvana::TuningClient> tuningClient;
    orvana::VoiceEngine voiceEngine;

    // AM stage: the four oscillators with depth, gain and level
    orvana::AmStage amStage {};

    std::array<orvana::GranularEngine, numBuses> granularEngines {};
    std::array<orvana::PlateModel, numBuses> plates {};
    std::array<orvana::PanState, numBuses> panStates {};
    std::array<orvana::Preamp, numBuses> preamps {};
    std::array<orvana::FilterBank, 3> filterBanks {};
    std::array<orvana::DcBlocker, numBuses> dcBlockers {};
    orvana::Limiter mainLimiter {};
    std::array<orvana::Limiter, numBuses> quadLimiters {};

    // Granular-level ring
    std::array<float, 100> granularLevelRing {};
    std::int32_t granularLevelRingLength = 20;
    std::int32_t granularLevelRingIndex = 0;

    std::array<orvana::HalfbandIir, 2> outputInterpolators {};

    // The control ramps by role; the block code names them, never their numbers.
    struct Ramps
    {
        static constexpr int mpeSlide = 0, mpePressure = 1, granularMix = 2, plateMix = 3, trim = 4;
        /** Bus 0..3. */
        static constexpr int plateDepth (int bus) noexcept { return 5 + bus; }
        /** Bus 0..3 from oscillator 0..3: also the bus-routing target's index. */
        static constexpr int route (int bus, int oscillator) noexcept { return 4 * bus + oscillator; }
        static constexpr int routing (int bus, int oscillator) noexcept { return 9 + route (bus, oscillator); }
        /** Filter 0..2. */
        static constexpr int filterMix (int filter) noexcept { return 25 + filter; }
    };
    orvana::LinearSmoother& ramp (int index) noexcept { return smoothers[(size_t) index]; }

    std::array<orvana::LinearSmoother, numSmoothers> smoothers {};
    std::array<float, 16> routingTargets {}; // indexed by Ramps::route
    // LFOs, modulation envelope, target ranges and this block's amounts
    orvana::Modulation modulation {};

    orvana::ParameterCache parameterCache {};
    orvana::ParameterValues params {};   // this block's parameter values (audio thread)
    // Odd while the message thread replaces the state; a block then keeps the
    // parameter values and root settings of the block before.
    orvana::SequenceCount stateGeneration;
    orvana::EngineReadouts readouts {};

    // MIDI state
    float rawMpeSlide = 0.0f;
    float rawMpePressure = 0.0f;
    float lastPitchBend = 0.0f;
    // Notes released while the pedal is down: a count per channel and key.
    std::array<std::array<std::uint8_t, 128>, 16> heldKeyCounts {};
    std::int32_t heldCount = 0;
    bool sustainHeld = false;

    // MIDI of blocks that found the engine claimed, played before the events
    // of the next block that runs, so that no note-off is lost. Channel
    // messages only (the MIDI pass reads no others), in storage fixed here.
    // Each carries the count of the host's stops as it was kept: what was
    // kept before a stop is not played after it.
    struct KeptMidiMessage
    {
        std::array<juce::uint8, 3> bytes {};
        std::int32_t size = 0;
        std::uint32_t stops = 0;
    };
    static constexpr int keptMidiCapacity = 4096;
    std::array<KeptMidiMessage, keptMidiCapacity> keptMidi {};
    std::int32_t numKeptMidi = 0;
    bool keptMidiOverflowed = false;   // then every voice is released instead
    std::uint32_t keptMidiOverflowStops = 0; // the stops counted at the last overflow

    bool mpeMode = false;
    bool notPrepared = true;

    // The host's processing mode at the last block (offline: a render), and
    // a render's start not yet carried out (a block that found the engine
    // claimed saw it). Audio thread only.
    bool offlineAtLastBlock = false;
    bool renderStartPending = false;

    //==========================================================================
    // Engine state that is ours rather than a stage's.
    int hostRate = 48000;               // the rate prepareToPlay was given
    bool family44 = false;
    float samplePeriod = 1.0f / 48000.0f;
    bool highRatePath = false;          // computing every other host sample
    bool skipNextHostSample = false;    // the alternation, kept across blocks
    std::array<float, numBuses> lastBusOut {}; // u_k of the last computed sample
    float lastLimiterGain = 1.0f;
    std::array<float, numBuses> panGainLeft {};  // pan law of the current pans
    std::array<float, numBuses> panGainRight {};
    bool panGainsValid = false;
    orvana::RootSettings blockSettings {};     // the settings this block uses

    static constexpr int renderChunk = orvana::VoiceEngine::renderChunk;
    static constexpr int platePass = 256; // computed samples per pass of the plates
    alignas (32) float oscSumStorage[4][renderChunk] {};
    alignas (32) std::array<float, numBuses> busChain[platePass] {}; // the buses of each computed sample, stage by stage
    alignas (32) float filterMixRun[3][platePass] {};                 // each computed sample's filter dry/wet, 0 to 1
    alignas (32) float granularMixRun[platePass] {};                  // and its granular mix
    alignas (32) float granularRun[numBuses][platePass] {};           // each bus's granular output
    alignas (32) float busBeforeDrive[numBuses][platePass] {}; // after filter 3
    alignas (32) float plateSignal[numBuses][platePass] {};    // drive, then plate output
    alignas (32) float silentInput[platePass] {};
    bool driveInUse = false;

    // Who runs the engine right now: the audio thread for a block, or, while
    // audio stands still, the thread of an outside call. Neither ever waits.
    struct EngineClaim
    {
        static constexpr int audioThread = 1, outsideThread = 2;
        EngineClaim (std::atomic<int>& o, int who) noexcept : owner (o)
        {
            int expected = 0;
            isHeld = owner.compare_exchange_strong (expected, who, std::memory_order_acquire);
        }
        ~EngineClaim() { if (isHeld) owner.store (0, std::memory_order_release); }
        bool held() const noexcept { return isHeld; }
        std::atomic<int>& owner;
        bool isHeld = false;
    };
    std::atomic<int> engineOwner { 0 };

    // Audio stands still when no block is due: none has started for two
    // periods of the longest block the host announced or sent since it
    // prepared, and never for less than 50 ms. Preparing counts as a block's
    // start: the first block is due.
    static constexpr juce::uint32 leastIdleMilliseconds = 50;
    juce::uint32 idleTimeFor (int blockSize) const noexcept;
    juce::uint32 (*millisecondClock)() noexcept = &juce::Time::getMillisecondCounter; // tests move their own
    int longestBlock = 1; // samples (prepareToPlay and the audio thread)
    std::atomic<juce::uint32> idleAfterMilliseconds { leastIdleMilliseconds };
    std::atomic<juce::uint32> lastBlockStart { 0 };

    // Hand-offs from the message thread, served at the start of a block.
    orvana::LatestValue<orvana::RootSettings> rootSettings;
    std::atomic<bool> pendingReset { false };
    std::atomic<std::uint32_t> stopsRequested { 0 }; // calls of reset, on any thread
    std::atomic<bool> pendingReleaseAll { false };
    std::atomic<bool> pendingApplyAll { false };
    std::atomic<bool> pendingMpeMode { false };

    friend struct OrvanaProcessorTestAccess; // tests look inside; nothing else does

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanaAudioProcessor)
};
