#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pitch readout of one oscillator: a frequency or a note name, white on
    black. Fed by the view's display timer; takes no clicks. */
class Vx_Scope final : public juce::Component
{
public:
    Vx_Scope (float frequency = 0.0f, int note = 0, bool showFrequency = false);
    ~Vx_Scope() override;

    void setShowFrequency (bool shouldShowFrequency);
    /** Shows a frequency in Hz; the note reads 0 from then on. */
    void setFrequency (float hz);
    /** Shows a MIDI note; the frequency reads 0 from then on. */
    void setNote (int midiNote);

    /** The name of the current note ("C4", "Db4"). */
    juce::String noteName() const;

    /** The text shown for a frequency: "-" up to 7 Hz, whole hertz ("440Hz")
        up to 999.999 Hz, then kilohertz with one decimal ("1.2kHz"). */
    static juce::String frequencyText (float hz);
    /** The name of a note: its pitch class and octave, note 60 being "C4". */
    static juce::String noteText (int midiNote);
    /** What the readout shows: the frequency or the note ("-" below 1). */
    static juce::String displayText (float frequency, int note, bool showFrequency);

    juce::String getDisplayedText() const { return displayText (frequency, note, showFrequency); }
    bool isShowingFrequency() const noexcept { return showFrequency; }
    float getFrequency() const noexcept { return frequency; }
    int getNote() const noexcept { return note; }

    void paint (juce::Graphics& g) override;

private:
    // Repaints only when what the readout shows has changed.
    void update (float newFrequency, int newNote, bool newShowFrequency);

    float frequency = 0.0f;
    int note = 0;
    bool showFrequency = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vx_Scope)
};
