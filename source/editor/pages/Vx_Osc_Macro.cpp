#include "editor/pages/Vx_Osc_Macro.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_Osc_Macro::Vx_Osc_Macro (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("osc_macro_png"))
{
}

Vx_Osc_Macro::~Vx_Osc_Macro() = default;

void Vx_Osc_Macro::setModActive (int, bool) {}
void Vx_Osc_Macro::setModValue (int, float) {}

void Vx_Osc_Macro::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Osc_Macro::resized() {}
