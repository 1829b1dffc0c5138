#include "editor/pages/Vx_Osc_Audio.h"

#include "editor/Layout.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

Vx_Osc_Audio::Vx_Osc_Audio (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), pagePicture (orvana::editor::pictures::get ("osc_quad_png")),
      audioPanelPicture (orvana::editor::pictures::get ("osc_audio_png"))
{
}

Vx_Osc_Audio::~Vx_Osc_Audio() = default;

void Vx_Osc_Audio::paint (juce::Graphics& g)
{
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
    namespace layout = orvana::editor::layout::oscAudio;
    const auto& to = layout::panel;
    const auto& from = layout::panelSource;
    if (audioPanelPicture.isValid())
        g.drawImage (audioPanelPicture, to.x, to.y, to.width, to.height, from.x, from.y, from.width, from.height);
}

void Vx_Osc_Audio::resized() {}
