#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/pages/PageControls.h"

#include <memory>

namespace orvana::editor
{
/** The filter types as the state keys "filter1type".."filter3type" hold them. */
enum class FilterType
{
    lowPass = 1,
    bandPass = 2,
    highPass = 3
};

/** The type a stored value selects: 1 low-pass, 2 band-pass, anything else
    (a missing key reads 0) high-pass. */
FilterType filterTypeFor (int storedValue) noexcept;

/** The index (0..2) of the filter whose parameters and type key a strip of
    this number uses: 1 and 2 their own, any other number filter 3's. */
int filterIndexFor (int filterNumber) noexcept;
} // namespace orvana::editor

/** One filter strip of the lower row (filter 1, 2 or 3 of every bus): the on
    switch, the HP, BP and LP type buttons and the FREQ, Q and MIX knobs.
    While the filter is off the type buttons, FREQ and Q are disabled; MIX stays live. */
class Vx_FilterView final : public juce::Component
{
public:
    Vx_FilterView (juce::AudioProcessorValueTreeState& state, int filterNumber);
    ~Vx_FilterView() override;

    /** Lights the type button of the strip's type key in the state tree. */
    void updateTypeButtons();
    /** Enables the type buttons, FREQ and Q while the filter is on. */
    void updateEnablement();
    /** Writes the type of the clicked type button to the strip's type key. */
    void setFilterType (juce::Button& clicked);
    /** Switches the FREQ knob's modulation ring on or off. */
    void setModActive (bool active);
    /** Passes a modulation amount to the FREQ knob's ring. */
    void setModValue (float amount);

    int getFilterNumber() const noexcept { return filterNumber; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    Vx_OrvSmallRotary& getFreqKnob() noexcept { return freqKnob; }
    Vx_OrvSmallRotary& getQKnob() noexcept { return qKnob; }
    Vx_OrvSmallRotary& getMixKnob() noexcept { return mixKnob; }
    juce::TextButton& getSwitchButton() noexcept { return switchButton; }
    /** The type button of a type. */
    juce::TextButton& getTypeButton (orvana::editor::FilterType type) noexcept;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Image stripPicture;
    Vx_OrvSmallRotary freqKnob, qKnob, mixKnob;
    Vx_FilterSwitchLF switchLook;
    juce::TextButton switchButton;
    Vx_FilterButtonLF hpLook, bpLook, lpLook;
    juce::TextButton hpButton, bpButton, lpButton;
    int filterNumber = 1;
    // After the controls: released before the switch and knobs they watch.
    orvana::editor::pages::SliderAttachment freqAttachment, qAttachment, mixAttachment;
    orvana::editor::pages::ButtonAttachment switchAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_FilterView)
};
