#include "editor/overlays/Vx_ModMatrixWindow.h"

#include "editor/looks/Colours.h"

Vx_ModMatrixWindow::Vx_ModMatrixWindow (juce::AudioProcessorValueTreeState& state) : valueTreeState (state)
{
    loadTargetsFromState();
}

Vx_ModMatrixWindow::~Vx_ModMatrixWindow() = default;

void Vx_ModMatrixWindow::loadTargetsFromState()
{
    clearSourceMeters();
    clearMidiMeters();
}

void Vx_ModMatrixWindow::setSourceMeters (const float*) {}
void Vx_ModMatrixWindow::clearSourceMeters() {}
void Vx_ModMatrixWindow::setMidiMeters (const float*) {}
void Vx_ModMatrixWindow::clearMidiMeters() {}

void Vx_ModMatrixWindow::paint (juce::Graphics& g)
{
    g.fillAll (Vx_BackgroundColour);
}

void Vx_ModMatrixWindow::resized() {}
