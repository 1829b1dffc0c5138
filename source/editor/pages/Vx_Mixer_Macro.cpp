#include "editor/pages/Vx_Mixer_Macro.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_Mixer_Macro::Vx_Mixer_Macro (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("mixer_macro_png"))
{
}

Vx_Mixer_Macro::~Vx_Mixer_Macro() = default;

void Vx_Mixer_Macro::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Mixer_Macro::resized() {}
