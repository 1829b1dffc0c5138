// The window: opening the editor until its first full paint, and one tick of
// the display timer with everything it shows moving (readouts, shades, lamps)
// or standing still, including the painting the tick causes (the software
// renderer, as the window's own repaints use it). Scales 0.75, 1.0 and 1.5. Needs a
// display for the framework's GUI (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "BenchWindow.h"
#include "editor/window/OrvanaAudioProcessorEditor.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

#include <memory>

namespace
{
using orvana::bench::initialiseGui;
using orvana::bench::openEditor;
using orvana::bench::tickAndPaint;
using orvana::bench::writableReadouts;

// Counts the repaints that reach the view (it owns the spy while installed).
struct RepaintCounter final : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}
    int count = 0;
};

//==============================================================================
void BM_EditorOpenToFirstPaint (benchmark::State& state)
{
    initialiseGui();
    const double scale = (double) state.range (0) / 100.0;
    auto processor = std::make_unique<OrvanaAudioProcessor>();

    for (auto _ : state)
    {
        auto editor = openEditor (*processor, scale, false);
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["width"] = (double) openEditor (*processor, scale, false)->getWidth();
}

// One tick with every display moving: the pitch readouts change on every
// refresh, all four shades rise and decay, the lamps go on and off; then the
// window paints what the tick asked for.
void BM_TimerTickBusy (benchmark::State& state)
{
    initialiseGui();
    const double scale = (double) state.range (0) / 100.0;
    auto processor = std::make_unique<OrvanaAudioProcessor>();
    auto editor = openEditor (*processor, scale, true);
    auto& r = writableReadouts (*processor);
    processor->getValueTreeState().state.setProperty (StateIds::vcotype, 3, nullptr);
    editor->getView().updateFromState();

    juce::Image window (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    int tick = 0;
    double paintedPixels = 0.0;
    for (auto _ : state)
    {
        ++tick;
        for (int i = 0; i < 4; ++i)
        {
            r.voiceFrequencies[(size_t) i].store (110.0f * (float) (1 + i) + (float) (tick % 7) * 13.0f);
            r.busPeaks[(size_t) i].store ((tick + i) % 4 == 0 ? 0.9f : 0.0f);
        }
        r.outputGain.store (tick % 2 == 0 ? 0.45f : 1.0f);
        paintedPixels += tickAndPaint (*editor, window);
    }
    state.counters["pixels"] = benchmark::Counter (paintedPixels, benchmark::Counter::kAvgIterations);
}

// A full repaint of the window, for scale.
void BM_FullRepaint (benchmark::State& state)
{
    initialiseGui();
    const double scale = (double) state.range (0) / 100.0;
    auto processor = std::make_unique<OrvanaAudioProcessor>();
    auto editor = openEditor (*processor, scale, false);
    for (auto _ : state)
    {
        auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

// One tick with nothing changing: it must repaint nothing.
void BM_TimerTickIdle (benchmark::State& state)
{
    initialiseGui();
    const double scale = (double) state.range (0) / 100.0;
    auto processor = std::make_unique<OrvanaAudioProcessor>();
    auto editor = openEditor (*processor, scale, false);
    auto& view = editor->getView();
    for (int i = 0; i < 50; ++i)
        view.timerCallback();

    auto* counter = new RepaintCounter();
    view.setCachedComponentImage (counter);
    counter->count = 0;
    std::int64_t ticks = 0;
    for (auto _ : state)
    {
        view.timerCallback();
        ++ticks;
    }
    state.counters["repaints"] = (double) counter->count;
    state.counters["ticks"] = (double) ticks;
    view.setCachedComponentImage (nullptr);
}
} // namespace

BENCHMARK (BM_EditorOpenToFirstPaint)->Arg (75)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_TimerTickBusy)->Arg (75)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FullRepaint)->Arg (75)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TimerTickIdle)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
