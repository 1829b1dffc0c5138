#include "editor/window/OrvanaAudioProcessorEditor.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/window/WindowScale.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"

namespace window = orvana::editor::window;
namespace layout = orvana::editor::layout;

namespace
{
// The parameters the editor listens to: the AM phases redraw the AM page's
// indicators, the MPE switch goes to the engine.
const juce::String* const listenedParameters[] { &ParameterIds::phaseoffset, &ParameterIds::amoffset[0],
                                                 &ParameterIds::amoffset[1], &ParameterIds::amoffset[2],
                                                 &ParameterIds::mpemode };
} // namespace

OrvanaAudioProcessorEditor::OrvanaAudioProcessorEditor (OrvanaAudioProcessor& p,
                                                        juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (p), audioProcessor (p), valueTreeState (state), view (p, state)
{
    addAndMakeVisible (view);
    view.setOpaque (true);
    view.setupComponents();
    // None of the window's controls takes keys: a click on one leaves the
    // keyboard where it is (the host's). The text fields take it.
    orvana::editor::leaveKeysToTheHost (view);

    setResizable (true, true);

    const auto size = window::initialSize (valueTreeState.state.getProperty (StateIds::editorscale));
    setSize (size.width, size.height);
    setResizeLimits (window::minimumWidth, window::minimumHeight, window::maximumWidth, window::maximumHeight);
    getConstrainer()->setFixedAspectRatio (window::aspectRatio);

    // The value-tree state's own tree, not a copy: it stays the same object
    // when a restore or a preset load replaces the state, so the editor keeps
    // hearing it.
    valueTreeState.state.addListener (this);
    for (const auto* id : listenedParameters)
        valueTreeState.addParameterListener (*id, this);

    view.updateFromState();
    view.getAmMacroPage().updateBusPhases();
}

OrvanaAudioProcessorEditor::~OrvanaAudioProcessorEditor()
{
    valueTreeState.state.removeListener (this);
    for (const auto* id : listenedParameters)
        valueTreeState.removeParameterListener (*id, this);
}

void OrvanaAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The framework leaves out an opaque child's area only while the child is
    // not scaled; the view is scaled at any size but the design size.
    const auto cover = window::canvasCover (window::scaleForWidth (getWidth()));
    g.excludeClipRegion ({ 0, 0, cover.width, cover.height });
    g.fillAll (Vx_BackgroundColour);
}

void OrvanaAudioProcessorEditor::resized()
{
    view.setBounds (0, 0, layout::canvasWidth, layout::canvasHeight);
    if (getWidth() <= 0)
        return;

    const float scale = window::scaleForWidth (getWidth());
    view.setTransform (juce::AffineTransform::scale (scale));
    // Reaches the engine only through the processor's mirror of the root settings.
    valueTreeState.state.setProperty (StateIds::editorscale, (double) scale, nullptr);
}

void OrvanaAudioProcessorEditor::parentHierarchyChanged() { hostKeys.placeChanged(); }

void OrvanaAudioProcessorEditor::focusGained (FocusChangeType) { hostKeys.focusArrived(); }

void OrvanaAudioProcessorEditor::focusLost (FocusChangeType) { hostKeys.focusChanged(); }

void OrvanaAudioProcessorEditor::focusOfChildComponentChanged (FocusChangeType) { hostKeys.focusChanged(); }

void OrvanaAudioProcessorEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property != StateIds::presetname)
        return;
    view.updateFromState();
    audioProcessor.applyAllParameters();
}

// Runs on whatever thread changed the parameter, the audio thread included:
// nothing here waits, locks or allocates. Components are touched only on the
// message thread; from elsewhere the phase refresh waits for the view's next tick.
void OrvanaAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float)
{
    if (parameterID == ParameterIds::mpemode)
    {
        // A request, not the switch itself: the processor carries it out
        // between two blocks (or at once while audio stands still), so a
        // change from the host's audio thread never acts inside a block.
        audioProcessor.setMpeMode();
        return;
    }
    // The framework's own question (MessageManager::existsAndIsCurrentThread)
    // takes a lock; the editor was built on the message thread.
    if (juce::Thread::getCurrentThreadId() == messageThread)
        view.getAmMacroPage().updateBusPhases();
    else
        view.requestBusPhaseRefresh();
}
