// The soak of the bundle with its window: at each supported rate, audio with
// random automation of every parameter and MIDI of every kind runs on its own
// thread while, on the message thread, the window is opened and closed over
// and over, its display timer runs, pages and overlays are clicked, root
// settings arrive through host restores, and presets are loaded, stepped and
// saved through the window's own buttons into a temporary user folder. No
// sample is ever not finite, the output stays bounded, and the audio thread
// neither allocates nor takes any lock beyond the framework's own: those its
// VST3 wrapper takes around every block and for every parameter change,
// learnt first from blocks before any window opens. An open window adds
// none: its controls hear of a change from the audio thread through a flag.
//
// ORVANA_EDITOR_SOAK_SECONDS sets the seconds of audio per rate (20 by
// default, 4 under a sanitizer); the audio runs at most four times faster than
// real time, so that the window has time to work while it plays, and goes on
// until at least three windows have done their work at that rate: each of the
// six things a window does, at every rate, with audio running throughout.
// Under a sanitizer only 44100 and 96000 Hz, a low rate and a high one (which
// runs the engine at half the host's rate); the soak without a window runs all
// four there.

#include <gtest/gtest.h>

#include "LockLog.h"
#include "SoakDriver.h"
#include "WindowProbe.h"
#include "support/AllocationCounter.h"
#include "support/Sanitized.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;

namespace
{
double secondsPerRate()
{
    const auto text = juce::SystemStats::getEnvironmentVariable ("ORVANA_EDITOR_SOAK_SECONDS", {});
    return text.isNotEmpty() ? juce::jmax (1.0, text.getDoubleValue()) : fullOrSanitized (20.0, 4.0);
}

constexpr int windowsPerRate = 3;   // two things each, of the six a window does

constexpr double fastestPace = 4.0; // audio seconds per wall-clock second
constexpr float bound = 16.0f;      // as in the soak without a window (SoakTest.cpp)

// What the audio thread saw, read once it has stopped. Only what the bundle's
// own code does counts: the host around it is the framework's.
struct AudioReport
{
    LockLog framework;        // locks of the blocks before any window opened
    LockLog quiet;            // of quiet blocks among those (no automation, no MIDI)
    int quietBlocks = 0;
    std::size_t quietAllocations = 0;
    LockLog withWindow;       // of every block after that
    int blocksAllocatingOtherwise = 0; // blocks whose allocations differ from a quiet block's
    juce::String failure;
    float peak = 0.0f;
    int blocks = 0;
};

// The framework's functions that take a lock on the audio thread: its VST3
// wrapper around every block (the callback lock), and for a parameter change
// the parameter's and the value-tree state's listener lists, and the question
// whether this is the message thread (answered under a lock), which the
// wrapper asks when the instrument tells the host of a change it made itself
// (MIDI volume writing the trim). Nothing posts to the message thread: no
// message, no lock of the message queue, no allocation growing it.
enum class FrameworkLock { callback, parameterListeners, stateListeners, messageThreadQuestion };
constexpr int numFrameworkLocks = 4;

// The bundle's code, and in it those functions.
struct BundleCode
{
    std::pair<const void*, const void*> all = codeOf ("Orvana.so");
    std::pair<const void*, const void*> lockers[numFrameworkLocks] {
        functionIn ("Orvana.so", "JuceVST3Component12processAudioIfE"),
        functionIn ("Orvana.so", "AudioProcessorParameter34sendValueChangedMessageToListeners"),
        functionIn ("Orvana.so", "AudioProcessorValueTreeState16ParameterAdapter21parameterValueChanged"),
        functionIn ("Orvana.so", "MessageManager22isThisTheMessageThread"),
    };

    bool found() const
    {
        return all.first != nullptr
               && std::all_of (std::begin (lockers), std::end (lockers), [] (const auto& f) { return f.first != nullptr; });
    }

    bool takesFrameworkLock (const void* caller, std::optional<FrameworkLock> which = {}) const
    {
        for (int i = 0; i < numFrameworkLocks; ++i)
            if ((! which || (int) *which == i) && caller >= lockers[i].first && caller < lockers[i].second)
                return true;
        return false;
    }
};

// The functions that hold the first `count` callers of a log, by name.
juce::String lockingFunctions (const void* const* callers, int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.addIfNotAlreadyThere (functionAt ("Orvana.so", callers[i]));
    return names.joinIntoString (" ");
}

// Runs the plug-in on a block with its locks and allocations watched.
struct WatchedBlock
{
    const BundleCode& bundle;
    LockLog& locks;
    std::size_t allocations = 0;

    void operator() (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& b, juce::MidiBuffer& m)
    {
        ScopedLockLogging logging (locks, bundle.all.first, bundle.all.second);
        AllocationCounter::armForCallersIn (bundle.all.first, bundle.all.second);
        plugin.processBlock (b, m);
        allocations = AllocationCounter::allocations();
        AllocationCounter::disarm();
    }
};
} // namespace

TEST (EditorSoak, WindowAndPresetsWhileAudioAndAutomationRun)
{
    ASSERT_TRUE (xscreen::available());
    TemporaryHome home;
    ASSERT_GT (home.copyFactoryPresets(), 0);
    const double seconds = secondsPerRate();
    const bool countAllocations = AllocationCounter::isAvailable();
    const bool logLocks = LockLog::isAvailable();

    int loads = 0, steps = 0, saves = 0, windows = 0, presetChanges = 0;
    juce::StringArray namesSeen;

    const std::vector<double> rates = sanitized ? std::vector { 44100.0, 96000.0 }
                                                : std::vector { 44100.0, 48000.0, 88200.0, 96000.0 };
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        auto plugin = loadSoakBundle (rate, 1024);
        ASSERT_NE (plugin, nullptr);
        SoakDriver soak (*plugin, rate, 1024, 7u + (unsigned) rate);
        // A load or a step that took: the preset's name after it is not the one before.
        int changesAtThisRate = 0;
        auto noteTheName = [&] (const juce::String& before)
        {
            const auto after = presetNameOf (*plugin);
            namesSeen.addIfNotAlreadyThere (after);
            changesAtThisRate += after != before ? 1 : 0;
        };
        const int numParameters = SoakDriver::ourParameters;

        AudioReport report;
        const BundleCode bundle;
        ASSERT_TRUE (bundle.found());
        std::atomic<bool> learnt { false }, done { false }, noWindow { false };
        std::atomic<int> windowsDone { 0 }, soakBlocks { 0 };
        std::thread audio ([&]
        {
            auto& params = plugin->getParameters();
            juce::MidiBuffer none;

            // First what the framework's wrapper does: every parameter once,
            // MIDI, and quiet blocks, before any window opens.
            for (int block = 0, parameter = 0; parameter < numParameters && report.failure.isEmpty(); ++block)
            {
                const bool quiet = block % 4 == 3;
                if (! quiet)
                    params[parameter++]->setValue (std::uniform_real_distribution<float> (0.0f, 1.0f) (soak.random()));
                WatchedBlock watched { bundle, quiet ? report.quiet : report.framework };
                if (! soak.renderBlock (quiet ? none : soak.nextMidi(),
                                        [&] (auto& b, auto& m) { watched (*plugin, b, m); }))
                    report.failure = soak.failure;
                if (quiet)
                {
                    if (report.quietBlocks++ == 0)
                        report.quietAllocations = watched.allocations;
                    else if (watched.allocations != report.quietAllocations)
                        report.failure = "quiet blocks allocate differently";
                }
            }
            learnt.store (true);

            // Then the soak, while the window works, at most `fastestPace`
            // times faster than real time.
            const auto start = std::chrono::steady_clock::now();
            const auto before = soak.rendered;
            while ((soak.rendered - before < seconds || (windowsDone.load() < windowsPerRate && ! noWindow.load()))
                   && report.failure.isEmpty())
            {
                soak.moveParameters (false); // host automation, on the audio thread
                WatchedBlock watched { bundle, report.withWindow };
                if (! soak.renderBlock (soak.nextMidi(), [&] (auto& b, auto& m) { watched (*plugin, b, m); }))
                    report.failure = soak.failure;
                if (watched.allocations != report.quietAllocations)
                    ++report.blocksAllocatingOtherwise;
                soakBlocks.fetch_add (1);

                const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
                const auto ahead = (soak.rendered - before) / fastestPace - wall;
                if (ahead > 0.0)
                    std::this_thread::sleep_for (std::chrono::duration<double> (ahead));
            }
            report.peak = soak.peak;
            report.blocks = soak.blocks;
            done.store (true);
        });

        // The message thread: a window at a time, each doing a few things.
        // The rate's first load and first step are waited for: from the
        // default preset (the first row) a load of any other row changes the
        // preset, and so does a step from there. Later loads may pick the
        // preset already loaded.
        std::mt19937 rng (99u + (unsigned) rate);
        EXPECT_TRUE (pumpUntil ([&] { return learnt.load(); })) << "the blocks before any window took too long";
        int cycle = 0, loadsHere = 0, stepsHere = 0;
        while (! done.load())
        {
            Window w (*plugin);
            if (w.editor == nullptr || ! w.waitUntilShown())
            {
                noWindow.store (true);
                break;
            }
            ++windows;
            pumpMessages (100 + (int) (rng() % 200)); // a few timer ticks (nothing waits for them)

            for (int action = 0; action < 2 && ! done.load(); ++action)
            {
                switch ((2 * cycle + action) % 6)
                {
                    case 0: // load: a row of the browser's preset list, on the bar's next tick
                    {
                        w.click (presetBarPart (layout::presetsControl::browseButton));
                        waitForBrowser (w, true);
                        const auto before = presetNameOf (*plugin);
                        const bool first = loadsHere++ == 0;
                        w.click (presetRow (first ? 1 + (int) (rng() % 7) : (int) (rng() % 8)));
                        if (first)
                            EXPECT_TRUE (pumpUntil ([&] { return presetNameOf (*plugin) != before; })) << "no load";
                        noteTheName (before);
                        ++loads;
                        w.click (presetBarPart (layout::presetsControl::browseButton));
                        break;
                    }
                    case 1: // step through the list, also with the browser closed
                    {
                        const auto before = presetNameOf (*plugin);
                        w.click (presetBarPart (rng() % 2 ? layout::presetsControl::nextButton
                                                          : layout::presetsControl::previousButton));
                        if (stepsHere++ == 0)
                            EXPECT_TRUE (pumpUntil ([&] { return presetNameOf (*plugin) != before; })) << "no step";
                        noteTheName (before);
                        ++steps;
                        break;
                    }
                    case 2: // save under a new name into a user category
                    {
                        namespace dialog = layout::presetsDialog;
                        w.click (presetBarPart (layout::presetsControl::saveButton));
                        w.typeInto (dialogPart (dialog::categoryField), "Soak");
                        const auto name = "Take " + std::to_string (saves + 1);
                        w.typeInto (dialogPart (dialog::nameField), name);
                        w.click (dialogPart (dialog::okButton));
                        // The window stays open until the file is there.
                        const auto file = home.userPresets().getChildFile ("Soak").getChildFile (name + ".qmpreset");
                        EXPECT_TRUE (pumpUntil ([&] { return file.existsAsFile(); })) << name;
                        ++saves;
                        break;
                    }
                    case 3: // pages
                        w.click (rng() % 2 ? view::oscQuadTab : view::oscMainTab);
                        w.click (view::modeButtons[rng() % 5]);
                        w.click (rng() % 2 ? view::granQuadTab : view::platesQuadTab);
                        break;
                    case 4: // the matrix, its meters moving while the audio plays a few blocks
                    {
                        w.click (view::modMatrixButton);
                        const int until = soakBlocks.load() + 32;
                        pumpUntil ([&] { return soakBlocks.load() >= until || done.load(); });
                        w.click (view::modMatrixButton);
                        break;
                    }
                    default: // a project's settings arrive while the window is open
                        restoreRandomSettingsOf (*plugin, rng);
                        pumpMessages (120);
                        break;
                }
            }
            windowsDone.store (++cycle);
        }
        audio.join();
        presetChanges += changesAtThisRate;
        // Each rate's instance starts on the default preset, the first row,
        // so its first load (of another row) changes the name.
        EXPECT_GE (changesAtThisRate, 1) << "no load or step of the window changed the preset";

        EXPECT_TRUE (report.failure.isEmpty()) << report.failure;
        EXPECT_LE (report.peak, bound);
        std::cout << rate << " Hz: " << report.blocks << " blocks, peak " << report.peak << "; the wrapper allocates "
                  << report.quietAllocations << " times a block; the framework took " << report.withWindow.acquisitions
                  << " locks, " << report.withWindow.waits << " of them after a wait, in "
                  << lockingFunctions (report.withWindow.callers, report.withWindow.distinctCallers) << " (before any window: "
                  << lockingFunctions (report.framework.callers, report.framework.distinctCallers) << "); " << report.blocksAllocatingOtherwise
                  << " blocks allocated beyond the wrapper's" << std::endl;
        if (countAllocations)
        {
            // The framework's VST3 wrapper copies its input channel maps on
            // every block; beyond that the plug-in never allocates.
            EXPECT_LE (report.quietAllocations, 2u);
            EXPECT_EQ (report.blocksAllocatingOtherwise, 0);
        }
        if (logLocks)
        {
            ASSERT_FALSE (report.framework.overflowed || report.quiet.overflowed || report.withWindow.overflowed);
            // A quiet block takes the wrapper's callback lock and nothing else.
            EXPECT_EQ (report.quiet.acquisitions, (long) report.quietBlocks);
            ASSERT_EQ (report.quiet.distinctCallers, 1);
            EXPECT_TRUE (bundle.takesFrameworkLock (report.quiet.callers[0], FrameworkLock::callback));
            // Every other lock is one the framework takes for a parameter
            // change; none is the plug-in's own.
            for (const auto* log : { &report.framework, &report.withWindow })
                for (int i = 0; i < log->distinctCallers; ++i)
                    EXPECT_TRUE (bundle.takesFrameworkLock (log->callers[i]))
                        << functionAt ("Orvana.so", log->callers[i]);
            const auto waited = lockingFunctions (report.withWindow.waitingCallers, report.withWindow.distinctWaitingCallers);
            RecordProperty (("lock_waits_" + juce::String ((int) rate)).toStdString(),
                            (juce::String (report.withWindow.waits) + " in " + waited).toStdString());
        }
        plugin->releaseResources();
    }

    // The window did its work: loads changed the preset (at each rate,
    // above), saves wrote files.
    std::cout << windows << " windows, " << loads << " loads, " << steps << " steps (" << presetChanges
              << " changed the preset), " << saves << " saves" << std::endl;
    EXPECT_GE (windows, (int) rates.size() * windowsPerRate);
    namesSeen.removeString ("A Default Instrument");
    EXPECT_GE (namesSeen.size(), 2) << namesSeen.joinIntoString (", ");
    const auto saved = home.userPresets().getChildFile ("Soak").findChildFiles (juce::File::findFiles, false, "*.qmpreset");
    EXPECT_EQ (saved.size(), saves);
}
