#include "editor/pages/Vx_Plates_Quad.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_Plates_Quad::Vx_Plates_Quad (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("plates_quad_png"))
{
}

Vx_Plates_Quad::~Vx_Plates_Quad() = default;

void Vx_Plates_Quad::setModActive (int, bool) {}
void Vx_Plates_Quad::setModValue (int, float) {}

void Vx_Plates_Quad::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Plates_Quad::resized() {}
