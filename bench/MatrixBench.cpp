// The busiest modulation display: something sounds, all ten matrix rows act on
// targets whose controls are on shown pages, and the matrix overlay is open
// with all 19 meters moving. One tick of the display timer and the painting it
// asks for (the software renderer, clipped to what the tick repainted), at
// scales 1.0 and 1.5; the same with the overlay closed, where every ring is in
// sight. Needs a display for the framework's GUI (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "BenchWindow.h"
#include "editor/Layout.h"
#include "editor/window/OrvanaAudioProcessorEditor.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

#include <cmath>
#include <memory>

namespace
{
using orvana::bench::rowTargets;

struct BusyWindow
{
    explicit BusyWindow (double scale, bool matrixOpen)
    {
        auto& root = processor.getValueTreeState().state;
        for (int r = 0; r < 10; ++r)
            root.setProperty (StateIds::modrow[r], rowTargets[r], nullptr);
        // Filters on, so that their FREQ knobs take the amounts.
        for (const auto& id : ParameterIds::filteron)
            if (auto* p = processor.getValueTreeState().getParameter (id))
                p->setValueNotifyingHost (1.0f);
        editor = orvana::bench::openEditor (processor, scale, true);
        if (matrixOpen)
        {
            auto& button = editor->getView().getModMatrixButton();
            button.setToggleState (true, juce::sendNotificationSync);
        }
        readouts().audioInputActive.store (true); // something sounds
        window = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    }

    orvana::EngineReadouts& readouts() { return orvana::bench::writableReadouts (processor); }

    // What a sounding engine publishes between two ticks: every source moves,
    // every row's amount moves beyond the rings' threshold, and the other
    // displays move too (pitches, plate levels, gain reduction).
    void publish (int tick)
    {
        auto& r = readouts();
        for (size_t i = 0; i < 4; ++i)
        {
            r.voiceNotes[i].store (48 + (int) i * 4 + tick % 12);
            r.busPeaks[i].store ((tick + (int) i) % 4 == 0 ? 0.9f : 0.1f);
        }
        r.outputGain.store (tick % 2 == 0 ? 0.45f : 1.0f);
        for (size_t i = 0; i < r.modSourceValues.size(); ++i)
            r.modSourceValues[i].store (std::sin (0.3f * (float) tick + (float) i));
        for (size_t i = 0; i < r.midiSourceValues.size(); ++i)
            r.midiSourceValues[i].store (std::cos (0.2f * (float) tick + (float) i));
        for (int target : rowTargets)
            r.modAmounts[(size_t) (target - 1)].store (0.5f * std::sin (0.25f * (float) tick + (float) target));
    }

    OrvanaAudioProcessor processor;
    std::unique_ptr<OrvanaAudioProcessorEditor> editor;
    juce::Image window;
};

void runBusyTicks (benchmark::State& state, bool matrixOpen)
{
    orvana::bench::initialiseGui();
    BusyWindow busy ((double) state.range (0) / 100.0, matrixOpen);
    int tick = 0;
    double pixels = 0.0;
    for (auto _ : state)
    {
        busy.publish (++tick);
        pixels += orvana::bench::tickAndPaint (*busy.editor, busy.window);
    }
    state.counters["pixels"] = benchmark::Counter (pixels, benchmark::Counter::kAvgIterations);
}

void BM_ModulationTickMatrixOpen (benchmark::State& state) { runBusyTicks (state, true); }
void BM_ModulationTickMatrixClosed (benchmark::State& state) { runBusyTicks (state, false); }
} // namespace

BENCHMARK (BM_ModulationTickMatrixOpen)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ModulationTickMatrixClosed)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);
