#include "editor/pages/Vx_Gran_Quad.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_Gran_Quad::Vx_Gran_Quad (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("gran_quad_png"))
{
}

Vx_Gran_Quad::~Vx_Gran_Quad() = default;

void Vx_Gran_Quad::setModActive (int, bool) {}
void Vx_Gran_Quad::setModValue (int, float) {}

void Vx_Gran_Quad::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Gran_Quad::resized() {}
