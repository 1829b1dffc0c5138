// The pitch readouts, the gain-reduction lamps and the plates picture's shades.

#include <gtest/gtest.h>

#include "editor/controls/Vx_FourPlatesView.h"
#include "editor/controls/Vx_GainRedLight.h"
#include "editor/controls/Vx_Scope.h"
#include "editor/window/EditorTestSupport.h"

#include <cmath>
#include <limits>

using orvana::test::ScopedRepaintSpy;

// Reads each case as a rule: below 1000 Hz the text is whole hertz with the fraction cut off, not
// rounded (999.999 gives "999Hz", 7.5 gives "7Hz"). From 1000 Hz up it is kilohertz with one
// decimal, rounded (1234.5 gives "1.2kHz", 19999 gives "20.0kHz"). Anything at or below 7 Hz,
// negative, NaN or infinite shows "-".
TEST (PitchReadout, FrequencyTexts)
{
    struct Case { float hz; const char* text; };
    const Case cases[] {
        { 440.0f, "440Hz" },   { 1234.5f, "1.2kHz" }, { 1000.0f, "1.0kHz" }, { 999.5f, "999Hz" },
        { 999.999f, "999Hz" }, { 7.0f, "-" },         { 7.5f, "7Hz" },       { 5.0f, "-" },
        { 0.0f, "-" },         { -440.0f, "-" },      { 19999.0f, "20.0kHz" },
        { std::numeric_limits<float>::quiet_NaN(), "-" }, { std::numeric_limits<float>::infinity(), "-" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        EXPECT_EQ (Vx_Scope::frequencyText (c.hz), c.text);
    }
}

// Note 60 is C4, and the octave steps every 12 notes from there: 12 gives C0, 1 gives Db-1, and
// 127 (ten octaves plus 7) gives G9. Accidentals are spelled as flats. Note 0 and negatives show
// "-" rather than a C-1.
TEST (PitchReadout, NoteTexts)
{
    struct Case { int note; const char* text; };
    const Case cases[] { { 60, "C4" }, { 61, "Db4" }, { 12, "C0" }, { 127, "G9" }, { 1, "Db-1" },
                         { 0, "-" },   { -5, "-" },   { 69, "A4" }, { 70, "Bb4" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        EXPECT_EQ (Vx_Scope::displayText (0.0f, c.note, false), c.text);
    }
}

// The scope keeps either a note or a frequency, never both: setting one zeroes the other. The
// display mode only picks which one is shown, so the one that was cleared shows "-".
TEST (PitchReadout, AFrequencyReplacesTheNoteAndBack)
{
    Vx_Scope scope;
    EXPECT_EQ (scope.getDisplayedText(), "-");

    scope.setNote (60);
    EXPECT_EQ (scope.getDisplayedText(), "C4");
    EXPECT_EQ (scope.noteName(), "C4");

    scope.setFrequency (440.0f);
    EXPECT_EQ (scope.getNote(), 0);
    EXPECT_EQ (scope.getDisplayedText(), "-"); // still in note display

    scope.setShowFrequency (true);
    EXPECT_EQ (scope.getDisplayedText(), "440Hz");

    scope.setNote (61);
    EXPECT_EQ (scope.getFrequency(), 0.0f);
    EXPECT_EQ (scope.getDisplayedText(), "-");
    scope.setShowFrequency (false);
    EXPECT_EQ (scope.getDisplayedText(), "Db4");
}

TEST (PitchReadout, RepaintsOnlyWhenItsTextOrModeChanges)
{
    juce::Component parent;
    Vx_Scope scope;
    parent.setBounds (0, 0, 100, 100);
    parent.addAndMakeVisible (scope);
    scope.setBounds (10, 10, 42, 30);
    ScopedRepaintSpy spy (scope);

    scope.setNote (60);
    EXPECT_EQ (spy.count(), 1);
    scope.setNote (60);
    EXPECT_EQ (spy.count(), 1);
    scope.setShowFrequency (true);   // shows "-" now, in the other font
    EXPECT_EQ (spy.count(), 2);
    scope.setFrequency (440.2f);
    scope.setFrequency (440.7f);     // the same whole hertz
    EXPECT_EQ (spy.count(), 3);
}

TEST (PitchReadout, PaintsWhiteTextOnBlack)
{
    Vx_Scope scope;
    scope.setBounds (0, 0, 42, 30);
    scope.setNote (60);
    // A 42x30 component snapshotted at scale 2 gives an 84x60 image, 5040 pixels. So the black
    // check below needs more than 2520 of them.
    const auto image = scope.createComponentSnapshot (scope.getLocalBounds(), true, 2.0f);
    int white = 0, black = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            white += c.getBrightness() > 0.9f;
            black += c == juce::Colours::black;
        }
    EXPECT_GT (white, 20);   // the glyphs of "C4"
    EXPECT_GT (black, image.getWidth() * image.getHeight() / 2);
}

// In the table, 0.95 lights nothing and 0.9499 lights one lamp, so a lamp lights strictly below
// its threshold. Each lower gain adds lamps down to five at 0.1 and 0.0, and lamp i is lit exactly
// when i is below the count. A NaN gain lights no lamp.
TEST (GainLamps, LightBelowTheirThresholds)
{
    struct Case { float gain; int lit; };
    const Case cases[] { { 1.0f, 0 }, { 0.95f, 0 }, { 0.9499f, 1 }, { 0.8f, 1 }, { 0.75f, 2 }, { 0.65f, 3 },
                         { 0.55f, 4 }, { 0.5f, 4 }, { 0.1f, 5 }, { 0.0f, 5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gain);
        int lit = 0;
        for (int i = 0; i < 5; ++i)
        {
            const bool on = Vx_GainRedLight::litAt (i, c.gain);
            // Lamps light from the top down.
            EXPECT_EQ (on, i < c.lit) << "lamp " << i;
            lit += on;
        }
        EXPECT_EQ (lit, c.lit);
    }
    EXPECT_FALSE (Vx_GainRedLight::litAt (0, std::numeric_limits<float>::quiet_NaN()));
}

TEST (GainLamps, PaintGreyOrOrange)
{
    Vx_GainRedLight lamp;
    lamp.setBounds (0, 0, 3, 3);
    // The centre of a 3x3 lamp is read, so the comparison is against the lamp's fill rather than
    // its edge. Lit, the fill is the same orange the mode button uses for its "on" text.
    auto centre = [&lamp] { return lamp.createComponentSnapshot (lamp.getLocalBounds()).getPixelAt (1, 1); };
    EXPECT_EQ (centre(), juce::Colour::fromFloatRGBA (0.3f, 0.3f, 0.3f, 1.0f));
    lamp.setLit (true);
    EXPECT_EQ (centre(), juce::Colour (0xffe68c56));
}

TEST (PlateShades, RiseToHalfTheLevelAndDecayUntilSettled)
{
    juce::Component parent;
    Vx_FourPlatesView plates;
    parent.setBounds (0, 0, 600, 300);
    parent.addAndMakeVisible (plates);
    plates.setBounds (0, 0, 590, 223);
    ScopedRepaintSpy spy (plates);

    // The input is clamped to 1 and the shade shows half the level, so 2.0 gives 0.5.
    plates.setPlateLevel (0, 2.0f);   // clamps to 1
    EXPECT_FLOAT_EQ (plates.getPlateLevel (0), 0.5f);
    EXPECT_EQ (spy.count(), 1);
    // Bottom edge 8 + 215 = 223, the component's own height.
    EXPECT_EQ (spy.area(), juce::Rectangle<int> (43, 8, 104, 215)); // clipped to the component

    float expected = 0.5f;
    int repaints = 1;
    // With silence the shade falls by a factor of 0.8 per call, repainting each time: 0.5, 0.4,
    // 0.32 and so on. The loop runs 21 times, because 0.5 × 0.8^21 ≈ 0.0046 is the first value at
    // or below 0.005. The shade then rests at about 0.0046.
    while (expected > 0.005f)
    {
        expected *= 0.8f;
        plates.setPlateLevel (0, 0.0f);
        ++repaints;
        ASSERT_FLOAT_EQ (plates.getPlateLevel (0), expected);
        ASSERT_EQ (spy.count(), repaints);
    }
    // Settled: more silence changes and repaints nothing.
    plates.setPlateLevel (0, 0.0f);
    // A NaN level counts as silence too.
    plates.setPlateLevel (0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (spy.count(), repaints);
    EXPECT_FLOAT_EQ (plates.getPlateLevel (0), expected);

    // A steady level keeps the shade where it is; the other plates are untouched.
    plates.setPlateLevel (3, 0.6f);
    const int afterRise = spy.count();
    plates.setPlateLevel (3, 0.6f);
    // A steady input of 0.6 holds the shade at half of it, and repeating the same level repaints
    // nothing.
    EXPECT_FLOAT_EQ (plates.getPlateLevel (3), 0.3f);
    EXPECT_EQ (spy.count(), afterRise);
    EXPECT_FLOAT_EQ (plates.getPlateLevel (1), 0.0f);

    // A residue far below anything the shade can show (a bus whose filters
    // never quite reach zero) counts as silence: the shade settles and stays.
    const int beforeResidue = spy.count();
    for (int tick = 0; tick < 100; ++tick)
        plates.setPlateLevel (2, tick % 2 == 0 ? 1.7e-37f : 3.0e-6f);
    EXPECT_EQ (spy.count(), beforeResidue);
    EXPECT_FLOAT_EQ (plates.getPlateLevel (2), 0.0f);
}

// Indices -1 and 4, and a repaint of plate 7, leave all four levels at zero.
TEST (PlateShades, IndicesOutsideTheFourDoNothing)
{
    Vx_FourPlatesView plates;
    plates.setBounds (0, 0, 590, 223);
    plates.setPlateLevel (-1, 1.0f);
    plates.setPlateLevel (4, 1.0f);
    plates.repaintPlate (7);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (plates.getPlateLevel (i), 0.0f);
}

TEST (PlateShades, DarkenTheirPlateOnly)
{
    Vx_FourPlatesView plates;
    plates.setBounds (0, 0, 590, 223);
    const auto before = plates.createComponentSnapshot (plates.getLocalBounds());
    plates.setPlateLevel (1, 1.0f);
    const auto after = plates.createComponentSnapshot (plates.getLocalBounds());

    // Inside plate 2's first rectangle the shade blends over the picture; plate 1 is as it was.
    const auto shadeColour = juce::Colour::fromFloatRGBA (0.08f, 0.088f, 0.095f, 0.5f);
    // An input of 1 gives a shade of 0.5, which matches the 0.5 alpha of the colour blended here.
    // A tolerance of 2 per channel covers blend rounding. Pixel (200, 50) lies in the plate at
    // index 1, and (100, 50) in the plate at index 0.
    const auto expected = before.getPixelAt (200, 50).overlaidWith (shadeColour);
    const auto shaded = after.getPixelAt (200, 50);
    EXPECT_NEAR (shaded.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (shaded.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (shaded.getBlue(), expected.getBlue(), 2);
    EXPECT_LT (shaded.getBrightness(), before.getPixelAt (200, 50).getBrightness());
    EXPECT_EQ (after.getPixelAt (100, 50), before.getPixelAt (100, 50));
}
