// The embedded pictures: each decodes to its size, the generator redraws the
// committed files byte for byte, the image cache shares one image per name,
// and the artwork lies where the controls drawn over it sit.
#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "editor/looks/Pictures.h"

#include <BinaryData.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <set>

namespace pictures = orvana::editor::pictures;
namespace layout = orvana::editor::layout;
using orvana::editor::Rect;

namespace
{
juce::String fileNameOf (const char* resourceName)
{
    return juce::String (resourceName).dropLastCharacters (4) + ".png";
}

juce::MemoryBlock embeddedBytes (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}

std::uint32_t bigEndian (const juce::MemoryBlock& bytes, size_t at)
{
    const auto* b = static_cast<const std::uint8_t*> (bytes.getData()) + at;
    return (std::uint32_t (b[0]) << 24) | (std::uint32_t (b[1]) << 16) | (std::uint32_t (b[2]) << 8) | b[3];
}
} // namespace

TEST (Pictures, EveryPictureIsAnRgbaPngThatDecodesToItsSize)
{
    ASSERT_EQ (std::size (pictures::all), 33u);
    std::set<std::string> names;
    for (const auto& entry : pictures::all)
    {
        SCOPED_TRACE (entry.name);
        EXPECT_TRUE (names.insert (entry.name).second) << "named twice";

        const auto bytes = embeddedBytes (entry.name);
        ASSERT_GT (bytes.getSize(), 33u);
        EXPECT_EQ (std::memcmp (bytes.getData(), "\x89PNG\r\n\x1a\n", 8), 0);
        EXPECT_EQ (bigEndian (bytes, 16), (std::uint32_t) entry.width);
        EXPECT_EQ (bigEndian (bytes, 20), (std::uint32_t) entry.height);
        EXPECT_EQ (static_cast<const std::uint8_t*> (bytes.getData())[24], 8);   // bits per channel
        EXPECT_EQ (static_cast<const std::uint8_t*> (bytes.getData())[25], 6);   // RGBA

        const auto image = pictures::get (entry.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), entry.width);
        EXPECT_EQ (image.getHeight(), entry.height);
        EXPECT_TRUE (image.hasAlphaChannel());
    }
}

TEST (Pictures, OneNameGivesEveryUserTheSameCachedImage)
{
    auto first = std::make_unique<juce::Image> (pictures::get ("am_macro_png"));
    const auto second = pictures::get ("am_macro_png");
    ASSERT_TRUE (second.isValid());
    EXPECT_EQ (*first, second);   // the same pixel data, decoded once
    EXPECT_NE (pictures::get ("am_quad_png"), second);

    // One user letting go leaves the other's picture whole.
    first.reset();
    EXPECT_EQ (second.getWidth(), 409);
    EXPECT_EQ (second.getPixelAt (100, 400).getAlpha(), 255);

    EXPECT_FALSE (pictures::get ("no_such_png").isValid());
    EXPECT_FALSE (pictures::get (nullptr).isValid());
}

#if defined(ORVANA_IMAGE_GENERATOR) && defined(ORVANA_IMAGE_RESOURCES)
TEST (Pictures, TheGeneratorRedrawsTheCommittedFilesByteForByte)
{
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());

    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (juce::StringArray { ORVANA_IMAGE_GENERATOR, folder.getFullPathName() }));
    const auto output = generator.readAllProcessOutput();
    // Its output ends before the process does: the exit code is there only
    // once it has ended (asked earlier, the framework answers 0).
    ASSERT_TRUE (generator.waitForProcessToFinish (10 * 60 * 1000)) << output;
    ASSERT_EQ (generator.getExitCode(), 0u) << output;

    const juce::File committed (ORVANA_IMAGE_RESOURCES);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.png"), (int) std::size (pictures::all));
    EXPECT_EQ (committed.getNumberOfChildFiles (juce::File::findFiles, "*.png"), (int) std::size (pictures::all))
        << "a picture in resources/images that nothing draws";
    for (const auto& entry : pictures::all)
    {
        SCOPED_TRACE (entry.name);
        juce::MemoryBlock drawn, stored;
        ASSERT_TRUE (folder.getChildFile (fileNameOf (entry.name)).loadFileAsData (drawn));
        ASSERT_TRUE (committed.getChildFile (fileNameOf (entry.name)).loadFileAsData (stored));
        EXPECT_TRUE (drawn == stored) << "regenerate with the orvana_regenerate_images target";
        EXPECT_TRUE (drawn == embeddedBytes (entry.name)) << "the module embeds an older picture";
    }
    folder.deleteRecursively();
}
#endif

// ---------------------------------------------------------------------------
// The artwork under the controls: probes at design points of the layout
// table, scaled to each picture's pixels.

namespace
{
enum class Looks
{
    transparent,   // nothing drawn
    pale,          // the blue-grey panel or a pale face
    dark,          // a black slot, strip, box or knob
    orange,        // a lit tab, face or lamp
    grey           // neither pale nor dark nor orange, opaque
};

const char* nameOf (Looks l)
{
    switch (l)
    {
        case Looks::transparent: return "transparent";
        case Looks::pale: return "pale";
        case Looks::dark: return "dark";
        case Looks::orange: return "orange";
        case Looks::grey: return "grey";
    }
    return "?";
}

Looks classify (juce::Colour c)
{
    if (c.getAlpha() < 8)
        return Looks::transparent;
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    if (r > g + 40 && g > b + 15)
        return Looks::orange;
    if (r < 60 && g < 60 && b < 60)
        return Looks::dark;
    if (r > 160 && g > 170 && b > 180)
        return Looks::pale;
    return Looks::grey;
}

struct Probe
{
    const char* picture;
    Rect designSize;     // what the picture is drawn into
    float x, y;          // design point
    Looks expected;
};

juce::Point<float> centre (Rect r) { return { (float) r.x + 0.5f * (float) r.width, (float) r.y + 0.5f * (float) r.height }; }

std::vector<Probe> probes()
{
    std::vector<Probe> list;
    const auto add = [&list] (const char* picture, Rect size, juce::Point<float> p, Looks expected) {
        list.push_back ({ picture, size, p.x, p.y, expected });
    };

    // Tabs: the lit one is orange, the other is not.
    struct Module { const char* macro; const char* quad; Rect size; Rect macroTab, quadTab; };
    const Module modules[] {
        { "osc_macro_png", "osc_quad_png", layout::oscMacro::bounds, layout::oscMacro::macroTab, layout::oscMacro::quadTab },
        { "am_macro_png", "am_quad_png", layout::amMacro::bounds, layout::amMacro::macroTab, layout::amMacro::quadTab },
        { "gran_macro_png", "gran_quad_png", layout::granMacro::bounds, layout::granMacro::macroTab, layout::granMacro::quadTab },
        { "plates_macro_png", "plates_quad_png", layout::platesMacro::bounds, layout::platesMacro::macroTab, layout::platesMacro::quadTab },
    };
    for (const auto& m : modules)
    {
        // Off the caption's letters: the left part of each tab's face.
        const auto inTab = [] (Rect tab) { return juce::Point<float> { (float) tab.x + 8.0f, (float) tab.y + 13.0f }; };
        add (m.macro, m.size, inTab (m.macroTab), Looks::orange);
        add (m.macro, m.size, inTab (m.quadTab), Looks::pale);
        add (m.quad, m.size, inTab (m.macroTab), Looks::pale);
        add (m.quad, m.size, inTab (m.quadTab), Looks::orange);
        add (m.macro, m.size, { 8.0f, (float) m.size.height - 8.0f }, Looks::pale);   // the panel's foot
    }

    // Oscillator pages: the black strip behind the mode buttons and the boxes behind the readouts.
    for (const auto* name : { "osc_macro_png", "osc_quad_png" })
    {
        for (const auto& button : layout::oscMacro::modeButtons)
            add (name, layout::oscMacro::bounds, centre (button), Looks::dark);
        for (const auto& readout : layout::oscMacro::pitchReadouts)
            add (name, layout::oscMacro::bounds, centre (readout), Looks::dark);
        add (name, layout::oscMacro::bounds, centre (layout::oscMacro::fmDepthKnob), Looks::pale);
    }

    // AM quad: black slots for the phase sliders; the macro page is empty there.
    for (const auto& slider : layout::amQuad::phaseSliders)
    {
        add ("am_quad_png", layout::amQuad::bounds, centre (slider), Looks::dark);
        add ("am_macro_png", layout::amMacro::bounds, { (float) slider.x + 30.0f, (float) slider.y + 5.0f }, Looks::pale);
    }

    // Plates quad: each row's tile right of its decay knob; the macro page is empty there.
    for (const auto& decay : layout::platesQuad::decayKnobs)
    {
        const juce::Point<float> tileCorner { (float) decay.right() + 9.0f, (float) decay.y + 12.0f };
        add ("plates_quad_png", layout::platesQuad::bounds, tileCorner, Looks::dark);
        add ("plates_macro_png", layout::platesMacro::bounds, tileCorner, Looks::pale);
    }

    // Mixer: the grey field behind the cells; the panel round it.
    add ("mixer_macro_png", layout::mixer::bounds, centre (layout::mixer::grid), Looks::grey);
    add ("mixer_macro_png", layout::mixer::bounds, { 20.0f, 200.0f }, Looks::pale);

    // Output: the dark sound stage under the handles; the pale panel under the knob and the boxes.
    add ("output_png", layout::output::bounds, centre (layout::output::stage).translated (20.0f, 10.0f), Looks::dark);
    add ("output_png", layout::output::bounds, { 50.0f, 250.0f }, Looks::pale);
    add ("output_png", layout::output::bounds, centre (layout::output::panBoxes[2]), Looks::pale);

    // Filter strip: pale all the way down to its last knob.
    add ("filter_png", layout::filterStrip::bounds, { 29.0f, 345.0f }, Looks::pale);
    add ("filter_png", layout::filterStrip::bounds, { 5.0f, 150.0f }, Looks::pale);

    // The plates: opaque plates under the shades, nothing between them.
    for (int plate = 0; plate < 4; ++plate)
        add ("PlatesBack_png", layout::readouts::platesPicture,
             { (float) layout::readouts::plateShades[plate][0].x + 15.0f, (float) layout::readouts::plateShades[plate][0].y + 100.0f },
             Looks::grey);
    add ("PlatesBack_png", layout::readouts::platesPicture, { 160.0f, 60.0f }, Looks::transparent);
    add ("PlatesBack_png", layout::readouts::platesPicture, { 20.0f, 100.0f }, Looks::transparent);
    add ("PlateLight_png", layout::readouts::platesPicture, { 95.0f, 180.0f }, Looks::transparent);

    // The wordmark's band.
    add ("main_png", layout::view::headerImage, { 6.0f, 6.0f }, Looks::pale);
    add ("main_png", layout::view::headerImage, { 580.0f, 50.0f }, Looks::pale);

    // Faces round the glyph the filter-type look draws; transparent margins.
    const auto glyph = centre (layout::filterTypeButton::glyph).translated (-8.0f, 0.0f);
    add ("btn_on_png", layout::filterTypeButton::face, glyph, Looks::orange);
    add ("btn_off_png", layout::filterTypeButton::face, glyph, Looks::pale);
    add ("btn_disabled_off_png", layout::filterTypeButton::face, glyph, Looks::grey);
    add ("btn_on_png", layout::filterTypeButton::face, { 3.0f, 3.0f }, Looks::transparent);

    // Dials centred where the looks put their arc centres.
    add ("big_dial_png", layout::knobs::bigDial (100), { 46.0f, 45.0f }, Looks::dark);
    add ("big_dial_png", layout::knobs::bigDial (100), { 46.0f, 45.0f - 27.0f }, Looks::pale);
    add ("big_dial_png", layout::knobs::bigDial (100), { 3.0f, 3.0f }, Looks::transparent);
    add ("medium_dial_01_png", layout::knobs::mediumDial (90), { 29.0f, 29.5f }, Looks::pale);
    add ("medium_dial_02_png", layout::knobs::mediumDial (90), { 29.0f, 29.5f }, Looks::pale);
    add ("medium_dial_01_png", layout::knobs::mediumDial (90), { 29.0f, 75.0f }, Looks::transparent);
    add ("small_dial_png", layout::knobs::smallDial (60), { 25.0f, 19.5f }, Looks::pale);
    add ("small_dial_png", layout::knobs::smallDial (60), { 25.0f, 50.0f }, Looks::transparent);
    add ("tgl_on_png", layout::filterSwitch::lamp, { 26.0f, 22.0f }, Looks::orange);
    add ("tgl_off_png", layout::filterSwitch::lamp, { 26.0f, 22.0f }, Looks::grey);
    add ("tgl_off_png", layout::filterSwitch::lamp, { 26.0f, 55.0f }, Looks::transparent);
    return list;
}
} // namespace

TEST (Pictures, ArtworkLiesUnderTheControlsThatAreDrawnOverIt)
{
    for (const auto& probe : probes())
    {
        const auto image = pictures::get (probe.picture);
        ASSERT_TRUE (image.isValid()) << probe.picture;

        // The window draws a picture from its whole area (a glyph or lamp from a
        // fixed source rectangle) into the design size.
        const auto sx = (float) image.getWidth() / (float) probe.designSize.width;
        const auto sy = (float) image.getHeight() / (float) probe.designSize.height;
        const auto px = juce::roundToInt (probe.x * sx), py = juce::roundToInt (probe.y * sy);
        const auto seen = classify (image.getPixelAt (px, py));
        EXPECT_EQ (seen, probe.expected) << probe.picture << " at design (" << probe.x << ", " << probe.y << ") is "
                                         << nameOf (seen) << ", expected " << nameOf (probe.expected)
                                         << " (pixel " << image.getPixelAt (px, py).toDisplayString (true) << ")";
    }
}
