/*
 * The tempo-note knob. A drag hides the caption and shows the note label in its place. Every value
 * change rewrites the note text, so it is current whether or not the label is visible.
 */
#include "editor/controls/Vx_OrvMediumRotaryBPM.h"

#include "editor/Layout.h"
#include "editor/controls/KnobParts.h"

using namespace orvana::editor;

Vx_OrvMediumRotaryBPM::Vx_OrvMediumRotaryBPM()
{
    // This is built by hand rather than with knobs::assemble because a second, hidden label must
    // go in under the slider as well.
    addAndMakeVisible (caption);
    addChildComponent (noteLabel);
    addAndMakeVisible (slider);
    slider.setLookAndFeel (&look);

    slider.onDragStart = [this] {
        caption.setVisible (false);
        noteLabel.setVisible (true);
        updateNoteText();
    };
    // Value changes outside a drag, such as automation, also update the text, so the label is
    // already correct when it appears.
    slider.onValueChange = [this] { updateNoteText(); };
    slider.onDragEnd = [this] {
        caption.setVisible (true);
        noteLabel.setVisible (false);
    };
}

Vx_OrvMediumRotaryBPM::~Vx_OrvMediumRotaryBPM()
{
    knobs::disconnect (slider);
}

void Vx_OrvMediumRotaryBPM::setup (const juce::String& suffix, const juce::String& captionText, float fontHeight)
{
    knobs::setupValueText (slider, suffix, 0);
    knobs::setupCaption (caption, captionText, fontHeight);
    knobs::setupCaption (noteLabel, captionText, fontHeight);
}

void Vx_OrvMediumRotaryBPM::updateNoteText()
{
    // The value is rounded before it is looked up. For example, 3.6 looks up the text for 4.
    noteLabel.setText (rotary::noteValueText (nearestWhole (slider.getValue())), juce::dontSendNotification);
}

void Vx_OrvMediumRotaryBPM::resized()
{
    slider.setBounds (getLocalBounds());
    const auto labelBounds = toRectangle (layout::knobs::caption (getWidth(), getHeight()));
    caption.setBounds (labelBounds);
    noteLabel.setBounds (labelBounds);
}
