/*
 * The medium knob with a modulation ring. A drag hides the caption and widens the value box, and
 * the drag's end restores both. The look's modActive and modAmount fields hold the ring's state,
 * and a slider repaint shows it.
 */
#include "editor/controls/Vx_OrvMediumRotary.h"

#include "editor/Layout.h"
#include "editor/controls/KnobParts.h"

using namespace orvana::editor;

Vx_OrvMediumRotary::Vx_OrvMediumRotary()
{
    knobs::assemble (*this, slider, caption, look);
    slider.onDragStart = [this] {
        caption.setVisible (false);
        knobs::showValueBox (slider, true);
    };
    slider.onDragEnd = [this] {
        caption.setVisible (true);
        knobs::showValueBox (slider, false);
    };
}

Vx_OrvMediumRotary::~Vx_OrvMediumRotary()
{
    knobs::disconnect (slider);
}

void Vx_OrvMediumRotary::setup (const juce::String& suffix, int decimalPlaces, const juce::String& captionText, float fontHeight)
{
    knobs::setupValueText (slider, suffix, decimalPlaces);
    knobs::setupCaption (caption, captionText, fontHeight);
}

void Vx_OrvMediumRotary::setModActive (bool active)
{
    // switchRing updates the look's fields and ringCleared, and returns whether the slider needs a
    // repaint.
    if (knobs::switchRing (look.modActive, look.modAmount, ringCleared, active))
        slider.repaint();
}

void Vx_OrvMediumRotary::setModValue (float amount)
{
    // While disabled, the last amount stays in the look.
    if (! slider.isEnabled())
        return;
    look.modAmount = amount;
    slider.repaint();
}

void Vx_OrvMediumRotary::resized()
{
    slider.setBounds (getLocalBounds());
    // The caption's area depends on the knob's current width and height.
    caption.setBounds (toRectangle (layout::knobs::caption (getWidth(), getHeight())));
}
