#include "presets/interface/Vx_PresetsTable.h"

#include "editor/looks/Colours.h"

Vx_PresetsTable::Vx_PresetsTable() = default;
Vx_PresetsTable::~Vx_PresetsTable() = default;

void Vx_PresetsTable::paint (juce::Graphics& g)
{
    g.fillAll (Vx_BackgroundColour);
}

void Vx_PresetsTable::resized() {}
