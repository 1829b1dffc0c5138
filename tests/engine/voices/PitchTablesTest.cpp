/*
 * Checks the pitch lookup tables: chord and mode rows by index with their names, the shape of
 * every mode row, and key clamping. Each test loops over a fixed case table and compares the
 * lookup functions against literal rows, and out-of-range inputs, including the int extremes, must
 * fall back to row 0.
 */
#include "engine/voices/PitchTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
using namespace orvana;

// One expected chord row: the chord type index, its three intervals above the root and its name.
// Type 0 is the unison row with an empty name.
struct ChordRowCase
{
    int chordType;
    voices::pitch::ChordIntervals intervals;
    std::string name;
};

TEST (PitchTables, ChordRowsAndOutOfRangeTypes)
{
    const ChordRowCase cases[] = {
        { 0, { 0, 0, 0 }, "" },
        { 1, { 4, 7, 12 }, "MAJOR" },
        { 7, { 3, 6, 12 }, "DIMINISHED" },
        { 12, { 4, 7, 9 }, "MAJOR6" },
        { 19, { 3, 7, 8 }, "MINOR6" },
        { 27, { 3, 8, 11 }, "MINORMaj7#5" },
        { 32, { 4, 6, 10 }, "DOMINANT7#11" },
        { 35, { 3, 6, 11 }, "DIMMaj7" },
        // Anything outside 0..35 plays the unison row.
        { 36, { 0, 0, 0 }, "" },
        { -1, { 0, 0, 0 }, "" },
        { INT_MAX, { 0, 0, 0 }, "" },
        { INT_MIN, { 0, 0, 0 }, "" },
    };

    for (const auto& c : cases)
    {
        // Tags any failure inside the loop with the chord type, since all cases report under one
        // test.
        SCOPED_TRACE (c.chordType);
        EXPECT_EQ (voices::pitch::chordIntervals (c.chordType), c.intervals);
        EXPECT_EQ (std::string (voices::pitch::chordName (c.chordType)), c.name);
    }
}

TEST (PitchTables, ModeRowsAndOutOfRangeRows)
{
    struct Case
    {
        int row;
        voices::pitch::ModeIntervals intervals;
        std::string name;
    };

    const Case cases[] = {
        { 0, { 2, 4, 5, 7, 9, 11 }, "Ionian" },
        { 1, { 2, 3, 5, 7, 9, 10 }, "Dorian" },
        { 2, { 1, 3, 5, 7, 8, 10 }, "Phrygian" },
        { 3, { 2, 4, 6, 7, 9, 11 }, "Lydian" },
        { 4, { 2, 4, 5, 7, 9, 10 }, "Mixolydian" },
        { 5, { 2, 3, 5, 7, 8, 10 }, "Aeolian" },
        { 6, { 1, 3, 5, 6, 8, 10 }, "Locrian" },
        // Anything outside 0..6 plays Ionian ("modalmode" 0 from a tree
        // without the key arrives here as -1).
        { -1, { 2, 4, 5, 7, 9, 11 }, "Ionian" },
        { 7, { 2, 4, 5, 7, 9, 11 }, "Ionian" },
        { INT_MIN, { 2, 4, 5, 7, 9, 11 }, "Ionian" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        EXPECT_EQ (voices::pitch::modeIntervals (c.row), c.intervals);
        EXPECT_EQ (std::string (voices::pitch::modeName (c.row)), c.name);
    }
}

TEST (PitchTables, EveryModeIsADiatonicScaleInsideOneOctave)
{
    // Seven degrees rising within the octave, no step larger than a whole
    // tone: the MODAL search relies on "the note or the semitone below it is
    // in the scale".
    for (const auto& row : voices::pitch::modeIntervalTable)
    {
        // Starting at 0 measures the first degree from the root, so it too must be above 0 and at
        // most 2 semitones up.
        int previous = 0;
        for (int interval : row)
        {
            EXPECT_GT (interval, previous);
            EXPECT_LE (interval - previous, 2);
            previous = interval;
        }
        // The closing step from the top degree to the octave is also bounded, e.g. Ionian 11 to 12
        // is 1 and Dorian 10 to 12 is 2.
        EXPECT_LE (12 - previous, 2);
    }
}

TEST (PitchTables, KeysOutsideTheOctaveBecomeC)
{
    // Pairs of key and expected result: keys 0..11 pass through unchanged and every other key
    // becomes 0.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 11, 11 }, { 5, 5 }, { -1, 0 }, { 12, 0 }, { INT_MIN, 0 } };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ (voices::pitch::modalKey (key), expected) << key;
}
} // namespace
