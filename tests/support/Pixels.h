#pragma once

// What the render tests check pixels with: colours within a tolerance, and
// the pixels of an image area that pass a test.

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include "editor/Layout.h"
#include "editor/looks/Painting.h"

#include <cstdlib>

namespace orvana::test
{
/** Within `tolerance` steps of another colour in each channel. */
inline bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
           && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
           && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}

/** Within a step of the expected colour in each channel (blending rounds),
    with both colours in the message when not. */
inline ::testing::AssertionResult isColour (juce::Colour colour, juce::Colour expected)
{
    if (near (colour, expected, 1))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << colour.toDisplayString (true) << " is not " << expected.toDisplayString (true);
}

/** How many pixels of an area pass a test. */
template <typename Test>
int countPixels (const juce::Image& image, juce::Rectangle<int> area, Test&& test)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

template <typename Test>
int countPixels (const juce::Image& image, const editor::Rect& area, Test&& test)
{
    return countPixels (image, editor::toRectangle (area), std::forward<Test> (test));
}

/** How many pixels of an area are brighter than a level. */
inline int brightPixels (const juce::Image& image, juce::Rectangle<int> area, float level = 0.7f)
{
    return countPixels (image, area, [level] (juce::Colour c) { return c.getBrightness() > level; });
}
} // namespace orvana::test
