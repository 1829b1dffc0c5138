#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvana::editor
{
/** A page's background: the window's fill, then the page picture (stored at
    twice its drawn size) from its whole source into the area, through the
    window's drawn-size copies. An invalid picture draws nothing over the fill. */
void paintPagePicture (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area);
} // namespace orvana::editor
