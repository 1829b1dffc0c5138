/*
 * Builds the AM macro page by binding its sliders, knobs and two switches to the state, then keeps
 * the rate/tempo swap and the square-wave drawing in step with the switch buttons. The bus-phase
 * bars are cached in busPhases, which only updateBusPhases refreshes, and paint draws them over
 * the page picture. Modulation rings arrive by Ring index and are routed either to a knob's own
 * ring or to a slider look.
 */
#include "editor/pages/Vx_AM_Macro.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/AmBusPhases.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

using namespace orvana::editor;
namespace amMacro = orvana::editor::layout::amMacro;

namespace
{
constexpr float captionHeight = 12.0f;   // "SHAPE" and "PHASE OFFSET"
constexpr int alternativeDial = 2;
} // namespace

Vx_AM_Macro::Vx_AM_Macro (juce::AudioProcessorValueTreeState& state) : valueTreeState (state)
{
    // The attachments come first so the knobs set up below take their range and value from the
    // parameters. Any missing id leaves its attachment empty.
    phaseAttachment = pages::attach (state, ParameterIds::phaseoffset, phaseSlider);
    depthAttachment = pages::attach (state, ParameterIds::amdepth, depthKnob.slider);
    rateAttachment = pages::attach (state, ParameterIds::amfreq, rateKnob.slider);
    noteAttachment = pages::attach (state, ParameterIds::amnote, noteKnob.slider);
    gainAttachment = pages::attach (state, ParameterIds::amgain, gainKnob.slider);
    shapeAttachment = pages::attach (state, ParameterIds::amshape, shapeSlider);
    // The button attachments set the buttons' toggle states from the parameters.
    syncAttachment = pages::attach (state, ParameterIds::hostsyncAM, syncButton);
    squareAttachment = pages::attach (state, ParameterIds::squareAM, squareButton);

    pagePicture = pictures::get ("am_macro_png");

    phaseSlider.setLookAndFeel (&phaseLook);
    addAndMakeVisible (phaseSlider);
    shapeSlider.setLookAndFeel (&shapeLook);
    addAndMakeVisible (shapeSlider);

    pages::addKnob (*this, depthKnob, "%", 0, "DEPTH");
    // The depth knob alone is switched to the alternative dial style.
    depthKnob.look.dialStyle = alternativeDial;
    pages::addKnob (*this, rateKnob, "Hz", 0, "RATE");
    addAndMakeVisible (noteKnob);
    // The tempo knob's setup takes three arguments rather than addKnob's four, so the knob is
    // added and set up directly here.
    noteKnob.setup ({}, "BPM", pages::knobCaptionHeight);
    pages::addKnob (*this, gainKnob, {}, 1, "GAIN");

    // A change of "hostsyncAM" or "squareAM" from anywhere (automation, a
    // preset, a restore) reaches the buttons with a synchronous click, so these
    // handlers keep the knobs and the drawn wave in step with the parameters.
    pages::setupToggleButton (*this, syncButton, "SYNC", buttonLook, false);
    syncButton.onClick = [this] { updateSyncVisibility(); };

    pages::setupToggleButton (*this, squareButton, {}, squareLook, false);
    squareButton.onClick = [this]
    {
        shapeLook.squareMode = squareButton.getToggleState();
        repaint();
    };

    // The attachments set the toggle states without clicks, so the knob visibility and the square
    // drawing are brought into step once by hand here.
    updateSyncVisibility();
    shapeLook.squareMode = squareButton.getToggleState();
    repaint();
}

Vx_AM_Macro::~Vx_AM_Macro() = default;

void Vx_AM_Macro::updateBusPhases()
{
    // Reads phaseoffset and the three amoffset parameters afresh from the state on each call.
    busPhases = amPhases::busPhases (valueTreeState);
    repaint();
}

void Vx_AM_Macro::updateSyncVisibility()
{
    const bool sync = syncButton.getToggleState();
    noteKnob.setVisible (sync);
    rateKnob.setVisible (! sync);
    repaint();
}

void Vx_AM_Macro::setModActive (int index, bool active)
{
    // The phase-offset and shape rings are drawn by the slider looks, so they go through the page
    // helpers with this page's own cleared flags. The depth and rate knobs handle their rings
    // themselves.
    switch (index)
    {
        case depthRing: depthKnob.setModActive (active); break;
        case phaseOffsetRing: pages::switchSliderRing (phaseLook, phaseRingCleared, phaseSlider, active); break;
        case shapeRing: pages::switchSliderRing (shapeLook, shapeRingCleared, shapeSlider, active); break;
        case rateRing: rateKnob.setModActive (active); break;
        default: break;
    }
}

void Vx_AM_Macro::setModValue (int index, float value)
{
    switch (index)
    {
        case depthRing: depthKnob.setModValue (value); break;
        case phaseOffsetRing: pages::setSliderRingValue (phaseLook, phaseSlider, value); break;
        case shapeRing: pages::setSliderRingValue (shapeLook, shapeSlider, value); break;
        case rateRing: rateKnob.setModValue (value); break;
        default: break;
    }
}

void Vx_AM_Macro::paint (juce::Graphics& g)
{
    paintPagePicture (g, pagePicture, getLocalBounds());
    orvana::editor::paint (g, pages::caption ("SHAPE", amMacro::shapeCaption, captionHeight));
    orvana::editor::paint (g, pages::caption ("PHASE OFFSET", amMacro::phaseCaption, captionHeight));
    // The indicators are painted last, so the bars and the zero mark sit on top of the picture and
    // the captions.
    amPhases::paint (g, busPhases, amMacro::phaseZeroMark, amMacro::phaseRows);
}

void Vx_AM_Macro::resized()
{
    phaseSlider.setBounds (toRectangle (amMacro::phaseSlider));
    shapeSlider.setBounds (toRectangle (amMacro::shapeSlider));
    depthKnob.setBounds (toRectangle (amMacro::depthKnob));
    gainKnob.setBounds (toRectangle (amMacro::gainKnob));
    rateKnob.setBounds (toRectangle (amMacro::rateKnob));
    noteKnob.setBounds (toRectangle (amMacro::noteKnob));
    syncButton.setBounds (toRectangle (amMacro::syncButton));
    squareButton.setBounds (toRectangle (amMacro::squareButton));
}
