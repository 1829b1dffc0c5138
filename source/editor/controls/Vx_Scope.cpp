/*
 * A readout that shows either a frequency or a note name, depending on showFrequency. Every setter
 * goes through update, which stores all three values. It repaints only when the mode or the
 * displayed text changes.
 */
#include "editor/controls/Vx_Scope.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Fonts.h"

#include <cmath>

namespace
{
const char* const noteNames[12] { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
constexpr float frequencyFontHeight = 12.0f;
constexpr float noteFontHeight = 14.0f;
} // namespace

Vx_Scope::Vx_Scope (float f, int n, bool showF) : frequency (f), note (n), showFrequency (showF)
{
    setInterceptsMouseClicks (false, false);
}

Vx_Scope::~Vx_Scope() = default;

// Frequencies of 7 Hz or less show "-", and NaN fails the comparison. Below 1000 the value is
// truncated, so 440.7 shows "440Hz". From 1000 up it shows kilohertz with one place, so 1234 shows
// "1.2kHz".
juce::String Vx_Scope::frequencyText (float hz)
{
    // A value that is no frequency (NaN, infinity) shows as silence does.
    if (! (hz > 7.0f) || ! std::isfinite (hz))
        return "-";
    if (hz > 999.999f)
        return juce::String (hz * 0.001f, 1) + "kHz";
    return juce::String ((int) hz) + "Hz";
}

juce::String Vx_Scope::noteText (int midiNote)
{
    // Pitch class and octave of the number itself, negative numbers included,
    // as whole-number division and remainder give them.
    const int index = ((midiNote % 12) + 12) % 12;
    return juce::String (noteNames[index]) + juce::String (midiNote / 12 - 1);
}

juce::String Vx_Scope::displayText (float f, int n, bool showF)
{
    if (showF)
        return frequencyText (f);
    // In note mode, numbers below 1 show "-"; noteName, which calls noteText directly, has no such
    // check.
    return n < 1 ? juce::String ("-") : noteText (n);
}

juce::String Vx_Scope::noteName() const { return noteText (note); }

void Vx_Scope::update (float newFrequency, int newNote, bool newShowFrequency)
{
    const auto before = getDisplayedText();
    // The mode is checked on its own because both modes can show the same "-" yet use different
    // fonts.
    const bool modeChanged = newShowFrequency != showFrequency;
    frequency = newFrequency;
    note = newNote;
    showFrequency = newShowFrequency;
    if (modeChanged || getDisplayedText() != before)
        repaint();
}

void Vx_Scope::setShowFrequency (bool shouldShowFrequency) { update (frequency, note, shouldShowFrequency); }
// Each setter zeroes the other value, so the mode not being fed reads as "-" if it is switched to.
void Vx_Scope::setFrequency (float hz) { update (hz, 0, showFrequency); }
void Vx_Scope::setNote (int midiNote) { update (0.0f, midiNote, showFrequency); }

void Vx_Scope::paint (juce::Graphics& g)
{
    namespace fonts = orvana::editor::fonts;
    g.fillAll (orvana::editor::colours::readoutBackground);
    g.setColour (orvana::editor::colours::readoutText);
    g.setFont (showFrequency ? fonts::standard (frequencyFontHeight)
                             : fonts::standard (noteFontHeight, juce::Font::bold));
    const auto& box = orvana::editor::layout::readouts::scopeText;
    g.drawText (getDisplayedText(), box.x, box.y, box.width, box.height, juce::Justification::centred, true);
}
