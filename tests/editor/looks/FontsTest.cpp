// The three typeface names the window uses resolve to the embedded open faces,
// whatever fonts the machine has, and give usable glyphs and metrics.
#include <gtest/gtest.h>

#include "editor/looks/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace fonts = orvana::editor::fonts;

namespace
{
// Short names for JUCE's style flags; they are bits, so bold | italic asks for both at once.
constexpr int plain = juce::Font::plain, bold = juce::Font::bold, italic = juce::Font::italic;

// The flags the face must show need not match the request: Consolas bold expects a face that is
// not bold, Arial Narrow italic a plain one and Arial Narrow bold a bold italic one.
struct FaceCase
{
    const char* name;
    int style;
    const char* family;
    bool bold, italic;   // of the face given
};

// Every style the window asks for, and the nearest embedded style for the others.
const FaceCase faceCases[] {
    { "Verdana", plain, "DejaVu Sans", false, false },
    { "Verdana", bold, "DejaVu Sans", true, false },
    { "Verdana", italic, "DejaVu Sans", false, true },
    { "Verdana", bold | italic, "DejaVu Sans", true, true },
    { "Consolas", plain, "DejaVu Sans Mono", false, false },
    { "Consolas", bold, "DejaVu Sans Mono", false, false },
    { "Arial Narrow", bold | italic, "Liberation Sans Narrow", true, true },
    { "Arial Narrow", plain, "Liberation Sans Narrow", false, false },
    { "Arial Narrow", italic, "Liberation Sans Narrow", false, false },
    { "Arial Narrow", bold, "Liberation Sans Narrow", true, true },
    { "Tahoma", plain, "DejaVu Sans", false, false },
    { "", bold, "DejaVu Sans", true, false },
};

// Label for SCOPED_TRACE, such as "Verdana style 3" for the bold italic row.
juce::String describe (const FaceCase& c)
{
    return juce::String (c.name) + " style " + juce::String (c.style);
}

/** Dark pixels of a text drawn black on white. */
int inkedPixels (const juce::Font& font, const juce::String& text)
{
    // The true argument clears the image before drawing; the text is centred, so a short string
    // lands inside it.
    juce::Image image (juce::Image::RGB, 120, 40, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.setFont (font);
    g.drawText (text, image.getBounds(), juce::Justification::centred, false);
    // Counts pixels nearer black than white; anti-aliased edge pixels count only when more than
    // half covered.
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getBrightness() < 0.5f ? 1 : 0;
    return count;
}
} // namespace

TEST (Fonts, EachNameGivesItsEmbeddedFaceWithGlyphsAndSaneMetrics)
{
    for (const auto& c : faceCases)
    {
        // Every failure in this iteration carries the row's label; an ASSERT below still ends the
        // whole test, not only this row.
        SCOPED_TRACE (describe (c).toStdString());
        const auto face = fonts::typeface (c.name, c.style);
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), juce::String (c.family));

        const juce::Font font (face);
        EXPECT_EQ (font.isBold(), c.bold) << face->getStyle();
        EXPECT_EQ (font.isItalic(), c.italic) << face->getStyle();

        // Metrics are per unit of height.
        EXPECT_GT (face->getAscent(), 0.6f);
        // Ascent between 0.6 and 1, descent above 0.1 and a sum within 0.01 of 1 mean the metrics
        // are scaled to a height of one and split it, as 0.76 and 0.24 would.
        EXPECT_LT (face->getAscent(), 1.0f);
        EXPECT_GT (face->getDescent(), 0.1f);
        EXPECT_NEAR (face->getAscent() + face->getDescent(), 1.0f, 0.01f);
        // Six capitals in the same unit must span 2 to 6 heights, about a third to one height per
        // letter.
        const auto width = face->getStringWidth ("ORVANA");
        EXPECT_GT (width, 2.0f);
        EXPECT_LT (width, 6.0f);

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // The string has 13 characters, so 13 glyphs means one glyph per character, none merged or
        // dropped.
        face->getGlyphPositions ("LP BP HP 0.5s", glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 13);
        for (int i = 0; i < glyphs.size(); ++i)
        {
            if (i == 2 || i == 5 || i == 8)
                continue;   // spaces have no outline
            // Glyph number 0 is a font's missing-character glyph, so each other character must map
            // above it and have an outline with area.
            EXPECT_GT (glyphs[i], 0) << "glyph " << i << " is missing";
            juce::Path outline;
            EXPECT_TRUE (face->getOutlineForGlyph (glyphs[i], outline));
            EXPECT_FALSE (outline.getBounds().isEmpty()) << "glyph " << i;
        }
        // Drawn through fonts::font, the path the window uses; over 40 dark pixels shows ink
        // reached the image.
        EXPECT_GT (inkedPixels (fonts::font (c.name, 13.0f, c.style), "LP 440Hz"), 40);
    }
}

TEST (Fonts, FacesAreMadeOnceAndFontsKeepThem)
{
    // Equal pointers from two calls show the face is kept and handed out again rather than built
    // per request.
    EXPECT_EQ (fonts::typeface ("Verdana", bold).get(), fonts::typeface ("Verdana", bold).get());
    // An unknown name gets the very object Verdana plain gets, not a second copy of the same
    // embedded face.
    EXPECT_EQ (fonts::typeface ("Tahoma", plain).get(), fonts::typeface ("Verdana", plain).get());
    EXPECT_NE (fonts::typeface ("Verdana", plain).get(), fonts::typeface ("Verdana", bold).get());

    // A font built here carries the embedded face through copies and changes of
    // height, so the framework never looks the name up among the system's fonts.
    auto font = fonts::font ("Consolas", 13.0f);
    EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
    font = font.withHeight (20.0f).withHorizontalScale (0.9f);
    EXPECT_EQ (font.getTypefacePtr().get(), fonts::typeface ("Consolas", plain).get());
    EXPECT_EQ (fonts::standard (14.0f, bold).getTypefacePtr().get(), fonts::typeface ("Verdana", bold).get());
}

TEST (Fonts, FacesDifferAsTheirNamesSay)
{
    const auto mono = fonts::typeface ("Consolas", plain);
    // A monospaced face advances narrow and wide letters equally, so four i's and four W's measure
    // the same.
    EXPECT_FLOAT_EQ (mono->getStringWidth ("iiii"), mono->getStringWidth ("WWWW"));

    const auto sans = fonts::typeface ("Verdana", plain);
    EXPECT_LT (sans->getStringWidth ("iiii"), 0.6f * sans->getStringWidth ("WWWW"));
    // The narrow face sets FILTER in under 90% of the regular width, the bold face in more than
    // it.
    EXPECT_LT (fonts::typeface ("Arial Narrow", plain)->getStringWidth ("FILTER"), 0.9f * sans->getStringWidth ("FILTER"));
    EXPECT_GT (fonts::typeface ("Verdana", bold)->getStringWidth ("FILTER"), sans->getStringWidth ("FILTER"));
}

TEST (Fonts, ResolveMapsTheFontsOfStockWidgetsOntoTheEmbeddedFaces)
{
    struct Case
    {
        juce::Font requested;
        const char* family;
        bool bold, italic;
    };
    // The first row has no name, like a stock widget's default font; the last has an unknown name,
    // which falls back to DejaVu Sans yet keeps italic.
    const Case cases[] {
        { juce::Font (15.0f), "DejaVu Sans", false, false },   // a stock widget's default
        { juce::Font ("Verdana", "Regular", 12.0f), "DejaVu Sans", false, false },
        { juce::Font ("Verdana", 12.0f, bold), "DejaVu Sans", true, false },
        { juce::Font ("Consolas", 13.0f, plain), "DejaVu Sans Mono", false, false },
        { juce::Font (juce::Font::getDefaultMonospacedFontName(), 11.0f, plain), "DejaVu Sans Mono", false, false },
        { juce::Font ("Arial Narrow", 13.0f, bold | italic), "Liberation Sans Narrow", true, true },
        { juce::Font ("No Such Face", 9.0f, italic), "DejaVu Sans", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested.toString().toStdString());
        const auto resolved = fonts::resolve (c.requested);
        EXPECT_EQ (resolved.getTypefacePtr()->getName(), juce::String (c.family));
        EXPECT_EQ (resolved.isBold(), c.bold);
        EXPECT_EQ (resolved.isItalic(), c.italic);
        // Only the face may change: the height comes back exactly as requested.
        EXPECT_FLOAT_EQ (resolved.getHeight(), c.requested.getHeight());
    }

    // What else the request says survives.
    auto hyperlink = juce::Font (14.0f, juce::Font::underlined).withHorizontalScale (0.8f).withExtraKerningFactor (0.05f);
    // Underline, horizontal scale and extra kerning must all pass through resolve, not only name,
    // style and height.
    const auto resolved = fonts::resolve (hyperlink);
    EXPECT_TRUE (resolved.isUnderlined());
    EXPECT_FLOAT_EQ (resolved.getHorizontalScale(), 0.8f);
    EXPECT_FLOAT_EQ (resolved.getExtraKerningFactor(), 0.05f);
}
