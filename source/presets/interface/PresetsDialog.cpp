#include "presets/interface/PresetsDialog.h"

PresetsDialog::PresetsDialog() = default;
PresetsDialog::~PresetsDialog() = default;

void PresetsDialog::paint (juce::Graphics&) {}
void PresetsDialog::resized() {}
