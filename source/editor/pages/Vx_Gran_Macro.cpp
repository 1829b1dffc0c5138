#include "editor/pages/Vx_Gran_Macro.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_Gran_Macro::Vx_Gran_Macro (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("gran_macro_png"))
{
}

Vx_Gran_Macro::~Vx_Gran_Macro() = default;

void Vx_Gran_Macro::setModActive (int, bool) {}
void Vx_Gran_Macro::setModValue (int, float) {}

void Vx_Gran_Macro::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Gran_Macro::resized() {}
