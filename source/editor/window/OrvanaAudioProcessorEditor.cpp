#include "editor/window/OrvanaAudioProcessorEditor.h"

#include "engine/OrvanaAudioProcessor.h"

OrvanaAudioProcessorEditor::OrvanaAudioProcessorEditor (OrvanaAudioProcessor& p,
                                                        juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (p), audioProcessor (p), valueTreeState (state)
{
    setSize (1190, 700);
}

OrvanaAudioProcessorEditor::~OrvanaAudioProcessorEditor() = default;

void OrvanaAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2b2b2e));
    g.setColour (juce::Colour (0xffd0d0d0));
    g.setFont (28.0f);
    g.drawFittedText ("Orvana", getLocalBounds(), juce::Justification::centred, 1);
}

void OrvanaAudioProcessorEditor::resized() {}
