/*
 * Implements the 4 x 4 routing mixer and its BLEED gesture. Sixteen sliders, slot 4 * b + o for
 * bus b and oscillator o, are bound to busosc[b][o] and drawn over a painted grid. A press
 * strictly inside bleedArea starts a drag; every drag event then compares its y with the previous
 * one and calls bleed, which reads each bus's four gains as hundredths, takes one step with
 * bleed::step and writes back only the gains that moved. The bleed namespace keeps this arithmetic
 * free of the component, and paint greys the BLEED texts while bleedDragging is set.
 */
#include "editor/pages/Vx_Mixer_Macro.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"
#include "parameters/ParameterIds.h"

#include <cmath>

namespace mixer = orvana::editor::layout::mixer;
using orvana::editor::toRectangle;

namespace
{
constexpr float ruleGrey = 0.2f;
constexpr float gridCorner = 1.0f;
constexpr float gridLine = 2.0f;
const juce::Colour connectorColour { 0xffc5ced7 };
constexpr float busCaptionHeight = 12.0f;
constexpr float bleedCaptionHeight = 14.0f;
// While dragging, the BLEED texts turn the caption colour's mid grey.
constexpr float draggingLightness = 0.5f;
// Scale between plain gains and hundredths, both ways.
constexpr int hundred = 100;
} // namespace

//==============================================================================
namespace orvana::editor::bleed
{
// Rounds rather than truncates, so 0.7f, held as 0.6999999..., still gives 70; NaN or infinity
// gives 0.
int toHundredths (float gain) noexcept
{
    return std::isfinite (gain) ? (int) std::lround ((double) gain * hundred) : 0;
}

// Only strict comparisons pick a higher oscillator, so ties go low: {30, 50, 50, 10} fails the
// tests for 3 and 2 and returns 1.
int strongestOscillator (const Hundredths& g) noexcept
{
    if (g[3] > g[0] && g[3] > g[1] && g[3] > g[2])
        return 3;
    if (g[2] > g[0] && g[2] > g[1])
        return 2;
    if (g[1] > g[0])
        return 1;
    return 0;
}

// Distance 0 never arrives, since step skips the strongest; 3 and any other value fall to 20.
int capFor (int distance) noexcept
{
    switch (distance)
    {
        case 1: return 70;
        case 2: return 40;
        default: return 20;
    }
}

// Example, upward from {0, 100, 0, 0}: k is 1, oscillators 0 and 2 are at distance 1 (cap 70) and
// 3 at distance 2 (cap 40), giving {1, 100, 1, 1}. k is found again on every step, so once another
// oscillator climbs past a weak strongest one, later steps spread from the new one. The strongest
// itself never changes.
Hundredths step (const Hundredths& gains, bool upward) noexcept
{
    const int k = strongestOscillator (gains);
    auto next = gains;
    for (int j = 0; j < 4; ++j)
    {
        if (j == k)
            continue;
        auto& a = next[(size_t) j];
        if (upward)
            a += a < capFor (std::abs (j - k)) ? 1 : 0;
        else
            a -= a > 0 ? 1 : 0;
    }
    return next;
}

// Strict comparisons, so a press exactly on the rectangle's edge starts nothing; the position is
// in the page's own coordinates.
bool startsDrag (juce::Point<float> p) noexcept
{
    const auto& r = mixer::bleedArea;
    return (float) r.x < p.x && p.x < (float) r.right() && (float) r.y < p.y && p.y < (float) r.bottom();
}
} // namespace orvana::editor::bleed

//==============================================================================
Vx_Mixer_Macro::Vx_Mixer_Macro (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state)
{
    // Styled before attaching; the attachments then give each slider its range and value.
    for (auto& knob : routingKnobs)
    {
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    }
    // The same 4 * b + o slot that getRoutingKnob reaches from its 1-based bus and oscillator.
    for (size_t b = 0; b < 4; ++b)
        for (size_t o = 0; o < 4; ++o)
            attachments[4 * b + o] = orvana::editor::pages::attach (state, ParameterIds::busosc[b][o], routingKnobs[4 * b + o]);

    pagePicture = orvana::editor::pictures::get ("mixer_macro_png");

    for (auto& knob : routingKnobs)
    {
        knob.setLookAndFeel (&routingKnobLook);
        addAndMakeVisible (knob);
    }
}

Vx_Mixer_Macro::~Vx_Mixer_Macro() = default;

//==============================================================================
void Vx_Mixer_Macro::mouseDown (const juce::MouseEvent& event)
{
    // A press elsewhere leaves bleedDragging false, so the following drag events are ignored.
    if (! orvana::editor::bleed::startsDrag (event.position))
        return;
    // Baseline for the first drag event's direction.
    lastDragY = event.position.y;
    bleedDragging = true;
    repaint();
}

void Vx_Mixer_Macro::mouseDrag (const juce::MouseEvent& event)
{
    if (! bleedDragging)
        return;
    // The same height counts as downward.
    // The knobs repaint themselves as their parameters move; the page's own
    // marks change only when the drag starts and ends.
    bleed (lastDragY > event.position.y);
    lastDragY = event.position.y;
}

void Vx_Mixer_Macro::mouseUp (const juce::MouseEvent&)
{
    // Repaints even when no drag began, restoring the BLEED texts' normal colour.
    bleedDragging = false;
    repaint();
}

void Vx_Mixer_Macro::bleed (bool upward)
{
    namespace bleed = orvana::editor::bleed;
    for (size_t b = 0; b < 4; ++b)
    {
        bleed::Hundredths gains {};
        for (size_t o = 0; o < 4; ++o)
        {
            // For these 0..1 parameters the normalised value is the plain one.
            const auto* parameter = valueTreeState.getParameter (ParameterIds::busosc[b][o]);
            // A parameter that cannot be found counts as 0.
            gains[o] = parameter != nullptr ? bleed::toHundredths (parameter->getValue()) : 0;
        }
        // Only changed cells are written, so a bus already at all its caps going up, or at all
        // zeros going down, writes nothing.
        const auto next = bleed::step (gains, upward);
        // With no gesture: the drag is a sweep of many small steps across
        // twelve parameters, not an edit of one.
        for (size_t o = 0; o < 4; ++o)
            if (next[o] != gains[o])
                orvana::editor::pages::writeParameter (valueTreeState, ParameterIds::busosc[b][o],
                                                       (float) next[o] / (float) hundred);
    }
}

//==============================================================================
void Vx_Mixer_Macro::paint (juce::Graphics& g)
{
    using namespace orvana::editor;
    // Drawn in layers: picture, grid outline and rules, connector dots, bus captions, then the
    // BLEED marks.
    paintPagePicture (g, pagePicture, getLocalBounds());

    g.setColour (grey (ruleGrey));
    g.drawRoundedRectangle (toRectangle (mixer::grid).toFloat(), gridCorner, gridLine);
    for (const auto& rule : mixer::busRules)
        g.fillRect (toRectangle (rule));
    for (const auto& rule : mixer::oscRules)
        g.fillRect (toRectangle (rule));

    g.setColour (connectorColour);
    for (const auto& dot : mixer::connectorDots)
        g.fillRect (toRectangle (dot));

    const char* busNames[] { "Bus 1", "Bus 2", "Bus 3", "Bus 4" };
    for (size_t b = 0; b < 4; ++b)
        orvana::editor::paint (g, TextMark { busNames[b], FontSpec { {}, busCaptionHeight }, Vx_CaptionColour,
                             toRectangle (mixer::busCaptions[b]) });

    // Computed on each paint, so mouseDown and mouseUp only need to repaint for the colour to
    // follow bleedDragging.
    const auto bleedColour = bleedDragging ? Vx_CaptionColour.withLightness (draggingLightness) : Vx_CaptionColour;
    const FontSpec bleedFont { {}, bleedCaptionHeight };
    orvana::editor::paint (g, TextMark { "+", bleedFont, bleedColour, toRectangle (mixer::bleedPlus) });
    orvana::editor::paint (g, TextMark { "BLEED", bleedFont, bleedColour, toRectangle (mixer::bleedCaption) });
    orvana::editor::paint (g, TextMark { "-", bleedFont, bleedColour, toRectangle (mixer::bleedMinus) });
}

void Vx_Mixer_Macro::resized()
{
    // The layout takes 0-based bus and oscillator, the same pairs the constructor used for each
    // slot.
    for (int b = 0; b < 4; ++b)
        for (int o = 0; o < 4; ++o)
            routingKnobs[(size_t) (4 * b + o)].setBounds (toRectangle (mixer::routingKnob (b, o)));
}
