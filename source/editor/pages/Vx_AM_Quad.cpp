#include "editor/pages/Vx_AM_Quad.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/AmBusPhases.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

using namespace orvana::editor;
namespace amQuad = orvana::editor::layout::amQuad;

namespace
{
// The parameters of the four sliders, in order; RESET sets these to 0.
const juce::String* const phaseParameters[Vx_AM_Quad::numPhaseSliders] {
    &ParameterIds::aminitphase, &ParameterIds::amoffset[0], &ParameterIds::amoffset[1], &ParameterIds::amoffset[2]
};

constexpr float scaleTextHeight = 11.0f;
const char* const scaleDegrees[5] { "-180", "-90", "0", "+90", "+180" };
} // namespace

Vx_AM_Quad::Vx_AM_Quad (juce::AudioProcessorValueTreeState& state) : valueTreeState (state)
{
    for (auto& slider : phaseSliders)
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    }

    for (size_t i = 0; i < phaseSliders.size(); ++i)
        phaseAttachments[i] = pages::attach (state, *phaseParameters[i], phaseSliders[i]);

    pagePicture = pictures::get ("am_quad_png");
    absoluteLook.absoluteMode = 1;

    for (size_t i = 0; i < phaseSliders.size(); ++i)
    {
        auto& slider = phaseSliders[i];
        slider.setLookAndFeel (i == 0 ? &absoluteLook : &relativeLook);
        addAndMakeVisible (slider);
        // The start phase moves no indicator.
        if (i > 0)
            slider.onValueChange = [this] { updateBusPhases(); };
    }

    resetButton.setButtonText ("RESET");
    addAndMakeVisible (resetButton);
    resetButton.setClickingTogglesState (false);
    resetButton.setWantsKeyboardFocus (false);
    resetButton.setLookAndFeel (&buttonLook);
    resetButton.onClick = [this] { resetPhases(); };

    updateBusPhases();
}

Vx_AM_Quad::~Vx_AM_Quad() = default;

void Vx_AM_Quad::updateBusPhases()
{
    busPhases = amPhases::busPhases (valueTreeState);
    repaint();
}

void Vx_AM_Quad::resetPhases()
{
    for (const auto* id : phaseParameters)
    {
        // Through the state tree, fetched afresh (a restore may have replaced
        // it): the parameter takes the value as from any change of the tree,
        // with no gesture.
        valueTreeState.getParameterAsValue (*id).setValue (0.0);

        // The framework copies parameter values into the tree on a timer, so
        // the tree may still hold 0 for a phase moved a moment ago; writing
        // the 0 it holds changes nothing. Such a parameter is set directly,
        // again with no gesture.
        if (auto* parameter = valueTreeState.getParameter (*id))
        {
            const float zero = parameter->convertTo0to1 (0.0f);
            if (parameter->getValue() != zero)
                parameter->setValueNotifyingHost (zero);
        }
    }
}

void Vx_AM_Quad::paint (juce::Graphics& g)
{
    paintPagePicture (g, pagePicture, getLocalBounds());
    for (size_t i = 0; i < std::size (scaleDegrees); ++i)
        orvana::editor::paint (g, pages::caption (juce::String (scaleDegrees[i]) + juce::String::charToString (0x00b0),
                                                  amQuad::scaleTexts[i], scaleTextHeight, juce::Font::plain,
                                                  juce::Justification::left));
    amPhases::paint (g, busPhases, amQuad::phaseZeroMark, amQuad::phaseRows);
}

void Vx_AM_Quad::resized()
{
    for (size_t i = 0; i < phaseSliders.size(); ++i)
        phaseSliders[i].setBounds (pages::bounds (amQuad::phaseSliders[i]));
    resetButton.setBounds (pages::bounds (amQuad::resetButton));
}
