#pragma once

// The plug-in's window through the host, as a user meets it: clicks and typing
// at the layout table's design points (scaled with the window), and what the
// screen then shows, read back by pixel counts over design rectangles.

#include "HostSupport.h"
#include "editor/Layout.h"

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

/** The open window, driven through the X server. */
struct Window : OpenEditor
{
    using OpenEditor::OpenEditor;

    /** A design rectangle of a child of the view (the preset bar's buttons, a
        dialog's field) in the view's space. */
    static Rect inView (Rect r, Rect parent) { return { r.x + parent.x, r.y + parent.y, r.width, r.height }; }

    bool click (const Rect& r, int settleMs = 250) const
    {
        return clickAt ((float) r.x + (float) r.width * 0.5f, (float) r.y + (float) r.height * 0.5f, settleMs);
    }

    /** Replaces the text of a text field: a click into it, then the keys. */
    bool typeInto (const Rect& field, const std::string& text) const
    {
        if (! click (field, 100))
            return false;
        xscreen::pressKey ("End");
        for (int i = 0; i < 40; ++i) // longer than any text the tests leave there
            xscreen::pressKey ("BackSpace");
        const bool typed = xscreen::type (text);
        pumpMessages (100);
        return typed;
    }

    Shot shot() const { return { screenshot(), scale() }; }

    /** A screenshot, also kept as an artefact under the given name. */
    Shot keep (const juce::String& name) const
    {
        auto s = shot();
        saveArtefact (s.image, name);
        return s;
    }
};

/** The sound stage as the screen shows it. */
inline juce::Image stageOnScreen (const Window& w)
{
    namespace layout = orvana::editor::layout;
    const auto stage = Window::inView (layout::output::stage, layout::view::outputPage);
    const auto shot = w.shot();
    return shot.image.getClippedImage (
        (juce::Rectangle<float> ((float) stage.x, (float) stage.y, (float) stage.width, (float) stage.height) * shot.scale)
            .toNearestIntEdges());
}

/** How many pixels of the sound stage change when a handle (19 x 35 design
    pixels, an outline and a glyph on the dark stage) moves from its place to
    the middle, at least: both places change, about 380 pixels at the window's
    design size. */
constexpr int stageHandleMoved = 200;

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
    folders and painted: on a loaded machine later than a click's settling
    time. Waits (up to 5 s) until it shows or not. */
inline void waitForBrowser (const Window& w, bool shown)
{
    pumpUntil ([&] { return browserShown (w.shot()) == shown; }, 5000);
}
} // namespace orvana::test
