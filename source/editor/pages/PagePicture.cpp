#include "editor/pages/PagePicture.h"

#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"

namespace orvana::editor
{
void paintPagePicture (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area)
{
    g.fillAll (Vx_BackgroundColour);
    // The display timer repaints the page under every moving ring: at a
    // physical scale of 1 that copies the page's pixels instead of resampling.
    windowPictures().paint (g, picture, { area, picture.getBounds() });
}
} // namespace orvana::editor
