#include "editor/pages/Vx_AM_Macro.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_AM_Macro::Vx_AM_Macro (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("am_macro_png"))
{
}

Vx_AM_Macro::~Vx_AM_Macro() = default;

void Vx_AM_Macro::updateBusPhases() { repaint(); }
void Vx_AM_Macro::setModActive (int, bool) {}
void Vx_AM_Macro::setModValue (int, float) {}

void Vx_AM_Macro::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_AM_Macro::resized() {}
