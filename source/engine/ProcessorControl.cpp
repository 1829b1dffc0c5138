// Block-rate control: parameters and settings into the engine once per block,
// the hand-offs from the message thread, and the read-outs for the editor.

#include "engine/OrvanaAudioProcessor.h"

#include "parameters/ParameterIds.h"

#include <cmath>

//==============================================================================
float OrvanaAudioProcessor::modulated (float x, int target) const noexcept
{
    return modulation.modulated (x, target);
}

double OrvanaAudioProcessor::readHostTempo()
{
    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
                if (std::isfinite (*bpm) && *bpm > 0.0)
                    return *bpm;
    return 100.0;
}

//==============================================================================
void OrvanaAudioProcessor::updateBlockParameters (int numSamples)
{
    updateVoiceSettings();

    for (int b = 0; b < 4; ++b)
        for (int j = 0; j < 4; ++j)
            routingTargets[(size_t) Ramps::route (b, j)] = params.busosc[b][j];

    // Tempo, read when any rate follows the host.
    const bool syncAm = isOn (params.hostsyncAM);
    const bool syncGran = isOn (params.hostsyncgran);
    bool syncLfo = false;
    for (int i = 0; i < 8; ++i)
        syncLfo = syncLfo || isOn (params.lfosync[i]);
    float grainRate = params.granfreq;
    float amRate = params.amfreq;
    float bpm = 100.0f;
    if (syncAm || syncGran || syncLfo)
        bpm = static_cast<float> (readHostTempo());
    if (syncGran)
        grainRate = orvana::tempoSyncRate (bpm, params.grannote) / 60.0f;
    if (syncAm)
        amRate = orvana::tempoSyncRate (bpm, params.amnote) / 60.0f;

    // This block's modulation amounts, used from here on.
    updateModulation (bpm, numSamples);

    amStage.setBlockParameters (modulated (amRate, T::amRate),
                                modulated (params.phaseoffset, T::amPhaseOffset),
                                { modulated (params.amoffset[0], T::amBus2Phase),
                                  modulated (params.amoffset[1], T::amBus2Phase + 1),
                                  modulated (params.amoffset[2], T::amBus2Phase + 2) },
                                isOn (params.squareAM));

    updateGranularSettings (modulated (grainRate, T::grainRate));

    // Only a filter that is on takes new targets.
    for (int k = 0; k < 3; ++k)
        if (isOn (params.filteron[k]))
            filterBanks[(size_t) k].setTargets (modulated (params.filterfreq[k], T::mixerFilterFrequency + k), params.q[k]);

    // Metal cuts, drive and plate decays.
    const float metalCuts = modulated (params.metalcuts, T::platesMetalCuts);
    const float td = modulated (params.transdrive, T::preampDrive) * 0.01f;
    const float decayMaster = modulated (params.decaymaster, T::platesDecay);
    for (int k = 0; k < numBuses; ++k)
    {
        auto& pre = preamps[(size_t) k];
        pre.setCutFrequency (orvana::Preamp::cutControl (k + 1, metalCuts));
        pre.setDrive (orvana::Preamp::driveLevel (modulated (params.ampdrive[k], T::preampBus1Drive + k), td));
        plates[(size_t) k].setDecay (
            orvana::PlateModel::decayControl (k + 1, modulated (params.platedecay[k], T::platesBus1Decay + k), decayMaster));
    }
    driveInUse = params.transdrive > 0.0f || modulation.amount (T::preampDrive) != 0.0f;
}

void OrvanaAudioProcessor::updateModulation (float bpm, int numSamples)
{
    orvana::ModulationInputs in;
    in.anyVoiceActive = voiceEngine.isAnyVoiceActive();
    in.audioInputWasActive = readouts.audioInputActive.load();
    in.tempo = bpm;
    in.hostSamples = numSamples;
    // Engine samples of this block, with the high-rate alternation as the block will run it.
    in.engineSamples = highRatePath ? (skipNextHostSample ? numSamples / 2 : (numSamples + 1) / 2) : numSamples;
    for (int i = 0; i < 8; ++i)
        in.lfos[(size_t) i] = { params.lforate[i], params.lfonote[i], isOn (params.lfosync[i]),
                                params.lfophase[i], params.lfoshape[i] };
    for (int r = 0; r < 10; ++r)
    {
        auto& row = in.rows[(size_t) r];
        row.target = blockSettings.modRows[(size_t) r];
        for (int k = 0; k < 8; ++k)
            row.depths[(size_t) k] = params.lfodepthr[r][k];
        row.depths[8] = params.adsrdepthr[r];
        row.depths[9] = params.ammoddepthr[r];
        row.depths[10] = params.granmoddepthr[r];
        for (int k = 0; k < 8; ++k)
            row.depths[(size_t) (11 + k)] = params.mididepthr[r][k];
    }
    in.amLevel = amStage.level;
    in.granularLevel = readouts.modSourceValues[10].load();
    for (int k = 0; k < 8; ++k)
        in.midiSources[(size_t) k] = readouts.midiSourceValues[(size_t) k].load();
    in.mpeMode = mpeMode;
    in.rawMpeSlide = rawMpeSlide;
    in.rawMpePressure = rawMpePressure;

    if (! modulation.update (in, ramp (Ramps::mpeSlide), ramp (Ramps::mpePressure)))
    {
        clearModulationValues();
        return;
    }
    const auto& sources = modulation.getSourceValues();
    for (int i = 0; i < 10; ++i)
        readouts.publish (readouts.modSourceValues[(size_t) i], sources[(size_t) i]);
    const auto& amounts = modulation.getAmounts();
    for (int t = 0; t < 46; ++t)
        readouts.publish (readouts.modAmounts[(size_t) t], amounts[(size_t) t]);
    if (mpeMode)
    {
        readouts.publish (readouts.midiSourceValues[5], modulation.getMidiSourceValues()[5]);
        readouts.publish (readouts.midiSourceValues[6], modulation.getMidiSourceValues()[6]);
    }
}

void OrvanaAudioProcessor::updateVoiceSettings()
{
    const auto& st = blockSettings;

    orvana::VoiceSettings v;
    v.vcoType = st.vcoType;
    v.chordType = st.chordType;
    v.inversion = st.inversion;
    v.dropVoicing = st.dropVoicing;
    v.voicing = st.voicing;
    v.modalKey = st.modalKey;
    v.modalMode = st.modalMode;
    v.microRanges = st.microRanges;
    v.microGlobalRange = st.microGlobalRange;
    v.spreadMode = st.spreadMode;
    for (int k = 0; k < 4; ++k)
    {
        v.microOffsets[(size_t) k] = modulated (params.microf[k], T::vcoFreePitch1 + k);
        v.semitones[(size_t) k] = (std::int32_t) std::lround (params.bsemi[k]);
    }
    v.microGlobal = modulated (params.microg, T::vcoFreeGlobal);
    v.spread = modulated (params.spread, T::vcoFlexSpread) / 100.0f;
    v.fineSpread = params.finespread;
    v.shape = modulated (params.shape, T::vcoShape);
    v.fmFrequency = modulated (params.fmfreq, T::vcoFmFrequency);
    v.fmDepth = modulated (params.fmdepth, T::vcoFmDepth);
    voiceEngine.applySettings (v);

    const auto& voice = voiceEngine.voice (voiceEngine.getLastStartedVoice());
    for (int k = 0; k < 4; ++k)
    {
        readouts.publish (readouts.voiceNotes[(size_t) k], voice.notes[(size_t) k]);
        readouts.publish (readouts.voiceFrequencies[(size_t) k], voice.frequencies[(size_t) k]);
    }
}

void OrvanaAudioProcessor::updateGranularSettings (float grainRate)
{
    const auto window = (std::int32_t) std::lround (modulated (params.granwindow, T::grainWindow));
    const bool semitones = isOn (params.gransemitone);
    const float pitchAll = modulated (params.pitchshift, T::grainPitch);
    const float sizeAll = modulated (params.grainlength, T::grainSize); // ms

    for (int k = 0; k < numBuses; ++k)
    {
        const float ratio = semitones
                              ? std::exp2 ((params.pitchsemibus[k] + params.pitchsemi) / 12.0f)
                              : modulated (params.pitchshiftbus[k], T::grainBus1Pitch + k) * pitchAll;

        const float s = modulated (params.gransize[k], T::grainBus1Size + k);
        const float size = s > 0.0f   ? sizeAll + s * (300.0f - sizeAll)
                           : s < 0.0f ? sizeAll + s * (sizeAll - 5.0f)
                                      : sizeAll;

        auto& g = granularEngines[(size_t) k];
        g.setWindowType (window);
        g.setPitchRatio (ratio);
        g.setGrainSize (size);
        g.setRate (grainRate);
    }
}

void OrvanaAudioProcessor::restartPhasesForFirstNote() noexcept
{
    amStage.restartPhases (params.aminitphase, isOn (params.squareAM));
    for (auto& g : granularEngines)
        g.rephase();
}

void OrvanaAudioProcessor::restartModulationEnvelope() noexcept
{
    modulation.restartEnvelope (params.attack, params.decay, params.sustain);
}

void OrvanaAudioProcessor::clearModulationValues()
{
    modulation.clear();
    for (auto& v : readouts.modSourceValues)
        readouts.publish (v, 0.0f);
    for (auto& v : readouts.modAmounts)
        readouts.publish (v, 0.0f);
}

//==============================================================================
void OrvanaAudioProcessor::setMpeFlags (bool enabled) noexcept
{
    mpeMode = enabled;
    voiceEngine.setMpeMode (enabled);
}

void OrvanaAudioProcessor::applyAllParametersNow()
{
    for (int k = 0; k < numBuses; ++k)
        panStates[(size_t) k].pan = 0.9f * params.pan[k];
    panGainsValid = false;

    updateGranularSettings (params.granfreq);

    for (auto& plate : plates)
        plate.setDecay (params.decaymaster);

    for (int k = 0; k < 3; ++k)
        filterBanks[(size_t) k].setTargets (params.filterfreq[k], params.q[k]);

    for (auto& pre : preamps)
        pre.setDrive (params.transdrive * 0.01f);

    std::array<orvana::LfoParameters, 8> lfo {};
    for (int i = 0; i < 8; ++i)
        lfo[(size_t) i] = { params.lforate[i], params.lfonote[i], false, params.lfophase[i], params.lfoshape[i] };
    modulation.applyLfoParameters (lfo);

    setMpeFlags (isOn (params.mpemode));

    ramp (Ramps::mpeSlide).setValue (0.0f);
    ramp (Ramps::mpePressure).setValue (0.0f);
    ramp (Ramps::granularMix).setValue (params.grandrywet);
    ramp (Ramps::plateMix).setValue (params.platedrywet);
    ramp (Ramps::trim).setValue (params.trim);
}

// Called at the start of every block, before anything reads the engine: this
// block's parameter values and root settings, then the operations the message
// thread asked for since the last block.
void OrvanaAudioProcessor::loadBlockValues() noexcept
{
    // While the state is being replaced, or if it was replaced during the copy,
    // the block keeps the values and settings of the block before: it sees all
    // of a new state or none of it. Both are read inside the checked window.
    orvana::ParameterValues fresh;
    orvana::RootSettings settings;
    const bool whole = stateGeneration.read ([&]
    {
        orvana::loadParameterValues (parameterCache, fresh);
        settings = rootSettings.read();
    });
    if (whole)
    {
        params = fresh;
        blockSettings = settings;
    }
}

void OrvanaAudioProcessor::serviceHandOffs()
{
    loadBlockValues();

    // A host's stop first: what the others ask for acts on the engine after it.
    if (pendingReset.exchange (false, std::memory_order_acq_rel))
        resetNow();

    if (pendingReleaseAll.exchange (false, std::memory_order_acq_rel))
        voiceEngine.releaseAll();

    if (pendingApplyAll.exchange (false, std::memory_order_acq_rel))
        applyAllParametersNow();

    // After the parameters, which hold the switch as the block began: the
    // request reads it as it is now.
    if (pendingMpeMode.exchange (false, std::memory_order_acq_rel))
        switchMpeModeNow();
}

// The switch is read when the request is carried out, never when it is made:
// two threads switching at once (automation and the window, say) then leave
// the engine in the parameter's last state, whichever request runs last.
void OrvanaAudioProcessor::switchMpeModeNow()
{
    voiceEngine.releaseAll();
    setMpeFlags (isOn (parameterCache.mpemode->load()));
}

// While audio runs, an outside call is queued for the start of the next
// block. When no block is due, the calling thread claims the engine and does
// the work itself, so it takes effect without audio too. Between two blocks
// of a running host it must not: a block that started meanwhile would find
// the engine claimed and stay silent. Hosts' blocks come about one period of
// their size apart, a block split in two sooner, a late one later; after two
// periods of the longest block audio has stopped.
template <typename Work>
bool OrvanaAudioProcessor::runNowIfAudioIsIdle (Work&& work)
{
    // The block's start before the clock: read the other way round, a block
    // starting in between would look long past.
    const auto start = lastBlockStart.load (std::memory_order_acquire);
    const auto idleAfter = idleAfterMilliseconds.load (std::memory_order_relaxed);
    if (millisecondClock() - start < idleAfter)
        return false;

    EngineClaim claim (engineOwner, EngineClaim::outsideThread);
    if (! claim.held())
        return false;

    work();
    return true;
}

juce::uint32 OrvanaAudioProcessor::idleTimeFor (int blockSize) const noexcept
{
    const auto twoPeriods = std::ceil (2000.0 * (double) blockSize / (double) hostRate);
    return juce::jmax (leastIdleMilliseconds, (juce::uint32) twoPeriods);
}

void OrvanaAudioProcessor::setMpeMode()
{
    if (! runNowIfAudioIsIdle ([this] { switchMpeModeNow(); }))
        pendingMpeMode.store (true, std::memory_order_release);
}

void OrvanaAudioProcessor::applyAllParameters()
{
    const bool done = runNowIfAudioIsIdle ([this]
    {
        pendingApplyAll.store (false, std::memory_order_relaxed);
        loadBlockValues();
        applyAllParametersNow();
    });
    if (! done)
        pendingApplyAll.store (true, std::memory_order_release);
}

// A host's stop. While audio runs it is handed to the audio thread, which
// carries it out before its next block; when audio stands still the calling
// thread claims the engine and does it itself.
void OrvanaAudioProcessor::reset()
{
    // Not prepared: the next prepareToPlay starts the engine afresh anyway.
    if (notPrepared)
        return;

    // MIDI kept from blocks before this call belongs to the playback that
    // stopped. The store is the audio thread's alone (a block may be keeping
    // MIDI while this thread holds the engine), so rather than clear it, the
    // stop is counted: the MIDI pass plays only messages kept since the last.
    stopsRequested.fetch_add (1, std::memory_order_acq_rel);

    const bool done = runNowIfAudioIsIdle ([this]
    {
        pendingReset.store (false, std::memory_order_relaxed);
        loadBlockValues();
        resetNow();
    });
    if (! done)
        pendingReset.store (true, std::memory_order_release);
}

void OrvanaAudioProcessor::releaseAllVoices()
{
    if (! runNowIfAudioIsIdle ([this] { voiceEngine.releaseAll(); }))
        pendingReleaseAll.store (true, std::memory_order_release);
}

//==============================================================================
namespace
{
// A root setting as an int: a number or the text of one; anything else,
// a missing property included, reads 0.
std::int32_t settingAsInt (const juce::ValueTree& root, const juce::Identifier& key)
{
    const auto* value = root.getPropertyPointer (key);
    if (value == nullptr)
        return 0;
    if (value->isInt() || value->isInt64() || value->isBool())
        return (std::int32_t) static_cast<int> (*value);
    if (value->isDouble())
    {
        const double d = static_cast<double> (*value);
        return std::isfinite (d) && std::abs (d) < 1.0e9 ? (std::int32_t) d : 0;
    }
    if (value->isString())
    {
        const auto text = value->toString().trim();
        const double d = text.getDoubleValue();
        return std::isfinite (d) && std::abs (d) < 1.0e9 ? (std::int32_t) d : 0;
    }
    return 0;
}
} // namespace

void OrvanaAudioProcessor::publishRootSettings()
{
    const auto& root = valueTreeState.state;
    orvana::RootSettings s;
    s.oscViewType = settingAsInt (root, StateIds::oscviewtype);
    for (int k = 0; k < 3; ++k)
        s.filterTypes[(size_t) k] = settingAsInt (root, *StateIds::filterTypeKeys[k]);
    s.vcoType = settingAsInt (root, StateIds::vcotype);
    s.chordType = settingAsInt (root, StateIds::chordtype);
    s.inversion = settingAsInt (root, StateIds::inversion);
    s.dropVoicing = settingAsInt (root, StateIds::dropvoicing);
    s.modalKey = settingAsInt (root, StateIds::modalkey);
    s.modalMode = settingAsInt (root, StateIds::modalmode);
    s.voicing = settingAsInt (root, StateIds::voicing);
    for (int k = 0; k < 4; ++k)
        s.microRanges[(size_t) k] = settingAsInt (root, *StateIds::microMKeys[k]);
    s.microGlobalRange = settingAsInt (root, StateIds::microG);
    s.spreadMode = settingAsInt (root, StateIds::spreadmode);
    for (int r = 0; r < 10; ++r)
        s.modRows[(size_t) r] = settingAsInt (root, StateIds::modrow[r]);
    rootSettings.publish (s);
}

void OrvanaAudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    if (tree == valueTreeState.state)
        publishRootSettings();
}

void OrvanaAudioProcessor::valueTreeRedirected (juce::ValueTree&)
{
    publishRootSettings();
}

//==============================================================================
bool OrvanaAudioProcessor::isSounding() const noexcept
{
    return voiceEngine.isAnyVoiceActive() || readouts.audioInputActive.load();
}

std::array<int, 4> OrvanaAudioProcessor::getVoiceNotes() const noexcept
{
    std::array<int, 4> r {};
    for (size_t k = 0; k < 4; ++k)
        r[k] = readouts.voiceNotes[k].load();
    return r;
}

std::array<float, 4> OrvanaAudioProcessor::getVoiceFrequencies() const noexcept
{
    std::array<float, 4> r {};
    for (size_t k = 0; k < 4; ++k)
        r[k] = readouts.voiceFrequencies[k].load();
    return r;
}

float OrvanaAudioProcessor::getOutputGain() const noexcept { return readouts.outputGain.load(); }

std::array<float, 4> OrvanaAudioProcessor::getBusPeaks() const noexcept
{
    std::array<float, 4> r {};
    for (size_t k = 0; k < 4; ++k)
        r[k] = readouts.busPeaks[k].load();
    return r;
}

std::array<float, 11> OrvanaAudioProcessor::getModSourceValues() const noexcept
{
    std::array<float, 11> r {};
    for (size_t k = 0; k < r.size(); ++k)
        r[k] = readouts.modSourceValues[k].load();
    return r;
}

std::array<float, 8> OrvanaAudioProcessor::getMidiSourceValues() const noexcept
{
    std::array<float, 8> r {};
    for (size_t k = 0; k < r.size(); ++k)
        r[k] = readouts.midiSourceValues[k].load();
    return r;
}

std::array<float, 46> OrvanaAudioProcessor::getModAmounts() const noexcept
{
    std::array<float, 46> r {};
    for (size_t k = 0; k < r.size(); ++k)
        r[k] = readouts.modAmounts[k].load();
    return r;
}

bool OrvanaAudioProcessor::takeStateLoadedFlag() noexcept
{
    const bool was = readouts.stateLoaded.load();
    if (was)
        readouts.publish (readouts.stateLoaded, false);
    return was;
}
