#include "editor/pages/Vx_Plates_Macro.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_Plates_Macro::Vx_Plates_Macro (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("plates_macro_png"))
{
}

Vx_Plates_Macro::~Vx_Plates_Macro() = default;

void Vx_Plates_Macro::setModActive (int, bool) {}
void Vx_Plates_Macro::setModValue (int, float) {}

void Vx_Plates_Macro::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Plates_Macro::resized() {}
