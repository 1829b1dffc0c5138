#pragma once

#include <juce_core/juce_core.h>

// The window's size and the canvas's scale: the design canvas of 1190 x 700
// is shown at one uniform scale, the window's width over 1190.
namespace orvana::editor::window
{
inline constexpr int minimumWidth = 892, minimumHeight = 525;
inline constexpr int maximumWidth = 1785, maximumHeight = 1050;
/** Width over height, a single-precision 1.7 widened to double. */
inline constexpr double aspectRatio = (double) 1.7f;

struct WindowSize
{
    int width = 0, height = 0;
    bool operator== (const WindowSize&) const = default;
};

/** The stored "editorscale" as a number: missing or unreadable reads 0. */
double storedScale (const juce::var& stored) noexcept;

/** The size the window opens at for a stored scale s: (s x 1190, s x 700)
    truncated, within the size limits. A scale that is no finite number or
    lies outside the limits never reaches the integer conversion: it ends at
    the nearest limit (a NaN at the smallest size, as a missing scale does). */
WindowSize initialSize (const juce::var& stored) noexcept;

/** The canvas's scale for a window width: width / 1190 in single precision. */
float scaleForWidth (int width) noexcept;

/** The window's pixels that the canvas, shown at a scale from the window's
    top left corner, covers whole: from the corner, (scale x 1190, scale x 700)
    rounded down, as the framework scales in single precision. The canvas is
    opaque and paints every pixel it covers whole, so the window paints its
    own background only beyond them (and on the pixels the canvas's edge
    crosses). Nothing for a scale that is not a positive finite number. */
WindowSize canvasCover (float scale) noexcept;
} // namespace orvana::editor::window
