#include "editor/pages/Vx_AM_Quad.h"

#include "editor/looks/Pictures.h"
#include "editor/pages/AmBusPhases.h"
#include "editor/pages/PagePicture.h"
#include "editor/pages/ParameterWrites.h"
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
        // The state tree, fetched afresh (a restore may have replaced it),
        // holds the 0 at once; the parameter follows it with no gesture.
        valueTreeState.getParameterAsValue (*id).setValue (0.0);
        // The tree's copy may be stale (still 0 for a phase moved a moment
        // ago), and then writing 0 into it changed nothing: the parameter is
        // written itself, again with no gesture, and only if it still differs.
        pages::writeParameter (valueTreeState, *id, 0.0f);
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
        phaseSliders[i].setBounds (toRectangle (amQuad::phaseSliders[i]));
    resetButton.setBounds (toRectangle (amQuad::resetButton));
}
