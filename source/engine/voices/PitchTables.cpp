/*
 * Gives the display names of the chord and mode rows, indexed through the same row clamps as the
 * interval tables, so an out-of-range setting names the row that plays.
 */
#include "engine/voices/PitchTables.h"

namespace orvana::voices::pitch
{
namespace
{
// Must follow chordIntervalTable row for row, row 0 being the unison.
constexpr std::array<const char*, numChordTypes> chordNames {
    "",
    "MAJOR", "MAJORb5", "MAJOR#5", "MINOR", "MINORb5", "MINOR#5", "DIMINISHED",
    "AUGMENTED", "SUS2", "SUS4", "MAJOR7", "MAJOR6", "MAJOR7sus4", "MAJOR6sus4",
    "MAJOR7#11", "MAJOR7b5", "MAJOR7#5", "MINOR7", "MINOR6", "MINOR7sus4",
    "MINOR6sus4", "MINOR7b5", "MINOR7#5", "MINORMaj7", "MINORMaj6", "MINORMaj7b5",
    "MINORMaj7#5", "DOMINANT7", "DOMINANT7sus4", "DOMINANT7b5", "DOMINANT7#5",
    "DOMINANT7#11", "MINOR7b5", "DIMINISHED7", "DIMMaj7",
};

constexpr std::array<const char*, numModes> modeNames {
    "Ionian", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Aeolian", "Locrian",
};
} // namespace

const char* chordName (int chordType) noexcept
{
    return chordNames[static_cast<std::size_t> (chordRow (chordType))];
}

const char* modeName (int row) noexcept
{
    return modeNames[static_cast<std::size_t> (modeRow (row))];
}
} // namespace orvana::voices::pitch
