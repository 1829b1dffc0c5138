/*
 * Converts between the window's pixel size and the canvas's single uniform scale. A stored scale
 * becomes the opening size within the limits, a width becomes a scale, and a scale becomes the
 * whole pixels the canvas covers.
 */
#include "editor/window/WindowScale.h"

#include "editor/Layout.h"

#include <algorithm>
#include <cmath>

namespace orvana::editor::window
{
double storedScale (const juce::var& stored) noexcept
{
    if (stored.isInt() || stored.isInt64() || stored.isDouble() || stored.isBool())
        return static_cast<double> (stored);
    if (stored.isString())
        return stored.toString().trim().getDoubleValue();
    return 0.0;
}

WindowSize initialSize (const juce::var& stored) noexcept
{
    constexpr double smallest = (double) minimumWidth / layout::canvasWidth;
    constexpr double largest = (double) maximumWidth / layout::canvasWidth;

    double scale = storedScale (stored);
    // A NaN set to 0 clamps to the smallest scale, as a missing value does.
    if (std::isnan (scale))
        scale = 0.0;
    // For example, a stored 2 clamps to 1.5, giving 1785 x 1050.
    scale = std::clamp (scale, smallest, largest);

    const auto s = (float) scale;
    const int width = (int) (s * (float) layout::canvasWidth);
    const int height = (int) (s * (float) layout::canvasHeight);
    return { std::clamp (width, minimumWidth, maximumWidth), std::clamp (height, minimumHeight, maximumHeight) };
}

float scaleForWidth (int width) noexcept
{
    return (float) width / (float) layout::canvasWidth;
}

WindowSize canvasCover (float scale) noexcept
{
    if (! (scale > 0.0f) || ! std::isfinite (scale))
        return {};
    // The cap keeps the int conversion in range for very large finite scales.
    auto whole = [scale] (int length) { return (int) std::min (std::floor ((float) length * scale), 1.0e6f); };
    return { whole (layout::canvasWidth), whole (layout::canvasHeight) };
}
} // namespace orvana::editor::window
