#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset browser: categories, type tags and presets in three lists over
    the centre of the upper row, opened from the preset bar. */
class Vx_PresetsTable final : public juce::Component
{
public:
    Vx_PresetsTable();
    ~Vx_PresetsTable() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_PresetsTable)
};
