#include "editor/pages/Vx_AM_Quad.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_AM_Quad::Vx_AM_Quad (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("am_quad_png"))
{
}

Vx_AM_Quad::~Vx_AM_Quad() = default;

void Vx_AM_Quad::updateBusPhases() { repaint(); }

void Vx_AM_Quad::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_AM_Quad::resized() {}
