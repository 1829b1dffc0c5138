#pragma once

// What the window's benchmarks share: the framework's GUI kept for the run,
// the editor opened at a scale, the readouts written as the audio thread would,
// the matrix targets the busy benchmarks use, and one display tick followed by
// the painting it asked for, as the window's own repaint does it (the software
// renderer, clipped to the regions the tick repainted). Needs a display (run
// under xvfb-run).

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/window/OrvanaAudioProcessorEditor.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

#include <memory>

namespace orvana::bench
{
inline void initialiseGui()
{
    // Kept for the whole run; the process ends with it.
    static auto* gui = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (gui);
}

/** Ten matrix targets, each lighting a control on a page shown by default: the
    oscillator macro page in the upper row, the macro pages and filter strips of
    the lower row (under the matrix overlay while it is open). */
inline constexpr int rowTargets[10] { 1, 2, 3, 5, 11, 13, 16, 17, 19, 21 };

/** The engine's readouts, written by a benchmark in place of the audio thread
    that publishes them. */
inline orvana::EngineReadouts& writableReadouts (OrvanaAudioProcessor& p)
{
    return const_cast<orvana::EngineReadouts&> (p.getReadouts());
}

/** The processor's editor opened at a scale; visible, as in a host's window,
    repaints reach it. */
inline std::unique_ptr<OrvanaAudioProcessorEditor> openEditor (OrvanaAudioProcessor& p, double scale, bool visible)
{
    p.getValueTreeState().state.setProperty (StateIds::editorscale, scale, nullptr);
    std::unique_ptr<OrvanaAudioProcessorEditor> editor (static_cast<OrvanaAudioProcessorEditor*> (p.createEditor()));
    if (visible)
        editor->setVisible (true);
    return editor;
}

/** Collects the regions a component is asked to repaint (the component owns
    it while installed). */
struct RepaintedRegions final : juce::CachedComponentImage
{
    explicit RepaintedRegions (juce::Component& c) : component (c) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { regions.add (component.getLocalBounds()); return true; }
    bool invalidate (const juce::Rectangle<int>& r) override { regions.add (r); return true; }
    void releaseResources() override {}
    juce::Component& component;
    juce::RectangleList<int> regions;
};

/** One tick of the display timer, then the painting it asked for into the
    window's image, in window pixels. Returns the pixels painted. */
inline double tickAndPaint (OrvanaAudioProcessorEditor& editor, juce::Image& window)
{
    auto* repainted = new RepaintedRegions (editor);
    editor.setCachedComponentImage (repainted);
    repainted->regions.clear(); // installing it asked for a whole repaint
    editor.getView().timerCallback();
    const auto regions = repainted->regions;
    editor.setCachedComponentImage (nullptr);
    if (regions.isEmpty())
        return 0.0;

    juce::Graphics g (window);
    g.reduceClipRegion (regions);
    editor.paintEntireComponent (g, true);
    double pixels = 0.0;
    for (const auto& r : regions)
        pixels += (double) r.getWidth() * (double) r.getHeight();
    return pixels;
}
} // namespace orvana::bench
