#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Layout.h"
#include "editor/controls/ParameterBinding.h"
#include "editor/looks/BoxLookAndFeel.h"
#include "editor/looks/ButtonLooks.h"
#include "editor/looks/SliderLooks.h"
#include "engine/modulation/ModTargetRanges.h"

#include <array>
#include <memory>

namespace orvana::editor::matrix
{
inline constexpr int numRows = 10;
inline constexpr int numColumns = 19;     // 8 LFOs, envelope, AM level, granular level, 8 MIDI sources
inline constexpr int numLfos = 8;
inline constexpr int numMidiValues = 8;
inline constexpr int numTargets = orvana::ModTargetRanges::numTargets;
inline constexpr int numTargetItems = numTargets + 1; // "No target" first

/** "No target" for 0, the name of modulation target 1..46, empty otherwise. */
juce::String targetName (int target);
/** The combo item that shows a row target; a target outside 0..46 gets an id
    no item has (the combo then shows nothing and reports id 0). */
constexpr int itemIdForTarget (int target) noexcept { return target >= 0 && target <= numTargets ? target + 1 : -1; }
/** The row target a combo selection stands for: -1 when it shows no item (id 0). */
constexpr int targetForItemId (int itemId) noexcept { return itemId - 1; }

enum class MeterStyle { bipolar, unipolar };

/** The meter style of a source column (0..18). */
MeterStyle meterStyle (int column) noexcept;
/** Whether a source column's meter is drawn: every LFO and envelope column,
    and the MIDI columns of the group the MPE switch selects. */
bool meterShown (int column, bool mpeOn) noexcept;

/** A stored LFO or envelope meter value: at most 1 (a NaN reads 0). */
float limitSourceMeter (float value) noexcept;
/** A stored MIDI meter value: within -1..1 (a NaN reads 0). */
float limitMidiMeter (float value) noexcept;

/** The bar of a meter whose column starts at x (overlay coordinates). A
    bipolar meter grows from x + 21, 20 px per unit to the right and 21 to the
    left; a unipolar one from x, 41 px per unit. The value is first limited to
    the meter's own range (-1..1 or 0..1), so a bar never leaves its column
    and its strip. */
juce::Rectangle<float> meterBar (int x, float value, MeterStyle style) noexcept;
} // namespace orvana::editor::matrix

/** The modulation matrix: ten rows of targets and source depths over the lower
    row of the window, the eight LFOs' controls and live meters of every
    source. Shown by the header's "MOD MATRIX" button; fed by the display timer. */
class Vx_ModMatrixWindow final : public juce::Component
{
public:
    explicit Vx_ModMatrixWindow (juce::AudioProcessorValueTreeState& state);
    ~Vx_ModMatrixWindow() override;

    /** Selects each row's stored target (a changed selection writes itself back
        later, on the message thread), clears the meters and shows each LFO's
        rate or note knob. */
    void loadTargetsFromState();
    /** The change handler of the target combos: writes the row's target. */
    void targetChanged (juce::ComboBox* combo);

    /** LFO 1..8, modulation envelope, AM level, granular level (11 values). */
    void setSourceMeters (const float* values);
    void clearSourceMeters();
    /** Mod wheel, velocity, aftertouch, key, MPE velocity, slide, pressure, pitch bend (8 values). */
    void setMidiMeters (const float* values);
    void clearMidiMeters();

    /** Each LFO shows its note knob while synced, its rate knob otherwise. */
    void updateLfoSyncVisibility();

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==========================================================================
    // The parts, for the view's tests and for people reading a screenshot.
    /** Row and column from 0. */
    juce::Slider& getDepthCell (int row, int column) noexcept { return depthCells[(size_t) (row * orvana::editor::matrix::numColumns + column)]; }
    juce::ComboBox& getTargetCombo (int row) noexcept { return targetCombos[(size_t) row]; }
    /** LFO from 0. */
    juce::Slider& getRateKnob (int lfo) noexcept { return rateKnobs[(size_t) lfo]; }
    juce::Slider& getNoteKnob (int lfo) noexcept { return noteKnobs[(size_t) lfo]; }
    juce::Slider& getPhaseKnob (int lfo) noexcept { return phaseKnobs[(size_t) lfo]; }
    juce::Slider& getShapeKnob (int lfo) noexcept { return shapeKnobs[(size_t) lfo]; }
    juce::TextButton& getSyncButton (int lfo) noexcept { return syncButtons[(size_t) lfo]; }
    juce::TextButton& getMpeModeButton() noexcept { return mpeModeButton; }
    float getLfoMeter (int lfo) const noexcept { return lfoMeters[(size_t) lfo]; }
    /** Envelope, AM level, granular level. */
    float getEnvelopeMeter (int index) const noexcept { return envelopeMeters[(size_t) index]; }
    float getMidiMeter (int index) const noexcept { return midiMeters[(size_t) index]; }

private:
    void fillTargetCombo (juce::ComboBox& combo);
    void setupDepthSlider (juce::Slider& cell);
    void paintMeters (juce::Graphics& g);
    void repaintStrip (const orvana::editor::Rect& strip);
    /** The value of a source column's meter (column 0..18). */
    float meterValue (int column) const noexcept;

    static constexpr int numCells = orvana::editor::matrix::numRows * orvana::editor::matrix::numColumns;
    static constexpr int numLfos = orvana::editor::matrix::numLfos;

    // Looks before the controls that use them, attachments last: they are
    // released first, then the controls, then the looks.
    Vx_ModSliderLF depthCellLook;
    std::array<juce::Slider, numCells> depthCells;
    Vx_BoxLookAndFeel comboLook;
    std::array<juce::ComboBox, orvana::editor::matrix::numRows> targetCombos;
    Vx_LFORotarySliderLF shapeKnobLook;
    std::array<juce::Slider, numLfos> shapeKnobs;
    Vx_ModRotaryLF phaseKnobLook, rateKnobLook, noteKnobLook;
    std::array<juce::Slider, numLfos> phaseKnobs, rateKnobs, noteKnobs;
    Vx_ModSyncButtonLF syncButtonLook;
    std::array<juce::TextButton, numLfos> syncButtons;
    juce::TextButton mpeModeButton;

    std::array<float, numLfos> lfoMeters {};
    std::array<float, orvana::editor::matrix::numMidiValues> midiMeters {};
    std::array<float, 3> envelopeMeters {};
    bool sourceMetersCleared = false;
    bool midiMetersCleared = false;

    juce::AudioProcessorValueTreeState& valueTreeState;

    using SliderAttachment = orvana::editor::SliderBinding;
    using ButtonAttachment = orvana::editor::ButtonBinding;
    std::array<std::unique_ptr<SliderAttachment>, numCells + 4 * numLfos> sliderAttachments;
    std::array<std::unique_ptr<ButtonAttachment>, numLfos + 1> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_ModMatrixWindow)
};
