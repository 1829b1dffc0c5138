#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/AmOscillator.h"
#include "engine/DcBlocker.h"
#include "engine/EngineReadouts.h"
#include "engine/FilterBank.h"
#include "engine/GranularEngine.h"
#include "engine/Lfo.h"
#include "engine/LinearSmoother.h"
#include "engine/ModTargetRanges.h"
#include "engine/ModulationEnvelope.h"
#include "engine/PanState.h"
#include "engine/PlateModel.h"
#include "engine/Preamp.h"
#include "parameters/ParameterCache.h"
#include "platform/TuningClient.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// The instrument instance. Owns the parameters and state tree, the whole
// engine by value, the read-outs polled by the editor and one tuning client.
class OrvanaAudioProcessor final : public juce::AudioProcessor
{
public:
    static constexpr std::size_t storageAlignment = 32;
    static constexpr int numBuses = 4;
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

private:
    static BusesProperties makeBuses();

    //==========================================================================
    juce::AudioProcessorValueTreeState valueTreeState;
    std::unique_ptr<orvana::TuningClient> tuningClient;

    // AM stage
    std::array<orvana::AmOscillator, numBuses> amOscillators {};
    float amDepth = 0.0f;
    float amGain = 0.0f;
    float amLevel = 0.0f;
    float amPi = 3.1415927f;

    std::array<orvana::GranularEngine, numBuses> granularEngines {};
    std::array<orvana::PlateModel, numBuses> plates {};
    std::array<orvana::PanState, numBuses> panStates {};
    std::array<orvana::Preamp, numBuses> preamps {};
    std::array<orvana::FilterBank, 3> filterBanks {};
    std::array<orvana::DcBlocker, numBuses> dcBlockers {};

    // Granular-level ring
    std::array<float, 100> granularLevelRing {};
    std::int32_t granularLevelRingLength = 20;
    std::int32_t granularLevelRingIndex = 0;

    std::array<orvana::LinearSmoother, numSmoothers> smoothers {};
    std::array<float, 16> routingTargets {};
    std::array<orvana::Lfo, 8> lfos {};
    orvana::ModTargetRanges modTargetRanges {};
    orvana::ModulationEnvelope modulationEnvelope {};

    orvana::ParameterCache parameterCache {};
    orvana::EngineReadouts readouts {};

    // MIDI state
    float rawMpeSlide = 0.0f;
    float rawMpePressure = 0.0f;
    float lastPitchBend = 0.0f;
    std::array<std::int32_t, 12> heldNotes {};
    std::array<std::int32_t, 12> heldChannels {};
    std::int32_t heldCount = 0;
    bool sustainHeld = false;

    bool mpeMode = false;
    bool notPrepared = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanaAudioProcessor)
};
