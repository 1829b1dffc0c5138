#pragma once

#include "editor/controls/Vx_OrvSmallRotary.h"
#include "editor/looks/BoxLookAndFeel.h"
#include "editor/looks/SliderLooks.h"
#include "editor/pages/PageControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

namespace orvana::editor::pitchModes
{
/** The VCO types: "vcotype" 0 BASIC, 1 CHORD, 2 MODAL, 3 FREE, 4 FLEX. */
inline constexpr int numVcoTypes = 5;
inline constexpr bool isVcoType (int type) noexcept { return type >= 0 && type < numVcoTypes; }

/** The quad page's control sets; each shows for some of the VCO types. */
enum class ControlSet
{
    semitones,         // BASIC: the four semitone knobs
    chordType,         // CHORD
    inversionAndDrop,  // CHORD and MODAL
    modal,             // MODAL: key, mode, voicing
    free,              // FREE: the cents ranges and cents sliders
    flex               // FLEX: spread mode, spread, fine spread
};

/** Whether a set shows for a VCO type 0..4 (false for any other type; the page
    changes no visibility for those). */
bool isShown (ControlSet set, int vcoType) noexcept;

/** A sub-menu of the chord list: its caption and the ids it holds (each id is
    its row of the chord table and carries that row's name). */
struct ChordGroup
{
    const char* caption;
    int firstId, lastId;
};
inline constexpr std::array<ChordGroup, 8> chordGroups { {
    { "Major Triads", 1, 3 },
    { "Minor Triads", 4, 6 },
    { "Dim & Aug", 7, 8 },
    { "Suspended", 9, 10 },
    { "Major Chords", 11, 17 },
    { "Minor Chords", 18, 27 },
    { "Dominant", 28, 32 },
    { "Diminished", 33, 35 },
} };

/** Where the spread diagram draws the four oscillators' lines for a spread mode
    (1 CENTRE, 2 LOWEST, 3 HIGHEST) and a "spread" of 0..100; no lines for another mode. */
std::optional<std::array<float, 4>> spreadLines (int spreadMode, double spread) noexcept;

/** The FREE view's dashed cents rule: dashes spread evenly over the rule's
    rectangle, the first starting at its left edge and the last ending at its
    right edge, each as thick as the rule. Drawn as shapes, not as a row of
    hyphens, it spans the ticks whatever font draws the captions. */
inline constexpr int numCentsRuleDashes = 56;
std::array<juce::Rectangle<float>, numCentsRuleDashes> centsRuleDashes (Rect rule) noexcept;

/** A stored choice as a combo id: the whole number the property holds (a missing
    one reads 0); a value that no int holds names no item (-1). */
int storedChoice (const juce::var& value) noexcept;
} // namespace orvana::editor::pitchModes

/** The oscillator quad page: the pitch settings of the four oscillators for the
    five VCO types, one control set per type and only the current type's shown.
    Knobs and cents sliders are bound to parameters; the combo boxes write
    integer settings on the state tree's root, which the engine reads every block. */
class Vx_Osc_Quad final : public juce::Component
{
public:
    /** The twelve combos, in the order they are loaded. */
    enum Combo
    {
        chordTypeCombo, inversionCombo, dropVoicingCombo, keyCombo, modeCombo, voicingCombo,
        centsRange1Combo, centsRange2Combo, centsRange3Combo, centsRange4Combo, globalCentsRangeCombo,
        spreadModeCombo, numCombos
    };
    /** The cents slider of oscillators 1..4 are 0..3; the global one follows. */
    static constexpr int globalCentsSlider = 4;
    /** The page's one ring: "VCO Flex Spread" on the spread knob. */
    static constexpr int spreadRing = 0;

    explicit Vx_Osc_Quad (juce::AudioProcessorValueTreeState& state);
    ~Vx_Osc_Quad() override;

    /** Selects each combo's id from its key on the state tree's root (a missing
        key reads 0); a combo whose selection changes writes back asynchronously. */
    void loadFromState();
    /** Shows the controls of a VCO type (0 BASIC .. 4 FLEX); another type is
        stored and changes no control. */
    void setVcoType (int type);
    /** The type last given to setVcoType (0 until the first call). */
    int getVcoType() const noexcept { return vcoType; }

    /** The spread knob's ring (spreadRing); any other index does nothing. */
    void setModActive (int index, bool active);
    void setModValue (int index, float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The parts, for the view and for tests.
    juce::Image pagePicture;
    Vx_FreqSliderLF centsLook;
    std::array<juce::Slider, 5> centsSliders;
    Vx_OrvSmallRotary spreadKnob, fineSpreadKnob;
    std::array<Vx_OrvSmallRotary, 4> semitoneKnobs;
    Vx_BoxLookAndFeel comboLook;
    std::array<juce::ComboBox, numCombos> combos;

private:
    void comboChanged (int combo);
    void paintSpreadDiagram (juce::Graphics& g);

    int vcoType = 0;
    juce::AudioProcessorValueTreeState& valueTreeState;
    std::array<orvana::editor::pages::SliderAttachment, 4> centsAttachments;
    orvana::editor::pages::SliderAttachment globalCentsAttachment, spreadAttachment, fineSpreadAttachment;
    std::array<orvana::editor::pages::SliderAttachment, 4> semitoneAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Osc_Quad)
};
