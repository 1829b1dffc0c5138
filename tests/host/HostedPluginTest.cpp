// The built VST3 bundle, loaded through the framework's own VST3 host.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include "HostSupport.h"
#include "support/ParameterFixture.h"
#include "support/Sanitized.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
// Loads the built VST3 bundle through JUCE's VST3 hosting and checks it from outside, as a host
// would. The checks cover its scanned description, the parameter list against a CSV fixture, the
// published program list, its buses and layouts, and pass-through at an unsupported rate. They
// also cover state round trips, refusal of crafted states, and that each way of stopping leaves it
// rendering exactly like a new instance. Each test loads its own instances through loadPlugin, and
// the fixture's hostIndex and plain ranges supply parameter indices and normalised values. Helpers
// in the anonymous namespaces build normalised values, test signals, a busy state, the plug-in's
// text inside the component state and chord renders.
juce::File bundleFile() { return juce::File (ORVANA_VST3_BUNDLE); }

// Loads a new hosted instance at the given rate and block size. A non-empty error string fails the
// current test, but the instance, possibly null, is still returned, so every caller makes its own
// null check.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double rate = 48000.0, int block = 512)
{
    juce::String error;
    auto instance = orvana::test::loadBundle (rate, block, &error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// Converts a fixture row's plain default into the host's 0..1 value. Bools pass through as stored
// (0 or 1); other kinds map linearly over minimum..maximum, and float rows also raise that
// proportion to the row's skew. Example: a float row 0..100 with default 25 and skew 0.5 gives
// 0.25, then 0.5.
double normalisedDefault (const orvana::test::ParameterRow& row)
{
    if (row.kind == "bool")
        return row.defaultValue;
    const double proportion = (row.defaultValue - row.minimum) / (row.maximum - row.minimum);
    return row.kind == "float" ? std::pow (proportion, row.skew) : proportion;
}

// Builds a fixed test signal of sines at amplitude 0.25, with each channel shifted by 37 samples
// of phase so that channels differ. Because the content is known, untouched output can be told
// from processed output.
juce::AudioBuffer<float> makeRamp (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, 0.25f * std::sin (0.01f * (float) (i + 37 * ch)));
    return buffer;
}
} // namespace

TEST (HostedPlugin, DescribesItselfAsTheInstrument)
{
    // Checking that the bundle directory exists first puts its path in the failure message instead
    // of an empty scan.
    ASSERT_TRUE (bundleFile().isDirectory()) << bundleFile().getFullPathName();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Scanning the bundle must find exactly one plug-in type, and its description fields are
    // compared with fixed expected values.
    format.findAllTypesForFile (types, bundleFile().getFullPathName());
    ASSERT_EQ (types.size(), 1);
    const auto& d = *types[0];
    EXPECT_EQ (d.name, "Orvana");
    EXPECT_EQ (d.manufacturerName, "Quellmark");
    EXPECT_EQ (d.version, "1.1.5");
    EXPECT_TRUE (d.isInstrument);

    // The loaded instance must agree with the scan: it accepts MIDI without emitting any, reports
    // a one-second tail and provides an editor.
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Orvana");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 1.0);
    EXPECT_TRUE (plugin->hasEditor());
}

TEST (HostedPlugin, ExposesTheParametersInLayoutOrder)
{
    // The fixture holds one row per own parameter, 344 in all. Each row's hostIndex is its
    // position in the host's flat parameter array.
    const auto rows = orvana::test::loadParameterFixture (ORVANA_TEST_DATA_DIR "/parameters.csv");
    ASSERT_EQ (rows.size(), 344u);

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto& params = plugin->getParameters();

    // After ours come the wrapper's own: its bypass, then the parameters through
    // which VST3 hosts deliver MIDI controllers (sustain, mod wheel, ...).
    ASSERT_GT (params.size(), 344);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        // Indexing by hostIndex checks the fixture's mapping. Both the declared default and the
        // current value must equal the normalised default, since nothing has been changed on a new
        // instance.
        auto* p = params[row.hostIndex];
        EXPECT_EQ (p->getName (100).toStdString(), row.name);
        EXPECT_NEAR (p->getDefaultValue(), normalisedDefault (row), 1e-5);
        EXPECT_NEAR (p->getValue(), normalisedDefault (row), 1e-5);
    }
    // The indices 344 and 345 are fixed numbers rather than rows.size(), so they rely on the
    // fixture size asserted above.
    EXPECT_TRUE (params[344]->getName (100).containsIgnoreCase ("bypass"));
    for (int i = 345; i < params.size(); ++i)
        ASSERT_TRUE (params[i]->getName (100).startsWith ("MIDI CC")) << i;
}

// The program list the VST3 module publishes, as a host scans it: one list of
// one program, and that program has a name (the format's validator checks it).
TEST (HostedPlugin, PublishesOneNamedProgram)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // A visitor reaches the raw VST3 component behind the JUCE instance; the pointer it captures
    // is not released by this test.
    struct ComponentOf : juce::ExtensionsVisitor
    {
        Steinberg::Vst::IComponent* component = nullptr;
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    } visitor;
    plugin->getExtensions (visitor);
    ASSERT_NE (visitor.component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    // On success, queryInterface adds a reference to the returned IUnitInfo, which is why
    // units->release() is called at the end.
    ASSERT_EQ (visitor.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units), Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);
    // Converts a VST3 String128, a zero-terminated UTF-16 buffer, into a juce::String for
    // comparison.
    const auto text = [] (const Steinberg::Vst::String128& s)
    { return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (s))); };

    ASSERT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    // The list's id from this call, not the index 0, is what the program-name query below takes.
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultTrue);
    EXPECT_EQ (list.programCount, 1);
    EXPECT_EQ (text (list.name), "Factory Presets");

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultTrue);
    EXPECT_EQ (text (name), "Default");
    // Asking for a second program must fail, which confirms that the list holds a single entry.
    EXPECT_NE (units->getProgramName (list.id, 1, name), Steinberg::kResultTrue);
    units->release();
}

TEST (HostedPlugin, OffersSevenBusesWithTheirNamesAndDefaults)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // Each entry gives the direction, the index within that direction, the name and whether the
    // bus is enabled by default; every bus is expected to default to stereo.
    struct Expected { bool input; int index; const char* name; bool enabled; };
    const Expected buses[] {
        { true, 0, "Input", true },     { true, 1, "Sidechain", false },
        { false, 0, "Stereo", true },   { false, 1, "Plate1", false },
        { false, 2, "Plate2", false },  { false, 3, "Plate3", false },
        { false, 4, "Plate4", false },
    };
    // Two inputs, main and sidechain, and five outputs, main plus four plates, are expected.
    EXPECT_EQ (plugin->getBusCount (true), 2);
    EXPECT_EQ (plugin->getBusCount (false), 5);
    for (const auto& e : buses)
    {
        SCOPED_TRACE (e.name);
        auto* bus = plugin->getBus (e.input, e.index);
        ASSERT_NE (bus, nullptr);
        EXPECT_EQ (bus->getName(), e.name);
        EXPECT_EQ (bus->isEnabledByDefault(), e.enabled);
        EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
    }
}

TEST (HostedPlugin, AcceptsAndRefusesLayouts)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto off = juce::AudioChannelSet::disabled();

    // Builds a full layout in the plug-in's bus order: main input, sidechain, main output, then
    // the four extra outputs all set to the same channel set.
    auto layout = [&] (juce::AudioChannelSet in, juce::AudioChannelSet side, juce::AudioChannelSet out,
                       juce::AudioChannelSet quad)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.inputBuses.add (side);
        l.outputBuses.add (out);
        for (int k = 0; k < 4; ++k)
            l.outputBuses.add (quad);
        return l;
    };

    struct Case { const char* what; juce::AudioProcessor::BusesLayout l; bool accepted; };
    // Stereo main with the optional buses either all off or all stereo must be accepted. A mono
    // main output must be refused, and so must a main input whose set differs from the main
    // output.
    const Case cases[] {
        { "stereo main, rest off", layout (stereo, off, stereo, off), true },
        { "stereo main, sidechain and quad on", layout (stereo, stereo, stereo, stereo), true },
        { "mono main output", layout (mono, off, mono, off), false },
        // (A disabled main input has no VST3 arrangement of its own: the host
        // deactivates the bus instead, so that case is checked in process.)
        { "main input differs", layout (mono, off, stereo, off), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (c.l), c.accepted);
    }
}

TEST (HostedPlugin, ProcessesAtASupportedRateAndPassesAudioThroughOtherwise)
{
    // At 48 kHz a note-on must change the buffer. At 22050 Hz the plug-in must leave the buffer
    // bit-identical to its input, passing audio through instead of processing.
    struct Case { double rate; bool processes; };
    for (auto c : { Case { 48000.0, true }, Case { 22050.0, false } })
    {
        SCOPED_TRACE (c.rate);
        auto plugin = loadPlugin (c.rate, 256);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (c.rate, 256);

        // The buffer needs as many channels as the larger of the input and output totals, because
        // processBlock works in place on one buffer.
        const int channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        auto input = makeRamp (channels, 256);
        // A copy of the ramp is processed, so the original stays for comparison.
        auto buffer = input;
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        plugin->processBlock (buffer, midi);

        bool untouched = true;
        // Only the first two channels, the main stereo pair, are compared. When processing runs,
        // the note-on at sample 0 must make at least one of them differ.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                untouched = untouched && buffer.getSample (ch, i) == input.getSample (ch, i);
        EXPECT_EQ (untouched, ! c.processes);
        plugin->releaseResources();
    }
}

TEST (HostedPlugin, StateRoundTripKeepsEveryParameter)
{
    auto source = loadPlugin();
    ASSERT_NE (source, nullptr);

    // Random values on each parameter's own grid, so that they survive the
    // plug-in's snapping exactly.
    const auto rows = orvana::test::loadParameterFixture (ORVANA_TEST_DATA_DIR "/parameters.csv");
    ASSERT_EQ (rows.size(), 344u);
    // A fixed seed keeps the chosen values, and so any failure, reproducible.
    std::mt19937 rng (1234);
    const auto& params = source->getParameters();
    std::vector<float> expected;
    for (const auto& row : rows)
    {
        // A copy of the row carries the chosen plain value in defaultValue, so that
        // normalisedDefault can convert it.
        auto r = row;
        if (row.kind == "bool")
            r.defaultValue = (double) (rng() % 2);
        else
        {
            // Counts grid steps over the range, by 1 for int rows and by the interval otherwise.
            // Example: 0..10 with interval 0.5 gives 20 steps, so one of the 21 values 0, 0.5,
            // ..., 10 is picked.
            const auto steps = (long) std::lround ((row.maximum - row.minimum) / (row.kind == "int" ? 1.0 : row.interval));
            r.defaultValue = row.minimum + (double) (rng() % (unsigned long) (steps + 1)) * (row.kind == "int" ? 1.0 : row.interval);
        }
        const auto normalised = (float) normalisedDefault (r);
        // The value goes through the host's parameter path, and the normalised value actually sent
        // is recorded as the expectation.
        params[row.hostIndex]->setValueNotifyingHost (normalised);
        expected.push_back (normalised);
    }

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto target = loadPlugin();
    ASSERT_NE (target, nullptr);
    // The separate target instance is prepared before the restore, as a host would do. The 2e-5
    // tolerance allows for float rounding in the normalised round trip.
    target->prepareToPlay (48000.0, 512);
    target->setStateInformation (state.getData(), (int) state.getSize());
    // Host index i is compared with expected[i], which is in fixture order, so this relies on each
    // row's hostIndex equalling its position.
    for (int i = 0; i < 344; ++i)
        EXPECT_NEAR (target->getParameters()[i]->getValue(), expected[(size_t) i], 2e-5) << rows[(size_t) i].id;
}

namespace
{
using orvana::test::componentState;
using orvana::test::withComponentState;

// Our state block's text inside the component state.
juce::String ourText (const juce::MemoryBlock& component)
{
    // Scans for the four-byte marker followed by a little-endian 32-bit length, and returns that
    // many bytes after the 8-byte header as UTF-8 text. A match whose length runs past the end is
    // skipped and the scan goes on. An empty result means nothing was found.
    const auto* bytes = static_cast<const char*> (component.getData());
    const auto size = component.getSize();
    // The bound requires the whole 8-byte header, and at least one byte more, to lie inside the
    // block before it is read.
    for (size_t i = 0; i + 8 < size; ++i)
        if (std::memcmp (bytes + i, "VC2!", 4) == 0)
        {
            const auto length = juce::ByteOrder::littleEndianInt (bytes + i + 4);
            if (i + 8 + length <= size)
                return juce::String (juce::CharPointer_UTF8 (bytes + i + 8), (size_t) length);
        }
    return {};
}

// Replaces `from` by `to` (of the same length) in the raw bytes.
bool replaceBytes (juce::MemoryBlock& block, const char* from, const char* to)
{
    // Only the first occurrence is replaced, in place, and the result tells whether one was found.
    // `to` must have at least n bytes, since exactly n are copied.
    const auto n = std::strlen (from);
    auto* bytes = static_cast<char*> (block.getData());
    for (size_t i = 0; i + n <= block.getSize(); ++i)
        if (std::memcmp (bytes + i, from, n) == 0)
        {
            std::memcpy (bytes + i, to, n);
            return true;
        }
    return false;
}
} // namespace

TEST (HostedPlugin, RootSettingsTravelWithTheHostState)
{
    auto source = loadPlugin();
    ASSERT_NE (source, nullptr);
    juce::MemoryBlock hostState;
    source->getStateInformation (hostState);
    // componentState takes the component's part out of the host state; more than 8 bytes means
    // there is more than a bare header.
    auto component = componentState (hostState);
    ASSERT_GT (component.getSize(), 8u);

    // Same-length edits keep every size field of the wrapper valid.
    auto editedComponent = component;
    // Each replacement must find its text, otherwise the checks below would prove nothing.
    ASSERT_TRUE (replaceBytes (editedComponent, "vcotype=\"0\"", "vcotype=\"3\""));
    ASSERT_TRUE (replaceBytes (editedComponent, "presetname=\"A Default", "presetname=\"Z Default"));
    ASSERT_TRUE (replaceBytes (editedComponent, "modrow7=\"0\"", "modrow7=\"9\""));

    auto target = loadPlugin();
    ASSERT_NE (target, nullptr);
    target->prepareToPlay (48000.0, 512);
    // withComponentState puts the edited component bytes back into the full host state that was
    // saved.
    const auto restoreState = withComponentState (hostState, editedComponent);
    target->setStateInformation (restoreState.getData(), (int) restoreState.getSize());

    juce::MemoryBlock saved;
    target->getStateInformation (saved);
    // The target's own re-saved state must contain all three edited values.
    const auto savedText = ourText (componentState (saved));
    EXPECT_TRUE (savedText.contains ("vcotype=\"3\""));
    EXPECT_TRUE (savedText.contains ("presetname=\"Z Default Instrument\""));
    EXPECT_TRUE (savedText.contains ("modrow7=\"9\""));
    // Undoing the three edits in the saved text must give back exactly the source's text, so
    // nothing else changed on the way through.
    EXPECT_EQ (savedText.replace ("vcotype=\"3\"", "vcotype=\"0\"")
                   .replace ("presetname=\"Z Default Instrument\"", "presetname=\"A Default Instrument\"")
                   .replace ("modrow7=\"9\"", "modrow7=\"0\""),
               ourText (component));
}

// A project holding a crafted state for the instrument: the bundle refuses it
// before the framework's parser sees it (40000 levels overflowed the stack of
// the host's thread, and so did 50000 levels whose markup was spelled in
// overlong UTF-8, which the parser decodes; a document type or an instruction
// amid the content made the parser read a file or loop; a million references
// in the preset name held it for minutes) and goes on as it was.
TEST (HostedPlugin, CraftedStatesInAProjectAreRefusedAndChangeNothing)
{
    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    // A non-default value on the first parameter shows whether a refused state still resets
    // anything.
    plugin->getParameters()[0]->setValueNotifyingHost (0.3f);
    const float value = plugin->getParameters()[0]->getValue();

    juce::MemoryBlock before;
    plugin->getStateInformation (before);
    // The plug-in's own XML text from the saved state is the baseline that every crafted restore
    // must leave unchanged.
    const auto beforeText = orvana::test::ourStateText (before);
    ASSERT_TRUE (beforeText.startsWith ("<?xml"));

    // Every crafted text opens with this root element, so each one looks like a state of this
    // plug-in.
    const juce::String root ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <APVTSOrvanapluginin presetname=\"Crafted\">");
    const juce::String end ("</APVTSOrvanapluginin>");
    std::vector<std::string> texts {
        (root + juce::String::repeatedString ("<a>", 40000) + juce::String::repeatedString ("</a>", 40000) + end).toStdString(),
        ("<!DOCTYPE APVTSOrvanapluginin SYSTEM \"/etc/passwd\">" + root.fromFirstOccurrenceOf ("?> ", false, false) + "&x;" + end)
            .toStdString(),
        (root + "<?pi x?>text" + end).toStdString(),
        (root.replace ("Crafted", juce::String::repeatedString ("&#233;", 1000000)) + end).toStdString(),
    };
    {
        // "<" and ">" as C0 BC and C0 BE: 550 KB.
        std::string deep = root.toStdString();
        // Each level wraps the element name in the two-byte overlong forms, so no byte in the
        // nesting equals an ASCII angle bracket.
        for (int i = 0; i < 50000; ++i)
            deep += "\xc0\xbc" "a" "\xc0\xbe";
        for (int i = 0; i < 50000; ++i)
            deep += "\xc0\xbc" "/a" "\xc0\xbe";
        texts.push_back (deep + end.toStdString());
    }
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substr (0, 80));
        juce::MemoryBlock component;
        {
            // The component block is written by hand in the layout ourText reads: a four-byte
            // marker value, the text's length, the text, then a zero byte. The stream is scoped so
            // that it has finished with component before the block is used.
            juce::MemoryOutputStream out (component, false);
            out.writeInt (0x21324356);
            out.writeInt ((int) text.size());
            out.write (text.data(), text.size());
            out.writeByte (0);
        }
        const auto project = orvana::test::withComponentState (before, component);
        // The project must be larger than the component alone, showing that the wrapper's own data
        // surrounds it.
        ASSERT_GT (project.getSize(), component.getSize());
        plugin->setStateInformation (project.getData(), (int) project.getSize());

        juce::MemoryBlock after;
        plugin->getStateInformation (after);
        // Both the plug-in's saved text and the first parameter must be exactly as they were
        // before the restore.
        EXPECT_EQ (orvana::test::ourStateText (after), beforeText);
        EXPECT_EQ (plugin->getParameters()[0]->getValue(), value);

        // A block with a note-on is still rendered after each refusal, and every sample must be
        // finite.
        juce::AudioBuffer<float> buffer (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), 256);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        plugin->processBlock (buffer, midi);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }
    plugin->releaseResources();
}

namespace
{
// A state with every stage in use and moving: drive, AM, grains with
// feedback, all three filters, the plates with a long decay, LFOs on a
// filter, the grain size, the decays and the drive (no random sources: they
// run on across a stop by design).
juce::MemoryBlock busyState()
{
    // Returns an empty block if loading fails; the caller checks the size.
    auto source = loadPlugin();
    if (source == nullptr)
        return {};
    const auto rows = orvana::test::loadParameterFixture (ORVANA_TEST_DATA_DIR "/parameters.csv");
    // Looks up a parameter by id in the fixture, converts the plain value through
    // normalisedDefault and sets it on the source. An unknown id fails the test without aborting
    // it.
    const auto set = [&] (const juce::String& id, double plain)
    {
        for (auto row : rows)
            if (row.id == id.toStdString())
            {
                row.defaultValue = plain;
                source->getParameters()[row.hostIndex]->setValueNotifyingHost ((float) normalisedDefault (row));
                return;
            }
        ADD_FAILURE() << "no parameter " << id;
    };
    set ("shape", 0.8);
    set ("fmdepth", 20.0);
    set ("amdepth", 80.0);
    set ("amfreq", 7.0);
    set ("phaseoffset", 0.6);
    set ("grandrywet", 70.0);
    set ("feedback", 60.0);
    set ("grainlength", 40.0);
    set ("granfreq", 23.0);
    set ("transdrive", 70.0);
    set ("metalcuts", 80.0);
    set ("decaymaster", 8.5);
    set ("platedrywet", 70.0);
    for (int k = 1; k <= 4; ++k)
    {
        set ("plate" + juce::String (k) + "on", 1.0);
        // Values vary with k: plate 1 gets depth 0.3, drive -0.5 and pan -0.8, while plate 4 gets
        // 0.75, 0.7 and 0.7.
        set ("pdepth" + juce::String (k), 0.15 + 0.15 * k);
        set ("amp" + juce::String (k) + "drive", -0.9 + 0.4 * k);
        set ("pan" + juce::String (k), -1.3 + 0.5 * k);
    }
    // Settings that are not host parameters, the filter types and the modulation row targets, are
    // collected here and applied through restoreWithSettings.
    juce::NamedValueSet settings;
    for (int k = 1; k <= 3; ++k)
    {
        set ("filter" + juce::String (k) + "on", 1.0);
        // Filter frequencies come out as 900, 2400 and 3900 for filters 1 to 3.
        set ("filterfreq" + juce::String (k), -600.0 + 1500.0 * k);
        set ("filtdrywet" + juce::String (k), 60.0);
        settings.set ("filter" + juce::String (k) + "type", k);
    }
    set ("lforate0", 3.0);
    set ("lforate1", 1.3);
    set ("lfoshape1", 3.0);
    // Modulation rows 1 to 4 get the targets 19, 7, 13 and 15, each paired with its depth
    // parameter; the row aimed at 7 gets a negative depth.
    const std::pair<int, const char*> rowsUsed[] { { 19, "lfodepthr1_0" }, { 7, "lfodepthr2_1" }, { 13, "lfodepthr3_0" }, { 15, "lfodepthr4_1" } };
    int r = 1;
    for (const auto& [target, depth] : rowsUsed)
    {
        settings.set ("modrow" + juce::String (r++), target);
        set (depth, target == 7 ? -50.0 : 45.0);
    }
    if (! orvana::test::restoreWithSettings (*source, settings))
        ADD_FAILURE() << "settings not restored";
    juce::MemoryBlock state;
    source->getStateInformation (state);
    return state;
}

// The audio processor of a hosted instance's component, with a reference
// the caller releases; null if it has none.
Steinberg::Vst::IAudioProcessor* audioProcessorOf (juce::AudioPluginInstance& plugin)
{
    struct ComponentOf : juce::ExtensionsVisitor
    {
        Steinberg::Vst::IComponent* component = nullptr;
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    } visitor;
    plugin.getExtensions (visitor);
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    // Null is returned both when no VST3 component is reachable and when it lacks the audio
    // processor interface. On success, queryInterface has added the reference that the caller must
    // release.
    if (visitor.component == nullptr
        || visitor.component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &processor) != Steinberg::kResultOk)
        return nullptr;
    return processor;
}

// Chords (a bend left where it ends), releases; every output sample of the
// main output, the left channel first. An odd number of samples, so that at
// the high rates the alternation of computed samples stops half-way.
std::vector<float> playChords (juce::AudioPluginInstance& plugin, double rate, int blockSize, double seconds)
{
    using M = juce::MidiMessage;
    // Events are stored as seconds and message: a five-note chord at 0, a pitch bend up at 0.05 s,
    // six more notes at 0.18 s and note-offs for seven notes at 0.30 s. The bend is never reset.
    std::vector<std::pair<double, M>> events;
    for (int note : { 48, 55, 60, 64, 67 })
        events.push_back ({ 0.0, M::noteOn (1, note, (juce::uint8) 110) });
    events.push_back ({ 0.05, M::pitchWheel (1, 11000) });
    for (int note : { 41, 53, 57, 62, 69, 72 })
        events.push_back ({ 0.18, M::noteOn (1, note, (juce::uint8) 90) });
    for (int note : { 48, 55, 60, 64, 67, 41, 53 })
        events.push_back ({ 0.30, M::noteOff (1, note) });

    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    // OR with 1 forces an odd sample count. Example: 0.3 s at 44100 Hz is 13230 samples, which
    // becomes 13231.
    const int total = (int) std::lround (rate * seconds) | 1;
    // The output holds all of the left channel's samples, then all of the right's.
    std::vector<float> out ((size_t) (2 * total));
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = juce::jmin (blockSize, total - start);
        // A view over the first n samples of the shared buffer handles the short final block
        // without reallocating.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, n);
        view.clear();
        midi.clear();
        for (const auto& [at, message] : events)
        {
            // Each event goes into the one block that contains its sample position, at its offset
            // within that block. Events past total are never sent.
            const int sample = (int) std::lround (at * rate);
            if (sample >= start && sample < start + n)
                midi.addEvent (message, sample - start);
        }
        plugin.processBlock (view, midi);
        // Only the main stereo pair, channels 0 and 1, is captured.
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (view.getReadPointer (ch), n, out.begin() + ch * total + start);
    }
    return out;
}
} // namespace

TEST (HostedPlugin, AfterTheHostStopsItRendersWhatANewInstanceRenders)
{
    // The host's stop, three ways: the component's processing switched off
    // between two blocks, the instance staying active, as hosts stop (the
    // plug-in's own reset while audio runs: the next block carries it out);
    // the framework's hosted reset(), which also deactivates and activates
    // the component (a reset, then a prepare); or releaseResources and
    // prepareToPlay again. Before the fix the plates rang on what played
    // before the stop, 18 dB below full scale.
    const auto state = busyState();
    ASSERT_GT (state.getSize(), 0u);

    // The three stop paths match the three branches applied after the first render.
    enum class Stop
    {
        processingOff,
        hostedReset,
        deactivate
    };
    struct Case
    {
        double rate;
        int blockSize;
        Stop stop;
        const char* name;
    };
    // Rates and block sizes vary, including blocks of 333 and 64 samples, so block boundaries fall
    // at different places relative to the events.
    const Case cases[] {
        { 44100.0, 4096, Stop::processingOff, "processing off and on" },
        { 96000.0, 333, Stop::processingOff, "processing off and on" },
        { 44100.0, 512, Stop::hostedReset, "the hosted reset" },
        { 96000.0, 333, Stop::hostedReset, "the hosted reset" },
        { 48000.0, 100, Stop::deactivate, "deactivated and prepared again" },
        { 88200.0, 64, Stop::deactivate, "deactivated and prepared again" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, blocks of " + juce::String (c.blockSize) + ", " + c.name);
        auto played = loadPlugin (c.rate, c.blockSize);
        ASSERT_NE (played, nullptr);
        // The state is restored before prepare, the same order used for the fresh reference
        // instance, so both start alike.
        played->setStateInformation (state.getData(), (int) state.getSize());
        played->prepareToPlay (c.rate, c.blockSize);
        const auto before = playChords (*played, c.rate, c.blockSize, orvana::test::fullOrSanitized (0.8, 0.3));
        // The first render must exceed 0.05, so there is sound that could ring on past the stop.
        ASSERT_GT (juce::FloatVectorOperations::findMaximum (before.data(), (int) before.size()), 0.05f);
        if (c.stop == Stop::processingOff)
        {
            auto* processor = audioProcessorOf (*played);
            ASSERT_NE (processor, nullptr);
            EXPECT_EQ (processor->setProcessing (false), Steinberg::kResultTrue);
            EXPECT_EQ (processor->setProcessing (true), Steinberg::kResultTrue);
            // The reference that audioProcessorOf handed over is released right after the toggle.
            processor->release();
        }
        else if (c.stop == Stop::hostedReset)
        {
            played->reset();
        }
        else
        {
            played->releaseResources();
            played->prepareToPlay (c.rate, c.blockSize);
        }
        // After the stop, the played instance and a fresh instance with the same state render the
        // same chords for the same length.
        const auto afterStop = playChords (*played, c.rate, c.blockSize, orvana::test::fullOrSanitized (0.5, 0.2));

        auto fresh = loadPlugin (c.rate, c.blockSize);
        ASSERT_NE (fresh, nullptr);
        fresh->setStateInformation (state.getData(), (int) state.getSize());
        fresh->prepareToPlay (c.rate, c.blockSize);
        const auto reference = playChords (*fresh, c.rate, c.blockSize, orvana::test::fullOrSanitized (0.5, 0.2));

        float loudest = 0.0f, largestDifference = 0.0f;
        long long first = -1;
        // Tracks the reference's peak, the largest difference and the first differing sample.
        // Exact equality is required, and the largest difference is reported in dBFS only to show
        // the size of any mismatch.
        for (size_t i = 0; i < reference.size(); ++i)
        {
            loudest = juce::jmax (loudest, std::abs (reference[i]));
            largestDifference = juce::jmax (largestDifference, std::abs (afterStop[i] - reference[i]));
            if (first < 0 && afterStop[i] != reference[i])
                first = (long long) i;
        }
        EXPECT_GT (loudest, 0.05f);
        EXPECT_EQ (first, -1) << "largest difference " << juce::Decibels::gainToDecibels (largestDifference) << " dBFS";
        played->releaseResources();
        fresh->releaseResources();
    }
}
