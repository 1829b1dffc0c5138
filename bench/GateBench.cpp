// The instrument with its window, as a user runs it: the heavy patch sounding
// (twelve held notes, one restarted on every tick so the pitch readouts move),
// ten matrix rows on targets whose controls are shown, each from its own LFO,
// so that every ring, meter, shade, lamp and readout moves from real audio.
// Opening the window until its first full paint; one display tick with the
// painting it asks for, with the matrix closed (rings in sight) and open
// (meters); an idle tick once everything has gone quiet; and the heavy patch's
// block without and with a window ticking beside it every 50 ms, in the same
// run. Scales 0.75, 1.0 and 1.5. Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include "BenchWindow.h"
#include "HeavyPatch.h"
#include "editor/window/OrvanaAudioProcessorEditor.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

#include <memory>

namespace
{
using namespace orvana::bench;

struct SoundingInstrument
{
    static constexpr double rate = 48000.0;
    static constexpr int block = 256;
    static constexpr int blocksPerTick = 9; // 50 ms

    SoundingInstrument()
    {
        processor.prepareToPlay (rate, block);
        setUpHeavyPatch (processor);
        auto& root = processor.getValueTreeState().state;
        for (int r = 0; r < 10; ++r)
        {
            root.setProperty (StateIds::modrow[r], rowTargets[r], nullptr);
            setParameter (processor, ParameterIds::lfodepthr[r][r % 8], 50.0f);
        }
        buffer.setSize (processor.getTotalNumOutputChannels(), block);
        midi = twelveNotes();
        render ((int) (rate / block)); // a second to let everything sound
    }

    void render (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            processor.processBlock (buffer, midi);
            midi.clear();
        }
    }

    // One held note replaced by another, so the readouts show a new pitch.
    void restartANote()
    {
        midi.addEvent (juce::MidiMessage::noteOff (1, 40 + 3 * (tick % 12)), 0);
        ++tick;
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 3 * (tick % 12) + (tick / 12) % 2, (juce::uint8) 100), 0);
    }

    // What the host does between two ticks of the window: 50 ms of audio.
    void playUntilTheNextTick()
    {
        restartANote();
        render (blocksPerTick);
    }

    void silence()
    {
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        for (int i = 0; i < 12; ++i)
            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + 3 * i + (tick / 12) % 2), 0);
        render ((int) (20.0 * rate / block)); // the plates ring out
    }

    OrvanaAudioProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int tick = 0;
};

double scaleOf (const benchmark::State& state) { return (double) state.range (0) / 100.0; }

// Ticks with the painting they ask for, each after `between` (untimed);
// counts the pixels painted per tick.
template <typename Between>
void timeTicks (benchmark::State& state, OrvanaAudioProcessorEditor& editor, juce::Image& window, Between&& between)
{
    double pixels = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        between();
        state.ResumeTiming();
        pixels += tickAndPaint (editor, window);
    }
    state.counters["pixels"] = benchmark::Counter (pixels, benchmark::Counter::kAvgIterations);
}

//==============================================================================
void BM_GateOpenToFirstPaint (benchmark::State& state)
{
    initialiseGui();
    SoundingInstrument instrument;
    for (auto _ : state)
    {
        auto editor = openEditor (instrument.processor, scaleOf (state), true);
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        state.PauseTiming();
        editor.reset();
        instrument.playUntilTheNextTick();
        state.ResumeTiming();
    }
}

// One tick and its painting, between two of which 50 ms of audio play.
void BM_GateTickBusy (benchmark::State& state)
{
    initialiseGui();
    SoundingInstrument instrument;
    auto editor = openEditor (instrument.processor, scaleOf (state), true);
    if (state.range (1) != 0)
        editor->getView().getModMatrixButton().setToggleState (true, juce::sendNotificationSync);
    juce::Image window (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    tickAndPaint (*editor, window);
    timeTicks (state, *editor, window, [&] { instrument.playUntilTheNextTick(); });
}

// After the sound has ended: a tick should find nothing to show and paint
// nothing; the pixels it paints say otherwise (a bus whose output never quite
// reaches zero keeps its plate shade repainting).
void BM_GateTickIdle (benchmark::State& state)
{
    initialiseGui();
    SoundingInstrument instrument;
    auto editor = openEditor (instrument.processor, scaleOf (state), true);
    juce::Image window (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    instrument.silence();
    for (int i = 0; i < 40; ++i) // the shades decay, the rings are cleared
        tickAndPaint (*editor, window);
    timeTicks (state, *editor, window, [&] { instrument.render (SoundingInstrument::blocksPerTick); });
}

// The heavy patch's block; with a window, every ninth block (50 ms) is
// followed by a busy tick and its painting, untimed, as the message thread
// would run it between blocks.
void BM_GateHeavyPatch (benchmark::State& state)
{
    initialiseGui();
    SoundingInstrument instrument;
    std::unique_ptr<OrvanaAudioProcessorEditor> editor;
    juce::Image window;
    if (state.range (0) != 0)
    {
        editor = openEditor (instrument.processor, 1.0, true);
        window = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    }

    std::int64_t blocks = 0;
    for (auto _ : state)
    {
        instrument.processor.processBlock (instrument.buffer, instrument.midi);
        instrument.midi.clear();
        benchmark::DoNotOptimize (instrument.buffer.getReadPointer (0)[0]);
        if (editor != nullptr && ++blocks % SoundingInstrument::blocksPerTick == 0)
        {
            state.PauseTiming();
            instrument.restartANote();
            tickAndPaint (*editor, window);
            state.ResumeTiming();
        }
    }
}
} // namespace

BENCHMARK (BM_GateOpenToFirstPaint)->Arg (75)->Arg (100)->Arg (150)->ArgName ("scale")->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_GateTickBusy)->ArgsProduct ({ { 75, 100, 150 }, { 0, 1 } })->ArgNames ({ "scale", "matrix" })->Unit (benchmark::kMillisecond);
// A fixed count: the audio between ticks is untimed, and an idle tick is so
// short that the library would otherwise render minutes of it.
BENCHMARK (BM_GateTickIdle)->Arg (100)->Arg (150)->ArgName ("scale")->Unit (benchmark::kMicrosecond)->Iterations (2000);
BENCHMARK (BM_GateHeavyPatch)->Arg (0)->Arg (1)->ArgName ("window")->Unit (benchmark::kMicrosecond);
