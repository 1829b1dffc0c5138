#include "engine/OrvanaAudioProcessor.h"

#include "editor/OrvanaAudioProcessorEditor.h"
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
    for (auto& s : smoothers)
        s = orvana::LinearSmoother {};

    readouts.clear();

    initialiseParameterState();

    tuningClient = std::make_unique<orvana::TuningClient>();
    readouts.publish (readouts.tuningMasterPresent, tuningClient->hasMaster());
}

OrvanaAudioProcessor::~OrvanaAudioProcessor()
{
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
const juce::String OrvanaAudioProcessor::getProgramName (int) { return {}; }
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
    const bool family44 = rate == 44100 || rate == 88200;
    readouts.publish (readouts.highRate, rate == 88200 || rate == 96000);

    const bool supported = std::find (std::begin (supportedRates), std::end (supportedRates),
                                      static_cast<double> (rate))
                           != std::end (supportedRates);
    if (! supported)
    {
        notPrepared = true;
        return;
    }

    juce::ignoreUnused (family44);
    const int blockSize = juce::jmax (1, samplesPerBlock);

    granularLevelRingLength = juce::jmin (99, rate / 23 / blockSize + 5);
    granularLevelRing.fill (0.0f);
    granularLevelRingIndex = 0;

    notPrepared = false;
}

void OrvanaAudioProcessor::releaseResources() {}

void OrvanaAudioProcessor::reset()
{
    granularLevelRing.fill (0.0f);
    granularLevelRingIndex = 0;
    heldNotes.fill (0);
    heldChannels.fill (0);
    heldCount = 0;
    rawMpeSlide = 0.0f;
    rawMpePressure = 0.0f;
    for (auto& v : readouts.midiSourceValues)
        readouts.publish (v, 0.0f);
    for (auto& v : readouts.busPeaks)
        readouts.publish (v, 0.0f);
    readouts.publish (readouts.outputGain, 1.0f);
    readouts.publish (readouts.audioInputActive, false);
}

//==============================================================================
void OrvanaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    if (notPrepared || buffer.getNumSamples() == 0)
        return;

    midi.clear();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

//==============================================================================
void OrvanaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Flushes the parameter values into the tree and copies it, under the
    // value-tree state's own lock.
    const auto copy = valueTreeState.copyState();
    if (auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void OrvanaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->getTagName().equalsIgnoreCase (StateIds::stateType.toString()))
            valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));

    readouts.publish (readouts.stateLoaded, true);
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
