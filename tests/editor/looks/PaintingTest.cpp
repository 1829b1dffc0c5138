// The painters: pictures drawn through their drawn-size copies look the same
// as pictures resampled on every paint, at every scale and for every picture.

#include "editor/looks/KnobLooks.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace orvana::editor;

juce::Image render (int width, int height, float scale, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xffc8d0d8)); // a page's pale panel
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g);
    return image;
}

int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (int d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(), p.getAlpha() - q.getAlpha() })
                largest = std::max (largest, std::abs (d));
        }
    return largest;
}

int paintedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y) != juce::Colour (0xffc8d0d8) ? 1 : 0;
    return count;
}

TEST (DrawnSizePictures, SameAsResamplingEveryTime)
{
    struct Case { const char* picture; Rect destination, source; };
    const Case cases[] {
        { "medium_dial_01_png", layout::knobs::mediumDial (90), layout::knobs::mediumDialSource },
        { "medium_dial_02_png", layout::knobs::mediumDial (90), layout::knobs::mediumDialSource },
        { "small_dial_png", layout::knobs::smallDial (60), layout::knobs::smallDialSource },
        { "big_dial_png", layout::knobs::bigDial (100), layout::knobs::bigDialSource },
        { "btn_on_png", layout::filterTypeButton::face, layout::filterTypeButton::faceSource },
        { "bp_png", layout::filterTypeButton::glyph, layout::filterTypeButton::glyphSource }, // window wider than the picture
        { "tgl_off_png", layout::filterSwitch::lamp, layout::filterSwitch::lampSource },
    };

    // One cache for all of them, as a look keeps one for its pictures.
    DrawnSizePictures pictures;
    for (float scale : { 1.0f, 1.5f, 0.75f, 1.0f })
        for (const auto& c : cases)
        {
            const auto picture = pictures::get (c.picture);
            ASSERT_TRUE (picture.isValid()) << c.picture;
            const auto mark = placement (c.destination, c.source);
            const auto cached = render (110, 150, scale, [&] (auto& g) { pictures.paint (g, picture, mark); });
            const auto direct = render (110, 150, scale, [&] (auto& g) { paint (g, picture, mark); });
            EXPECT_GT (paintedPixels (cached), 20) << c.picture;
            EXPECT_LE (largestDifference (cached, direct), 2) << c.picture << " at " << scale;
        }
}

TEST (DrawnSizePictures, NothingForAnInvalidPicture)
{
    DrawnSizePictures pictures;
    const auto image = render (90, 90, 1.0f, [&] (auto& g) {
        pictures.paint (g, juce::Image(), placement (layout::knobs::mediumDial (90), layout::knobs::mediumDialSource));
        paint (g, juce::Image(), placement (layout::knobs::mediumDial (90), layout::knobs::mediumDialSource));
    });
    EXPECT_EQ (paintedPixels (image), 0);
}

TEST (DrawnSizePictures, DrawnAtFullOpacityWhateverTheBrushLeftBehind)
{
    DrawnSizePictures pictures;
    const auto picture = pictures::get ("btn_on_png");
    const auto mark = placement (layout::filterTypeButton::face, layout::filterTypeButton::faceSource);
    const auto clean = render (76, 64, 1.0f, [&] (auto& g) { pictures.paint (g, picture, mark); });
    const auto afterFaintBrush = render (76, 64, 1.0f, [&] (auto& g) {
        g.setColour (juce::Colours::red.withAlpha (0.2f));
        pictures.paint (g, picture, mark);
    });
    EXPECT_EQ (largestDifference (clean, afterFaintBrush), 0);
}
} // namespace
