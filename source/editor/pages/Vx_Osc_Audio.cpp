/*
 * Builds the audio-input page: four level knobs bound to audiolevel[0..3] and captioned BUS 1 to
 * BUS 4, drawn over the oscillator quad picture, with the audio panel picture and the LEFT, -
 * AUDIO - and RIGHT captions painted on top.
 */
#include "editor/pages/Vx_Osc_Audio.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

namespace oscAudio = orvana::editor::layout::oscAudio;
using orvana::editor::toRectangle;

namespace
{
constexpr float columnCaptionHeight = 12.0f;
constexpr float columnCaptionGrey = 0.2f;
constexpr float columnCaptionAlpha = 0.8f;
} // namespace

Vx_Osc_Audio::Vx_Osc_Audio (juce::AudioProcessorValueTreeState& state)
{
    for (size_t n = 0; n < 4; ++n)
        attachments[n] = orvana::editor::pages::attach (state, ParameterIds::audiolevel[n], levelKnobs[n].slider);

    // The page reuses the oscillator quad page's picture as its background; the audio panel is a
    // second picture laid over it.
    pagePicture = orvana::editor::pictures::get ("osc_quad_png");
    audioPanelPicture = orvana::editor::pictures::get ("osc_audio_png");

    for (size_t n = 0; n < 4; ++n)
        orvana::editor::pages::addKnob (*this, levelKnobs[n], {}, 1, "BUS " + juce::String ((int) n + 1));
}

Vx_Osc_Audio::~Vx_Osc_Audio() = default;

void Vx_Osc_Audio::paint (juce::Graphics& g)
{
    using namespace orvana::editor;
    paintPagePicture (g, pagePicture, getLocalBounds());
    // placement maps the panelSource part of the panel picture onto the panel rectangle.
    orvana::editor::paint (g, audioPanelPicture, placement (oscAudio::panel, oscAudio::panelSource));

    const auto colour = grey (columnCaptionGrey, columnCaptionAlpha);
    const FontSpec font { {}, columnCaptionHeight };
    for (const auto& [text, area] : { std::pair { "LEFT", oscAudio::leftCaption }, std::pair { "- AUDIO -", oscAudio::audioCaption },
                                      std::pair { "RIGHT", oscAudio::rightCaption } })
        orvana::editor::paint (g, TextMark { text, font, colour, toRectangle (area), juce::Justification::left, TextFit::ellipsis });
}

void Vx_Osc_Audio::resized()
{
    for (size_t n = 0; n < 4; ++n)
        levelKnobs[n].setBounds (toRectangle (oscAudio::busKnobs[n]));
}
