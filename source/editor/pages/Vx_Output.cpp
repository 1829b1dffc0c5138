#include "editor/pages/Vx_Output.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_Output::Vx_Output (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("output_png"))
{
}

Vx_Output::~Vx_Output() = default;

void Vx_Output::setPan (float pan, int bus)
{
    if (bus >= 1 && bus <= 4)
        panValues[(size_t) (bus - 1)] = pan;
    repaint();
}

void Vx_Output::setDepth (float depth, int bus)
{
    if (bus >= 1 && bus <= 4)
        depthValues[(size_t) (bus - 1)] = depth;
    repaint();
}

void Vx_Output::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Output::resized() {}
