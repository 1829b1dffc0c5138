#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The save and delete overlay: a veil over the whole window with a name field
    or a question, shown by the preset bar. */
class PresetsDialog final : public juce::Component
{
public:
    PresetsDialog();
    ~PresetsDialog() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsDialog)
};
