/*
 * Builds the plates quad page: four decay knobs, four drive knobs and four on/off switches, one of
 * each per bus, bound to that bus's parameters through attachments. The constructor binds the
 * controls first, then loads the page picture and adds the controls. resized places each control
 * from the platesQuad layout table. The modulation calls forward to one knob chosen by index.
 */
#include "editor/pages/Vx_Plates_Quad.h"

#include "editor/Layout.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

namespace platesQuad = orvana::editor::layout::platesQuad;
using orvana::editor::toRectangle;

namespace
{
// Passed to every knob on the page as its decimals.
constexpr int decimals = 1;
} // namespace

Vx_Plates_Quad::Vx_Plates_Quad (juce::AudioProcessorValueTreeState& state)
{
    using orvana::editor::pages::attach;
    for (size_t n = 0; n < 4; ++n)
    {
        // Decay attachments fill slots 0..3 and drive attachments slots 4..7: bus 2 (n = 1) uses
        // slot 1 for decay and slot 5 for drive.
        sliderAttachments[n] = attach (state, ParameterIds::platedecay[n], decayKnobs[n].slider);
        sliderAttachments[4 + n] = attach (state, ParameterIds::ampdrive[n], driveKnobs[n].slider);
    }
    for (size_t n = 0; n < 4; ++n)
        buttonAttachments[n] = attach (state, ParameterIds::plateon[n], onOffButtons[n]);

    pagePicture = orvana::editor::pictures::get ("plates_quad_png");

    for (auto& knob : decayKnobs)
        orvana::editor::pages::addKnob (*this, knob, {}, decimals, "DECAY");
    for (auto& knob : driveKnobs)
        orvana::editor::pages::addKnob (*this, knob, {}, decimals, "DRIVE");
    for (auto& button : onOffButtons)
        orvana::editor::pages::setupToggleButton (*this, button, {}, onOffLook, false);
}

// The members go in reverse order: attachments, switches, their look, knobs, picture.
Vx_Plates_Quad::~Vx_Plates_Quad() = default;

void Vx_Plates_Quad::setModActive (int index, bool active)
{
    // The drive row is passed before the decay row, so that a bad index picks no knob and changes
    // nothing.
    if (auto* knob = orvana::editor::pages::knobOfTwoRows (driveKnobs, decayKnobs, index))
        knob->setModActive (active);
}

void Vx_Plates_Quad::setModValue (int index, float value)
{
    if (auto* knob = orvana::editor::pages::knobOfTwoRows (driveKnobs, decayKnobs, index))
        knob->setModValue (value);
}

void Vx_Plates_Quad::paint (juce::Graphics& g)
{
    // The picture loaded in the constructor is drawn over the whole page; the controls draw on top
    // of it.
    orvana::editor::paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Plates_Quad::resized()
{
    for (size_t n = 0; n < 4; ++n)
        decayKnobs[n].setBounds (toRectangle (platesQuad::decayKnobs[n]));
    for (size_t n = 0; n < 4; ++n)
        driveKnobs[n].setBounds (toRectangle (platesQuad::driveKnobs[n]));
    for (size_t n = 0; n < 4; ++n)
        onOffButtons[n].setBounds (toRectangle (platesQuad::onOffButtons[n]));
}
