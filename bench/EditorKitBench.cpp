// The controls kit: one knob repainted as the display timer repaints a ring
// (its slider and caption, ring active), each look's control painted once, and
// the whole gallery (every knob and look once) rendered. Software renderer,
// scales 1.0 and 1.5. Needs a display for the framework's GUI (xvfb-run).

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "BenchWindow.h"
#include "editor/controls/Vx_OrvMediumRotary.h"
#include "editor/controls/Vx_OrvMediumRotaryBPM.h"
#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/looks/BoxLookAndFeel.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/looks/SliderLooks.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
using orvana::bench::initialiseGui;

/** Paints a component (and its children) into an image at a scale, as a repaint would. */
void paintAt (juce::Component& component, juce::Image& image, float scale)
{
    // The image is never cleared between calls, so each paint draws over the last one, as a
    // repaint over a window's earlier pixels would; the transform maps the component's logical
    // pixels onto scale times as many image pixels.
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
}

// The size is rounded to whole pixels: a 90 by 80 knob at scale 1.5 gets a cleared 135 by 120 ARGB
// image.
juce::Image canvasFor (const juce::Component& component, float scale)
{
    return { juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
             juce::roundToInt ((float) component.getHeight() * scale), true };
}

// A knob set as one shown in the window: value 37 of 0 to 100, with modulation on at 0.4 so that
// its ring is drawn in every repaint.
template <typename Knob>
std::unique_ptr<Knob> makeKnob (int width, int height)
{
    auto knob = std::make_unique<Knob>();
    knob->setSize (width, height);
    knob->slider.setRange (0.0, 100.0);
    knob->slider.setValue (37.0, juce::dontSendNotification);
    knob->setup ("%", 0, "PLATE DECAY", 12.0f);
    knob->setModActive (true);
    knob->setModValue (0.4f);
    return knob;
}

//==============================================================================
void BM_KnobRepaint (benchmark::State& state, std::function<std::unique_ptr<juce::Component>()> make)
{
    initialiseGui();
    // The argument is a percentage: 150 gives scale 1.5.
    const float scale = (float) state.range (0) / 100.0f;
    auto knob = make();
    auto image = canvasFor (*knob, scale);
    paintAt (*knob, image, scale); // decodes the dial picture once, as the window's first paint does

    float amount = 0.0f;
    for (auto _ : state)
    {
        // What one timer tick does to a modulated knob: a new amount and a repaint.
        amount = amount > 0.9f ? -0.9f : amount + 0.01f;
        // A knob of neither type, such as the tempo knob, is repainted with its amount unchanged.
        if (auto* medium = dynamic_cast<Vx_OrvMediumRotary*> (knob.get()))
            medium->look.modAmount = amount;
        else if (auto* small = dynamic_cast<Vx_OrvSmallRotary*> (knob.get()))
            small->look.modAmount = amount;
        paintAt (*knob, image, scale);
        // Keeps the writes into the image from being dropped as unused.
        benchmark::ClobberMemory();
    }
    // One item per iteration: one knob repainted.
    state.SetItemsProcessed (state.iterations());
}

// Each capture builds its knob once per run; the arguments 100 and 150 are the scales 1.0 and 1.5.
BENCHMARK_CAPTURE (BM_KnobRepaint, medium, [] { return std::unique_ptr<juce::Component> (makeKnob<Vx_OrvMediumRotary> (90, 80)); })
    ->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (BM_KnobRepaint, small, [] { return std::unique_ptr<juce::Component> (makeKnob<Vx_OrvSmallRotary> (60, 60)); })
    ->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
// Unlike makeKnob, this knob gets a stepped range of 1 to 15 and no value or modulation.
BENCHMARK_CAPTURE (BM_KnobRepaint, tempo, [] {
    auto knob = std::make_unique<Vx_OrvMediumRotaryBPM>();
    knob->setSize (90, 80);
    knob->slider.setRange (1.0, 15.0, 1.0);
    knob->setup ("", "BPM", 12.0f);
    return std::unique_ptr<juce::Component> (std::move (knob));
})->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);

//==============================================================================
// Every look on one control, each owned by its cell.

template <typename Look>
struct SliderCell final : public juce::Component
{
    // The look is declared before the slider, so the slider is destroyed first while the look it
    // points to still exists; swapping the two members would destroy the look under the slider.
    SliderCell (juce::Slider::SliderStyle style, juce::NormalisableRange<double> range, double value)
        : slider (style, juce::Slider::NoTextBox)
    {
        slider.setNormalisableRange (range);
        slider.setValue (value, juce::dontSendNotification);
        slider.setLookAndFeel (&look);
        addAndMakeVisible (slider);
    }
    // The slider fills the cell, so the cell's size set by the maker is the size the look draws
    // at.
    void resized() override { slider.setBounds (getLocalBounds()); }

    Look look;
    juce::Slider slider;
};

template <typename Look>
struct ButtonCell final : public juce::Component
{
    explicit ButtonCell (const juce::String& text)
    {
        button.setButtonText (text);
        // Toggled on, so the look draws its lit state.
        button.setToggleState (true, juce::dontSendNotification);
        button.setLookAndFeel (&look);
        addAndMakeVisible (button);
    }
    void resized() override { button.setBounds (getLocalBounds()); }

    Look look;
    juce::TextButton button;
};

struct ComboCell final : public juce::Component
{
    ComboCell()
    {
        box.setLookAndFeel (&look);
        // Item ids start at 1, so id 2 selects "AM Depth" and the box draws a chosen target.
        box.addItemList ({ "No target", "AM Depth" }, 1);
        box.setSelectedId (2, juce::dontSendNotification);
        addAndMakeVisible (box);
    }
    void resized() override { box.setBounds (getLocalBounds()); }

    Vx_BoxLookAndFeel look;
    juce::ComboBox box;
};

using CellMaker = std::function<std::unique_ptr<juce::Component>()>;

template <typename Look>
CellMaker slider (int w, int h, juce::NormalisableRange<double> range, double value,
                  juce::Slider::SliderStyle style = juce::Slider::RotaryVerticalDrag)
{
    return [=] {
        auto cell = std::make_unique<SliderCell<Look>> (style, range, value);
        // The block compiles only for looks with a modActive member; for the others it is
        // discarded, and they draw without modulation.
        if constexpr (requires { cell->look.modActive; })
        {
            cell->look.modActive = true;
            cell->look.modAmount = 0.5f;
        }
        cell->setSize (w, h);
        return std::unique_ptr<juce::Component> (std::move (cell));
    };
}

template <typename Look>
CellMaker button (int w, int h, const char* text)
{
    return [=] {
        auto cell = std::make_unique<ButtonCell<Look>> (text);
        cell->setSize (w, h);
        return std::unique_ptr<juce::Component> (std::move (cell));
    };
}

// Built once on first use; the order is fixed, and BM_LookRepaint picks entries by index, so its
// DenseRange must cover all 20 entries here.
const std::vector<std::pair<const char*, CellMaker>>& allLooks()
{
    static const std::vector<std::pair<const char*, CellMaker>> looks {
        { "MixerSlider", slider<Vx_MixerSliderLF> (48, 50, { 0.0, 1.0 }, 0.4) },
        { "FreqSlider", slider<Vx_FreqSliderLF> (40, 40, { -1.0, 1.0 }, 0.2) },
        { "ModRotary", slider<Vx_ModRotaryLF> (40, 40, { 0.1, 7.0 }, 2.5) },
        { "LFORotarySlider", slider<Vx_LFORotarySliderLF> (40, 40, { 1.0, 5.0, 1.0 }, 1.0) },
        { "ModSlider", slider<Vx_ModSliderLF> (42, 22, { -100.0, 100.0 }, 37.0) },
        { "GranRotarySlider", slider<Vx_GranRotarySliderLF> (100, 140, { 1.0, 10.0, 1.0 }, 6.0) },
        { "PhaseRotarySlider", slider<Vx_PhaseRotarySliderLF> (100, 140, { 0.0, 1.0 }, 0.6) },
        { "AMShapeRotarySlider", slider<Vx_AMShapeRotarySliderLF> (90, 80, { 1.0, 2.0 }, 1.3) },
        { "OscShapeRotarySlider", slider<Vx_OscShapeRotarySliderLF> (90, 80, { 0.0, 1.0 }, 0.75) },
        { "HorizSlider", slider<Vx_HorizSliderLF> (176, 50, { -90.0, 90.0 }, 20.0, juce::Slider::LinearHorizontal) },
        { "BasicButton", button<Vx_BasicButtonLF> (40, 16, "SYNC") },
        { "OnOffButton", button<Vx_OnOffButtonLF> (30, 16, "") },
        { "SquareWaveButton", button<Vx_SquareWaveButtonLF> (21, 15, "") },
        { "FilterButton", button<Vx_FilterButtonLF> (76, 64, "") },
        { "FilterSwitch", button<Vx_FilterSwitchLF> (52, 60, "") },
        { "Vx6_Button", button<Vx6_ButtonLF> (100, 22, "MOD MATRIX") },
        { "ModSyncButton", button<Vx_ModSyncButtonLF> (30, 20, "sync") },
        { "VCOMenuButton", button<Vx_VCOMenuButtonLF> (55, 24, "BASIC") },
        { "OpenButton", button<Vx_OpenButtonLF> (60, 26, "QUAD") },
        { "BoxLookAndFeel", [] {
              auto cell = std::make_unique<ComboCell>();
              cell->setSize (95, 22);
              return std::unique_ptr<juce::Component> (std::move (cell));
          } },
    };
    return looks;
}

void BM_LookRepaint (benchmark::State& state)
{
    initialiseGui();
    // The benchmark's argument is the index into the list, and its name becomes the label of the
    // result.
    const auto& [name, make] = allLooks()[(size_t) state.range (0)];
    state.SetLabel (name);
    auto cell = make();
    auto image = canvasFor (*cell, 1.0f);
    // The first paint stays untimed, so one-off work at first paint is left out of the figures.
    paintAt (*cell, image, 1.0f);
    for (auto _ : state)
    {
        paintAt (*cell, image, 1.0f);
        benchmark::ClobberMemory();
    }
}
// Indices 0 to 19: one run for each of the 20 looks.
BENCHMARK (BM_LookRepaint)->DenseRange (0, 19)->Unit (benchmark::kMicrosecond);

/** Every knob and look once, side by side, rendered as one snapshot. */
void BM_GalleryRender (benchmark::State& state)
{
    initialiseGui();
    const float scale = (float) state.range (0) / 100.0f;
    // cells is declared after sheet, so the cells are destroyed first, each removed from the sheet
    // as it goes.
    juce::Component sheet;
    std::vector<std::unique_ptr<juce::Component>> cells;
    cells.push_back (makeKnob<Vx_OrvMediumRotary> (90, 80));
    cells.push_back (makeKnob<Vx_OrvSmallRotary> (60, 60));
    for (const auto& [name, make] : allLooks())
        cells.push_back (make());
    // Cells are laid out left to right with a 4 pixel gap: the 90 wide medium knob at 0, the 60
    // wide small one at 94, the first look at 158.
    int x = 0;
    for (auto& cell : cells)
    {
        cell->setTopLeftPosition (x, 0);
        sheet.addAndMakeVisible (*cell);
        x += cell->getWidth() + 4;
    }
    // The width ends 4 pixels past the last cell; 140 is the height of the tallest cells, the 100
    // by 140 dials.
    sheet.setSize (x, 140);
    auto image = canvasFor (sheet, scale);
    // The first paint stays untimed, as in the other benchmarks.
    paintAt (sheet, image, scale);
    for (auto _ : state)
    {
        paintAt (sheet, image, scale);
        benchmark::ClobberMemory();
    }
    // Items per iteration are the cells painted: the two knobs and the 20 looks, 22 in all.
    state.SetItemsProcessed (state.iterations() * (int64_t) cells.size());
}
BENCHMARK (BM_GalleryRender)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);

/** The decisions alone: what one medium knob and one window dial draw. */
void BM_KnobDecisions (benchmark::State& state)
{
    using namespace orvana::editor;
    // p runs from 0 up past 0.99 and back to 0, about 100 positions, so successive calls get
    // different inputs.
    float p = 0.0f;
    for (auto _ : state)
    {
        p = p > 0.99f ? 0.0f : p + 0.01f;
        auto knob = knobs::medium ({ 0, 0, 90, 65 }, p, rotary::defaultStart, rotary::defaultEnd, 1, { true, 0.4f });
        // The dial's value, 1 + 9p, spans 1 to 10 as p does 0 to 1, the range of the grain dial in
        // the gallery.
        auto dial = sliders::grainWindowDial ({ 0, 0, 100, 140 }, p, rotary::defaultStart, rotary::defaultEnd, 1.0 + 9.0 * p, { true, 0.4f });
        // Both results are kept alive so the calls are not optimised away.
        benchmark::DoNotOptimize (knob);
        benchmark::DoNotOptimize (dial);
    }
}
BENCHMARK (BM_KnobDecisions);
} // namespace
