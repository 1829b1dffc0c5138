/*
 * Builds the granular quad page: for each of the four buses a grain-size, a pitch and a semitone
 * knob bound to that bus's parameters, and the SEMITONE button bound to "gransemitone". The
 * button's click handler swaps the four pitch knobs for the four semitone knobs, and the
 * constructor runs the swap once so the page opens matching the stored toggle. Modulation indexes
 * are resolved by pages::knobOfTwoRows over the grain-size and pitch rows only, so the semitone
 * knobs never get a ring.
 */
#include "editor/pages/Vx_Gran_Quad.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

using namespace orvana::editor;
namespace granQuad = orvana::editor::layout::granQuad;

Vx_Gran_Quad::Vx_Gran_Quad (juce::AudioProcessorValueTreeState& state)
{
    // All twelve knobs are attached before they are set up, as on the macro page, so each takes
    // its range and value from its parameter.
    for (size_t b = 0; b < 4; ++b)
        grainSizeAttachments[b] = pages::attach (state, ParameterIds::gransize[b], grainSizeKnobs[b].slider);
    for (size_t b = 0; b < 4; ++b)
        pitchAttachments[b] = pages::attach (state, ParameterIds::pitchshiftbus[b], pitchKnobs[b].slider);
    for (size_t b = 0; b < 4; ++b)
        semitoneAttachments[b] = pages::attach (state, ParameterIds::pitchsemibus[b], semitoneKnobs[b].slider);
    semitoneButtonAttachment = pages::attach (state, ParameterIds::gransemitone, semitoneButton);

    pagePicture = pictures::get ("gran_quad_png");

    for (auto& knob : grainSizeKnobs)
        pages::addKnob (*this, knob, {}, 1, "GRAIN SIZE");
    for (auto& knob : pitchKnobs)
        pages::addKnob (*this, knob, {}, 2, "PITCH");
    for (auto& knob : semitoneKnobs)
        pages::addKnob (*this, knob, {}, 0, "SEMITONE");

    // Follows "gransemitone" from anywhere, the macro page's button included.
    pages::setupToggleButton (*this, semitoneButton, "SEMITONE", buttonLook);
    semitoneButton.onClick = [this] { semitoneButtonClicked(); };

    updateSemitoneVisibility();
}

Vx_Gran_Quad::~Vx_Gran_Quad() = default;

void Vx_Gran_Quad::updateSemitoneVisibility()
{
    // Unlike the macro page there is no repaint, since the page's own painting does not depend on
    // the toggle.
    const bool semitones = semitoneButton.getToggleState();
    for (size_t b = 0; b < 4; ++b)
    {
        semitoneKnobs[b].setVisible (semitones);
        pitchKnobs[b].setVisible (! semitones);
    }
}

void Vx_Gran_Quad::setModActive (int index, bool active)
{
    // A null knob, for an index outside both rows, leaves the call doing nothing.
    if (auto* knob = pages::knobOfTwoRows (grainSizeKnobs, pitchKnobs, index))
        knob->setModActive (active);
}

void Vx_Gran_Quad::setModValue (int index, float value)
{
    if (auto* knob = pages::knobOfTwoRows (grainSizeKnobs, pitchKnobs, index))
        knob->setModValue (value);
}

void Vx_Gran_Quad::paint (juce::Graphics& g)
{
    paintPagePicture (g, pagePicture, getLocalBounds());
}

void Vx_Gran_Quad::resized()
{
    // Bus b's three knobs take layout slot b.
    for (size_t b = 0; b < 4; ++b)
    {
        grainSizeKnobs[b].setBounds (toRectangle (granQuad::grainSizeKnobs[b]));
        pitchKnobs[b].setBounds (toRectangle (granQuad::pitchKnobs[b]));
        semitoneKnobs[b].setBounds (toRectangle (granQuad::semitoneKnobs[b]));
    }
    semitoneButton.setBounds (toRectangle (granQuad::semitoneButton));
}
