#pragma once

// What the tests of a window under a held mouse button share: the plug-in
// hosted through the built bundle with its window open and its parameters
// watched, the window pressed, dragged and hovered through the X server, and
// the table of every kind of control that a held button drags.

#include "WindowProbe.h"

#include <atomic>
#include <optional>
#include <ostream>
#include <vector>

namespace orvana::test
{
using Point = juce::Point<float>;

inline Point centreOf (Rect r) { return { (float) r.x + (float) r.width * 0.5f, (float) r.y + (float) r.height * 0.5f }; }
inline Point inParent (Point p, Rect parent) { return { p.x + (float) parent.x, p.y + (float) parent.y }; }
// Knobs take a press anywhere on their dial; this point lies above the caption.
inline Point onKnob (Rect knob, Rect parent)
{
    return inParent ({ (float) knob.x + (float) knob.width * 0.5f, (float) knob.y + (float) knob.height * 0.4f }, parent);
}

/** What the plug-in tells the host about its parameters: gestures begun and
    ended, and value changes. */
class ParameterWatch final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterWatch (juce::AudioPluginInstance& p) : plugin (p)
    {
        for (auto* parameter : plugin.getParameters())
            parameter->addListener (this);
    }
    ~ParameterWatch() override
    {
        for (auto* parameter : plugin.getParameters())
            parameter->removeListener (this);
    }
    ParameterWatch (const ParameterWatch&) = delete;
    ParameterWatch& operator= (const ParameterWatch&) = delete;

    int openGestures() const { return begun.load() - ended.load(); }
    int gesturesBegun() const { return begun.load(); }
    int valueChanges() const { return changes.load(); }
    /** The index of the parameter whose gesture began last, or -1. */
    int lastGestureParameter() const { return lastBegun.load(); }
    void reset()
    {
        begun = 0;
        ended = 0;
        changes = 0;
        lastBegun = -1;
    }

private:
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int index, bool starting) override
    {
        if (starting)
            lastBegun = index;
        ++(starting ? begun : ended);
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<int> begun { 0 }, ended { 0 }, changes { 0 }, lastBegun { -1 };
};

/** The window, and what the tests do to it with the button held. */
struct HeldWindow : Window
{
    using Window::Window;

    // A click or a drag, read by the window, then a while more for it to
    // answer (the tests of a hidden window count on the ticks meanwhile).
    bool click (const Rect& r, int settleMs = 250) const
    {
        const bool taken = Window::click (r);
        pumpMessages (settleMs);
        return taken;
    }
    bool clickAt (float x, float y, int settleMs = 250) const
    {
        const bool taken = Window::clickAt (x, y);
        pumpMessages (settleMs);
        return taken;
    }
    bool drag (Point from, Point to, int settleMs = 200) const
    {
        const bool taken = Window::drag (from, to);
        pumpMessages (settleMs);
        return taken;
    }

    /** Presses at a design point and keeps the button down; true once the
        window has read the press. */
    bool press (Point p) const
    {
        raise();
        const auto s = onScreen (p.x, p.y);
        const bool taken = whenTaken (s, [&] { return xscreen::press (s.x, s.y); });
        pumpMessages (60);
        return taken;
    }

    /** Moves the held pointer by a design offset in a few steps, letting the
        window answer each. */
    bool dragHeld (Point from, Point by) const
    {
        constexpr int steps = 6;
        bool sent = true;
        for (int i = 1; i <= steps; ++i)
        {
            const auto s = onScreen (from.x + by.x * (float) i / steps, from.y + by.y * (float) i / steps);
            sent = xscreen::moveHeld (s.x, s.y) && sent;
            pumpMessages (25);
        }
        pumpMessages (60);
        return sent;
    }

    /** The host hides its window (unmaps its top-level window, and the
        plug-in's window inside it with it), or shows it again. */
    void hide() const { xscreen::hide ((unsigned long) (juce::pointer_sized_uint) editor->getWindowHandle()); }
    void show() const { xscreen::show ((unsigned long) (juce::pointer_sized_uint) editor->getWindowHandle()); }

    void hover (Point p, int settleMs) const
    {
        const auto s = onScreen (p.x, p.y);
        xscreen::hover (s.x, s.y);
        pumpMessages (settleMs);
    }

    /** The screen's pixels over a design rectangle of the window (pop-ups included). */
    std::vector<std::uint32_t> pixels (Rect r) const
    {
        const auto a = onScreen ((float) r.x, (float) r.y);
        const auto b = onScreen ((float) r.right(), (float) r.bottom());
        return xscreen::grab (a.x, a.y, b.x - a.x, b.y - a.y);
    }
};

/** The plug-in in the host, prepared, with its user presets in a temporary home. */
struct Hosted
{
    TemporaryHome home;
    std::unique_ptr<juce::AudioPluginInstance> plugin = loadBundle (48000.0, 256);

    Hosted()
    {
        if (plugin != nullptr)
            plugin->prepareToPlay (48000.0, 256);
    }
    ~Hosted()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }
};

/** A control pressed and dragged: what brings it up, where it is held and how
    far the held pointer moves. */
struct HeldControl
{
    const char* name;
    std::vector<Rect> clicksFirst;
    Point at;
    Point dragBy;
    /** Whether the drag runs inside a parameter gesture (else it moves values without one). */
    bool inGesture = true;
};

// Names the case in test listings (the default prints its bytes).
inline void PrintTo (const HeldControl& control, std::ostream* out)
{
    *out << control.name;
}

inline std::vector<HeldControl> heldControls()
{
    namespace layout = orvana::editor::layout;
    namespace view = orvana::editor::layout::view;
    namespace quad = layout::oscQuad;
    namespace am = layout::amMacro;
    namespace matrix = layout::modMatrix;
    const auto amPart = [] (Rect r) { return Window::inView (r, view::amPages); };
    const Point up { 0.0f, -30.0f };
    return {
        // The medium knob.
        { "plate decay", {}, onKnob (layout::platesMacro::decayKnob, view::platesPages), up },
        // The small knob: a filter strip's, the output page's, and the quad page's in FLEX.
        { "filter mix", {}, onKnob (layout::filterStrip::mixKnob, view::filterViews[0]), up },
        { "trim", {}, onKnob (layout::output::trimKnob, view::outputPage), up },
        { "flex spread", { view::oscQuadTab, view::modeButtons[4] }, onKnob (quad::spreadKnob, view::oscPages), up },
        // The tempo-note knob, shown with SYNC on.
        { "am rate synced", { amPart (am::syncButton) }, onKnob (am::noteKnob, view::amPages), up },
        // Plain sliders in their looks: a cents slider in FREE, a mixer cell,
        // a depth cell and an LFO shape knob of the matrix.
        { "cents slider", { view::oscQuadTab, view::modeButtons[3] },
          inParent (centreOf (quad::centsSliders[0]), view::oscPages), up },
        { "mixer cell", {}, inParent (centreOf (layout::mixer::routingKnob (0, 1)), view::mixerPage), up },
        { "matrix depth", { view::modMatrixButton }, inParent (centreOf (matrix::depthCell (0, 0)), view::modMatrixWindow), up },
        { "matrix lfo shape", { view::modMatrixButton }, inParent (centreOf (matrix::shapeKnob (0)), view::modMatrixWindow), up },
        // The page's own drags: the mixer's BLEED and a sound-stage handle.
        { "mixer bleed", {}, inParent (centreOf (layout::mixer::bleedArea), view::mixerPage), up, false },
        // Bus 1's handle where its defaults put it (pan -0.9, depth 0.8), by its centre.
        { "stage handle", {},
          inParent (inParent ({ 0.05f * (float) layout::stage::travel.width + (float) layout::stage::grabberSize.width * 0.5f,
                                0.8f * (float) layout::stage::travel.height + (float) layout::stage::grabberSize.height * 0.5f },
                              layout::output::stage),
                    view::outputPage),
          { 40.0f, -10.0f } },
    };
}

/** An instance hosted through the bundle with its window open and its
    parameters watched. */
struct HeldSession
{
    Hosted hosted;
    std::optional<ParameterWatch> watch;
    std::optional<HeldWindow> window;

    /** Opens the window; false when the bundle or its editor could not be had. */
    bool open()
    {
        if (hosted.plugin == nullptr)
            return false;
        watch.emplace (*hosted.plugin);
        window.emplace (*hosted.plugin);
        return window->editor != nullptr && window->waitUntilShown();
    }
};
} // namespace orvana::test
