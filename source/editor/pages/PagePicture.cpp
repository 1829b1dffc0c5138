#include "editor/pages/PagePicture.h"

#include "editor/looks/Colours.h"

namespace orvana::editor
{
void paintPagePicture (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area)
{
    g.fillAll (Vx_BackgroundColour);
    if (picture.isValid())
        g.drawImage (picture, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                     0, 0, picture.getWidth(), picture.getHeight());
}
} // namespace orvana::editor
