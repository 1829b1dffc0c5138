#pragma once

#include <array>
#include <cstdint>

namespace orvana
{
// Interval tables of the oscillator pitch modes.
//
// The chord table has one row per "chordtype" setting: the semitones of the
// second, third and fourth note above the root. Row 0 is a unison.
// The mode table has one row per "modalmode" setting minus one: the semitones
// of degrees 2 to 7 above the key.
//
// Settings arrive from the state tree as plain ints and may hold anything (a
// tree that lacks the key reads 0). The lookups below never read outside their
// table: a chord type outside 0..35 plays the unison row 0, and a mode row
// outside 0..6 plays row 0 (Ionian).
namespace voices::pitch
{
inline constexpr int numChordTypes = 36;
inline constexpr int numModes = 7;
inline constexpr int numKeys = 12;

using ChordIntervals = std::array<std::int32_t, 3>;
using ModeIntervals = std::array<std::int32_t, 6>;

inline constexpr std::array<ChordIntervals, numChordTypes> chordIntervalTable { {
    { 0, 0, 0 },
    { 4, 7, 12 },  // 1 MAJOR
    { 4, 6, 12 },  // 2 MAJORb5
    { 4, 8, 12 },  // 3 MAJOR#5
    { 3, 7, 12 },  // 4 MINOR
    { 3, 6, 12 },  // 5 MINORb5
    { 3, 8, 12 },  // 6 MINOR#5
    { 3, 6, 12 },  // 7 DIMINISHED
    { 4, 8, 12 },  // 8 AUGMENTED
    { 2, 7, 12 },  // 9 SUS2
    { 5, 7, 12 },  // 10 SUS4
    { 4, 7, 11 },  // 11 MAJOR7
    { 4, 7, 9 },   // 12 MAJOR6
    { 5, 7, 11 },  // 13 MAJOR7sus4
    { 5, 7, 9 },   // 14 MAJOR6sus4
    { 4, 6, 11 },  // 15 MAJOR7#11
    { 4, 6, 11 },  // 16 MAJOR7b5
    { 4, 8, 11 },  // 17 MAJOR7#5
    { 3, 7, 10 },  // 18 MINOR7
    { 3, 7, 8 },   // 19 MINOR6
    { 5, 7, 10 },  // 20 MINOR7sus4
    { 5, 7, 8 },   // 21 MINOR6sus4
    { 3, 6, 10 },  // 22 MINOR7b5
    { 3, 8, 10 },  // 23 MINOR7#5
    { 3, 7, 11 },  // 24 MINORMaj7
    { 3, 7, 9 },   // 25 MINORMaj6
    { 3, 6, 11 },  // 26 MINORMaj7b5
    { 3, 8, 11 },  // 27 MINORMaj7#5
    { 4, 7, 10 },  // 28 DOMINANT7
    { 5, 7, 10 },  // 29 DOMINANT7sus4
    { 4, 6, 10 },  // 30 DOMINANT7b5
    { 4, 8, 10 },  // 31 DOMINANT7#5
    { 4, 6, 10 },  // 32 DOMINANT7#11
    { 3, 6, 10 },  // 33 MINOR7b5
    { 3, 6, 9 },   // 34 DIMINISHED7
    { 3, 6, 11 },  // 35 DIMMaj7
} };

inline constexpr std::array<ModeIntervals, numModes> modeIntervalTable { {
    { 2, 4, 5, 7, 9, 11 }, // Ionian
    { 2, 3, 5, 7, 9, 10 }, // Dorian
    { 1, 3, 5, 7, 8, 10 }, // Phrygian
    { 2, 4, 6, 7, 9, 11 }, // Lydian
    { 2, 4, 5, 7, 9, 10 }, // Mixolydian
    { 2, 3, 5, 7, 8, 10 }, // Aeolian
    { 1, 3, 5, 6, 8, 10 }, // Locrian
} };

// Safe index of a chord type: itself inside 0..35, else 0.
constexpr int chordRow (int chordType) noexcept
{
    return (chordType >= 0 && chordType < numChordTypes) ? chordType : 0;
}

// Safe index of a mode row: itself inside 0..6, else 0 (Ionian).
constexpr int modeRow (int row) noexcept
{
    return (row >= 0 && row < numModes) ? row : 0;
}

// Safe key: itself inside 0..11, else 0 (C).
constexpr int modalKey (int key) noexcept
{
    return (key >= 0 && key < numKeys) ? key : 0;
}

constexpr const ChordIntervals& chordIntervals (int chordType) noexcept
{
    return chordIntervalTable[static_cast<std::size_t> (chordRow (chordType))];
}

constexpr const ModeIntervals& modeIntervals (int row) noexcept
{
    return modeIntervalTable[static_cast<std::size_t> (modeRow (row))];
}

// Display names, as the oscillator pages list them ("MAJOR", "Dorian", ...).
// Out-of-range values give the name of the row that actually plays.
const char* chordName (int chordType) noexcept;
const char* modeName (int row) noexcept;
} // namespace voices::pitch
} // namespace orvana
