/*
 * Shows the sound stage, a trim knob bound to the trim parameter, and each bus's pan and depth as
 * numbers in boxes. setPan and setDepth turn a value into a grabber position through the
 * soundStage functions, store the value for painting, and re-lay out the stage. Pans start at
 * initialPans and depths at zero until they are first set.
 */
#include "editor/pages/Vx_Output.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

namespace output = orvana::editor::layout::output;
using orvana::editor::toRectangle;

namespace
{
// Until the view's first refresh gives the parameters' values.
constexpr std::array<float, 4> initialPans { -0.8f, -0.3f, 0.3f, 0.8f };

constexpr float valueHeight = 12.0f;
constexpr float labelHeight = 10.0f;
constexpr float textGrey = 0.9f;
constexpr float panBoxGrey = 0.2f;
constexpr float darkGrey = 0.15f;     // depth boxes and the limiter box
constexpr float stageCaptionGrey = 0.7f;
constexpr float boxCorner = 1.0f;
constexpr float limiterCorner = 3.0f;
} // namespace

// The trim knob is attached before addKnob sets its suffix and one decimal place.
Vx_Output::Vx_Output (juce::AudioProcessorValueTreeState& state)
    : stage (state)
{
    pagePicture = orvana::editor::pictures::get ("output_png");
    addAndMakeVisible (stage);
    trimAttachment = orvana::editor::pages::attach (state, ParameterIds::trim, trimKnob.slider);
    orvana::editor::pages::addKnob (*this, trimKnob, {}, 1, "TRIM");
    panValues = initialPans;
}

Vx_Output::~Vx_Output() = default;

// Bus numbers are 1-based, so bus 1 stores at index 0.
void Vx_Output::setPan (float pan, int bus)
{
    if (bus >= 1 && bus <= 4)
    {
        stage.setGrabberLeft (bus, orvana::editor::soundStage::grabberLeft (pan));
        panValues[(size_t) (bus - 1)] = pan;
    }
    // Calling the stage's resized directly lets it lay out again with the new grabber position,
    // with no change of its bounds.
    stage.resized();
    repaint();
}

void Vx_Output::setDepth (float depth, int bus)
{
    if (bus >= 1 && bus <= 4)
    {
        stage.setGrabberTop (bus, orvana::editor::soundStage::grabberTop (depth));
        depthValues[(size_t) (bus - 1)] = depth;
    }
    stage.resized();
    repaint();
}

void Vx_Output::paint (juce::Graphics& g)
{
    using namespace orvana::editor;
    paintPagePicture (g, pagePicture, getLocalBounds());

    // All four boxes are filled before any text, so no box covers a neighbour's number. Each value
    // prints with one decimal, e.g. −0.8 prints as "−0.8".
    auto drawValues = [&g] (const std::array<float, 4>& values, const Rect (&boxes)[4], const Rect (&texts)[4], float boxGrey)
    {
        g.setColour (grey (boxGrey));
        for (const auto& box : boxes)
            g.fillRoundedRectangle (toRectangle (box).toFloat(), boxCorner);
        for (size_t i = 0; i < values.size(); ++i)
            orvana::editor::paint (g, TextMark { juce::String (values[i], 1), FontSpec { {}, valueHeight }, grey (textGrey),
                                 toRectangle (texts[i]) });
    };
    drawValues (panValues, output::panBoxes, output::panTexts, panBoxGrey);
    // Depth boxes share darkGrey with the limiter box, while the pan boxes use a lighter grey.
    drawValues (depthValues, output::depthBoxes, output::depthTexts, darkGrey);

    g.setColour (grey (darkGrey));
    g.fillRoundedRectangle (toRectangle (output::limiterBox).toFloat(), limiterCorner);
    // Captions that don't fit are cut short with an ellipsis instead of overflowing their area.
    orvana::editor::paint (g, TextMark { "LIMITER", FontSpec { {}, labelHeight }, grey (textGrey), toRectangle (output::limiterCaption),
                         juce::Justification::left, TextFit::ellipsis });
    orvana::editor::paint (g, TextMark { "SOUND STAGE", FontSpec { {}, labelHeight }, grey (stageCaptionGrey),
                         toRectangle (output::stageCaption), juce::Justification::left, TextFit::ellipsis });
}

void Vx_Output::resized()
{
    stage.setBounds (toRectangle (output::stage));
    trimKnob.setBounds (toRectangle (output::trimKnob));
}
