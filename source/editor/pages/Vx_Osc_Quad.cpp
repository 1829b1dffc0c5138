#include "editor/pages/Vx_Osc_Quad.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_Osc_Quad::Vx_Osc_Quad (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("osc_quad_png"))
{
    loadFromState();
}

Vx_Osc_Quad::~Vx_Osc_Quad() = default;

void Vx_Osc_Quad::loadFromState() {}

void Vx_Osc_Quad::setVcoType (int type)
{
    vcoType = type;
    repaint();
}

void Vx_Osc_Quad::setModActive (int, bool) {}
void Vx_Osc_Quad::setModValue (int, float) {}

void Vx_Osc_Quad::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Osc_Quad::resized() {}
