#pragma once

// The plug-in's window through the host, as a user meets it: clicks and typing
// at the layout table's design points (scaled with the window), and what the
// screen then shows, read back by pixel counts over design rectangles.

#include "HostSupport.h"
#include "editor/Layout.h"

#include <gtest/gtest-spi.h>

namespace orvana::test
{
using orvana::editor::Rect;

/** A screenshot of the window with its scale, read in design coordinates. */
struct Shot
{
    juce::Image image;
    float scale = 1.0f;

    /** The pixel at a design point. */
    juce::Colour at (float x, float y) const
    {
        return image.getPixelAt (juce::roundToInt (x * scale), juce::roundToInt (y * scale));
    }

    /** The share of a design rectangle's pixels (inset by a pixel against
        edge blending) that pass a test. */
    template <typename Test>
    float share (const Rect& r, Test&& test) const
    {
        const auto area = (juce::Rectangle<float> ((float) r.x, (float) r.y, (float) r.width, (float) r.height) * scale)
                              .toNearestIntEdges()
                              .reduced (1);
        int n = 0, total = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                ++total;
                n += test (image.getPixelAt (x, y)) ? 1 : 0;
            }
        return total > 0 ? (float) n / (float) total : 0.0f;
    }

    /** The number of a design rectangle's pixels that pass a test, in design
        pixels (so the same at every scale). */
    template <typename Test>
    float count (const Rect& r, Test&& test) const
    {
        return share (r, test) * (float) (r.width - 2) * (float) (r.height - 2);
    }
};

// Colour classes the pages are drawn in.
inline bool isDark (juce::Colour c) { return c.getBrightness() < 0.25f; }
inline bool isPale (juce::Colour c) { return c.getBrightness() > 0.6f && c.getSaturation() < 0.3f; }
inline bool isOrange (juce::Colour c)
{
    const auto hue = c.getHue();
    return hue > 0.02f && hue < 0.11f && c.getSaturation() > 0.35f && c.getBrightness() > 0.45f;
}
inline bool isNear (juce::Colour c, juce::uint32 argb, int tolerance)
{
    const juce::Colour e (argb);
    return std::abs ((int) c.getRed() - (int) e.getRed()) <= tolerance
           && std::abs ((int) c.getGreen() - (int) e.getGreen()) <= tolerance
           && std::abs ((int) c.getBlue() - (int) e.getBlue()) <= tolerance;
}

/** How many pixels of two pictures of one size differ by more than the
    tolerance in a channel; all of them when the sizes differ. */
inline int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight();
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += isNear (a.getPixelAt (x, y), b.getPixelAt (x, y).getARGB(), tolerance) ? 0 : 1;
    return n;
}

/** The pale title bands of the lower row's pages (macro and quad pages
    alike); the modulation matrix covers them with its dark grid. */
inline const Rect lowerRowTitleBands[] { { 10, 342, 280, 20 }, { 365, 342, 195, 20 }, { 958, 342, 220, 20 } };

/** Whether the window has painted: the lower row's title bands show (a new
    window shows no overlay over them). */
inline bool painted (const Shot& s)
{
    for (const auto& r : lowerRowTitleBands)
        if (s.share (r, isPale) < 0.4f)
            return false;
    return true;
}

/** Whether checks (expectations of the test framework) pass on a value; what
    they report is kept from the test. */
template <typename Checks, typename Value>
bool passes (Checks& checks, const Value& value)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter kept (
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        checks (value);
    }
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult (i).failed())
            return false;
    return true;
}

/** The open window, driven through the X server. */
struct Window : OpenEditor
{
    using OpenEditor::OpenEditor;

    /** A design rectangle of a child of the view (the preset bar's buttons, a
        dialog's field) in the view's space. */
    static Rect inView (Rect r, Rect parent) { return { r.x + parent.x, r.y + parent.y, r.width, r.height }; }

    bool click (const Rect& r) const
    {
        return clickAt ((float) r.x + (float) r.width * 0.5f, (float) r.y + (float) r.height * 0.5f);
    }

    /** Waits until the window is on the screen and has painted (a new
        window takes a while on a loaded machine); whether it did. */
    bool waitUntilShown() const
    {
        return pumpUntil ([this] { return painted (shot()); });
    }

    /** Replaces the text of a text field: a click into it (which gives the
        window the keyboard focus), then the keys, which the window reads
        after the click. */
    bool typeInto (const Rect& field, const std::string& text) const
    {
        if (! click (field))
            return false;
        xscreen::pressKey ("End");
        for (int i = 0; i < 40; ++i) // longer than any text the tests leave there
            xscreen::pressKey ("BackSpace");
        return xscreen::type (text);
    }

    Shot shot() const { return { screenshot(), scale() }; }

    /** A screenshot, also kept as an artefact under the given name. */
    Shot keep (const juce::String& name) const
    {
        auto s = shot();
        saveArtefact (s.image, name);
        return s;
    }

    /** Waits until a screenshot passes the checks (expectations on a Shot):
        what a click does shows after a repaint, or after a tick. Then runs
        them on that screenshot for the record: they fail only when the window
        never came to pass them. */
    template <typename Checks>
    Shot shotWhere (Checks&& checks) const
    {
        Shot s;
        pumpUntil ([&] { s = shot(); return passes (checks, s); });
        checks (s);
        return s;
    }

    /** The same, the screenshot kept as an artefact under the given name. */
    template <typename Checks>
    Shot keepWhere (const juce::String& name, Checks&& checks) const
    {
        auto s = shotWhere (checks);
        saveArtefact (s.image, name);
        return s;
    }
};

/** A parameter of the instance by its name, or null. */
inline juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

/** The sound stage as the screen shows it. */
inline juce::Image stageOnScreen (const Window& w)
{
    const auto stage = Window::inView (orvana::editor::layout::output::stage, orvana::editor::layout::view::outputPage);
    const auto shot = w.shot();
    return shot.image.getClippedImage (
        (juce::Rectangle<float> ((float) stage.x, (float) stage.y, (float) stage.width, (float) stage.height) * shot.scale)
            .toNearestIntEdges());
}

// A sound-stage handle (19 x 35 design pixels, an outline and a glyph on the
// dark stage) moved from its place to the middle of the stage ("Pan1" at 0.5,
// where no handle stands): both places change, about 380 pixels at the
// window's design size.
inline constexpr float stageMiddle = 0.5f;
inline constexpr int handleMoved = 200;
inline constexpr int handleBack = 40;

/** Waits until the window's display timer has ticked since the call: the host
    moves "Pan1" and the timer's step (no listener) moves bus 1's handle on the
    stage; then the pan goes back, and the handle with it. Whether it did. */
inline bool waitForATick (const Window& w, juce::AudioPluginInstance& plugin)
{
    auto* pan = parameterNamed (plugin, "Pan1");
    if (pan == nullptr)
        return false;
    const auto rest = pan->getValue();
    const auto before = stageOnScreen (w);
    pan->setValue (stageMiddle);
    const bool ticked = pumpUntil ([&] { return differingPixels (stageOnScreen (w), before, 8) > handleMoved; });
    pan->setValue (rest);
    return pumpUntil ([&] { return differingPixels (stageOnScreen (w), before, 8) < handleBack; }) && ticked;
}

/** A part of the preset bar, of the save and delete overlay, and row r of the
    browser's preset list, in the view's space. */
inline Rect presetBarPart (Rect r) { return Window::inView (r, orvana::editor::layout::view::presetsControl); }
inline Rect dialogPart (Rect r) { return Window::inView (r, orvana::editor::layout::view::presetsDialog); }
inline Rect presetRow (int r)
{
    namespace layout = orvana::editor::layout;
    const auto list = Window::inView (layout::presetsTable::presetList, layout::view::presetsTable);
    return { list.x, list.y + r * layout::presetsTable::rowHeight, list.width, layout::presetsTable::rowHeight };
}

/** Whether the preset browser shows: its pale header across the top. */
inline bool browserShown (const Shot& s)
{
    const Rect browserHeader { 310, 55, 570, 22 };
    return s.share (browserHeader, [] (juce::Colour c) { return isNear (c, 0xffc2d0de, 12); }) > 0.6f;
}

/** The browser opens and closes on a click once it has read the preset
    folders and painted. Waits until it shows or not; whether it did. */
inline bool waitForBrowser (const Window& w, bool shown)
{
    return pumpUntil ([&] { return browserShown (w.shot()) == shown; });
}
} // namespace orvana::test
