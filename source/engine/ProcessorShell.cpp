#include "engine/OrvanaAudioProcessor.h"

#include "editor/window/OrvanaAudioProcessorEditor.h"
#include "parameters/ParameterCacheBinding.h"
#include "parameters/ParameterIds.h"
#include "parameters/ParameterLayout.h"

namespace
{
constexpr double supportedRates[] { 44100.0, 48000.0, 88200.0, 96000.0 };
}

//==============================================================================
void* OrvanaAudioProcessor::operator new (std::size_t size)
{
    return ::operator new (size, std::align_val_t { storageAlignment });
}

void OrvanaAudioProcessor::operator delete (void* p) noexcept
{
    ::operator delete (p, std::align_val_t { storageAlignment });
}

juce::AudioProcessor::BusesProperties OrvanaAudioProcessor::makeBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Stereo", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Plate1", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Plate2", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Plate3", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Plate4", juce::AudioChannelSet::stereo(), false);
}

OrvanaAudioProcessor::OrvanaAudioProcessor()
    : juce::AudioProcessor (makeBuses()),
      valueTreeState (*this, nullptr, StateIds::stateType, createParameterLayout())
{
    voiceEngine.setModalScale (0, 0, true);

    readouts.clear();

    initialiseParameterState();
    trimParameter = valueTreeState.getParameter (ParameterIds::trim);

    // The root settings the engine reads, mirrored whenever the tree changes.
    publishRootSettings();
    blockSettings = rootSettings.read();
    valueTreeState.state.addListener (this);

    tuningClient = std::make_unique<orvana::TuningClient>();
    voiceEngine.setTuningClient (tuningClient.get());
    readouts.publish (readouts.tuningMasterPresent, tuningClient->hasMaster());
}

OrvanaAudioProcessor::~OrvanaAudioProcessor()
{
    valueTreeState.state.removeListener (this);

    voiceEngine.setTuningClient (nullptr);
    if (tuningClient != nullptr)
        tuningClient.reset();
}

void OrvanaAudioProcessor::initialiseParameterState()
{
    orvana::bindParameterCache (parameterCache, valueTreeState);
    auto root = valueTreeState.state;
    orvana::writeDefaultSettings (root);
}

//==============================================================================
const juce::String OrvanaAudioProcessor::getName() const { return "Orvana"; }
double OrvanaAudioProcessor::getTailLengthSeconds() const { return 1.0; }
bool OrvanaAudioProcessor::acceptsMidi() const { return true; }
bool OrvanaAudioProcessor::producesMidi() const { return false; }
bool OrvanaAudioProcessor::isMidiEffect() const { return false; }
bool OrvanaAudioProcessor::hasEditor() const { return true; }

int OrvanaAudioProcessor::getNumPrograms() { return 1; }
int OrvanaAudioProcessor::getCurrentProgram() { return 0; }
void OrvanaAudioProcessor::setCurrentProgram (int) {}
// The one program has a fixed name: VST3 hosts list it, and the format wants
// every program of a list named.
const juce::String OrvanaAudioProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }
void OrvanaAudioProcessor::changeProgramName (int, const juce::String&) {}

bool OrvanaAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainIn = layouts.getMainInputChannelSet();
    const auto mainOut = layouts.getMainOutputChannelSet();

    if (mainIn.isDisabled() || mainOut.isDisabled())
        return false;

    if (mainOut != juce::AudioChannelSet::stereo())
        return false;

    return mainIn == mainOut;
}

//==============================================================================
void OrvanaAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto rate = static_cast<int> (sampleRate);
    const bool isHighRate = rate == 88200 || rate == 96000;
    readouts.publish (readouts.highRate, isHighRate);

    const bool supported = std::find (std::begin (supportedRates), std::end (supportedRates),
                                      static_cast<double> (rate))
                           != std::end (supportedRates);
    if (! supported)
    {
        notPrepared = true;
        return;
    }

    notPrepared = false;
    hostRate = rate;
    family44 = rate == 44100 || rate == 88200;
    samplePeriod = family44 ? 1.0f / 44100.0f : 1.0f / 48000.0f;
    highRatePath = isHighRate;

    voiceEngine.prepare (family44);
    amStage.prepare (samplePeriod);
    for (int k = 0; k < numBuses; ++k)
    {
        granularEngines[(size_t) k].prepare (family44, k + 1);
        plates[(size_t) k].prepare (family44, k + 1);
    }
    modulation.prepare (samplePeriod);

    // A block size below 1 is taken as 1.
    const int blockSize = juce::jmax (1, samplesPerBlock);
    granularLevelRingLength = juce::jmin (99, rate / 23 / blockSize + 5);

    // The host's blocks from now on, and the first of them is due.
    longestBlock = blockSize;
    idleAfterMilliseconds.store (idleTimeFor (blockSize), std::memory_order_relaxed);
    lastBlockStart.store (millisecondClock(), std::memory_order_release);

    // No block runs while the host prepares, so this applies at once; a
    // reset or an apply still waiting is part of it.
    pendingReset.store (false);
    pendingApplyAll.store (false);
    // MIDI kept from blocks of the last playback is not played in the next.
    numKeptMidi = 0;
    keptMidiOverflowed = false;
    loadBlockValues();
    resetNow();
}

void OrvanaAudioProcessor::configureRamps() noexcept
{
    // The ramps, from the host rate.
    static_assert (Ramps::filterMix (2) == numSmoothers - 1, "every ramp has a role");
    const auto fs = static_cast<float> (hostRate);
    ramp (Ramps::mpeSlide).configure (3.3333333f / fs, 0.0f, 1);
    ramp (Ramps::mpePressure).configure (3.3333333f / fs, 0.0f, 1);
    ramp (Ramps::granularMix).configure (8.0f * 333.33331f / fs, 0.0f, 8);
    ramp (Ramps::plateMix).configure (8.0f * 333.33331f / fs, 50.0f, 8);
    ramp (Ramps::trim).configure (4.0f * 19.0f / fs, 0.8f, 4);
    const float depthValues[] { 0.8f, 0.7f, 0.7f, 0.8f };
    for (int k = 0; k < 4; ++k)
        ramp (Ramps::plateDepth (k)).configure (8.0f * 3.3333333f / fs, depthValues[k], 8);
    for (int b = 0; b < 4; ++b)
        for (int j = 0; j < 4; ++j)
            ramp (Ramps::routing (b, j)).configure (4.0f * 10.0f / fs, b == j ? 1.0f : 0.0f, 4);
    for (int k = 0; k < 3; ++k)
        ramp (Ramps::filterMix (k)).configure (4.0f * 1000.0f / fs, 100.0f, 4);
}

void OrvanaAudioProcessor::releaseResources() {}

// Everything that sounds or carries sound, and everything that glides or
// counts, back to where a new instance prepared at this rate has it, then
// the parameters applied as prepareToPlay applies them: what plays next is
// what a new instance with the same state plays, sample for sample. Two
// things run on: the random sequences (the hop jitter, the sample-and-hold
// maps), as they do through silence and prepare, and the sustain pedal (see
// the MIDI state below).
void OrvanaAudioProcessor::resetNow() noexcept
{
    const double stageRate = family44 ? 44100.0 : 48000.0;

    voiceEngine.clear();
    amStage.restart();
    for (int k = 0; k < numBuses; ++k)
    {
        granularEngines[(size_t) k].restart();
        plates[(size_t) k].restart();
        preamps[(size_t) k] = orvana::Preamp {};
        preamps[(size_t) k].prepare (stageRate);
        dcBlockers[(size_t) k].reset();
    }
    for (auto& f : filterBanks)
    {
        f = orvana::FilterBank {};
        f.prepare (stageRate);
    }
    mainLimiter.reset();
    for (auto& l : quadLimiters)
        l.reset();
    for (auto& f : outputInterpolators)
        f.clear();
    granularLevelRing.fill (0.0f);
    granularLevelRingIndex = 0;
    configureRamps();

    // The output path's own state: the half-rate alternation starts on a
    // computed sample.
    skipNextHostSample = false;
    lastBusOut.fill (0.0f);
    lastLimiterGain = 1.0f;
    panGainsValid = false;
    driveInUse = false;

    // Modulation: LFO phases, the envelope, sources and amounts.
    clearModulationValues();

    // MIDI state. The sustain pedal stays as it is: the player holds it, not
    // the playback, and a stop does not lift the foot. Were it taken as up,
    // a note played after the stop with the pedal still down would end at
    // its key's release, and the pedal's release would then find it gone.
    for (auto& v : readouts.midiSourceValues)
        readouts.publish (v, 0.0f);
    rawMpeSlide = 0.0f;
    rawMpePressure = 0.0f;
    lastPitchBend = 0.0f;
    for (auto& row : heldKeyCounts)
        row.fill (0);
    heldCount = 0;

    for (auto& v : readouts.busPeaks)
        readouts.publish (v, 0.0f);
    readouts.publish (readouts.outputGain, 1.0f);
    readouts.publish (readouts.audioInputActive, false);

    applyAllParametersNow();
}

//==============================================================================
juce::AudioProcessorEditor* OrvanaAudioProcessor::createEditor()
{
    return new OrvanaAudioProcessorEditor (*this, valueTreeState);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    void* storage = ::operator new (sizeof (OrvanaAudioProcessor),
                                    std::align_val_t { OrvanaAudioProcessor::storageAlignment });
    try
    {
        return ::new (storage) OrvanaAudioProcessor();
    }
    catch (...)
    {
        ::operator delete (storage, std::align_val_t { OrvanaAudioProcessor::storageAlignment });
        throw;
    }
}
