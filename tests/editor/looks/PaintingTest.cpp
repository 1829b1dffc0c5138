// The painters: pictures drawn through their drawn-size copies look the same
// as pictures resampled on every paint, at every scale and for every picture:
// the looks' pictures, every page picture and the plates with their shades,
// whole and under the small repaints of the display timer. The copies are
// made at the size the pictures cover at the latest scales, and a copy is
// never older than its picture.

#include "editor/controls/Vx_FourPlatesView.h"
#include "editor/looks/Colours.h"
#include "editor/looks/KnobLooks.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"
#include "editor/pages/PagePicture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace orvana::editor;

// Makes an image of the logical size times the scale, rounded, so 110 by 150 at 1.5 gives 165 by
// 225. It fills every pixel with the panel colour before the scale is applied, then hands draw a
// context that works in logical units.
juce::Image render (int width, int height, float scale, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    // paintedPixels takes this colour as its default, so anything left at it counts as unpainted.
    g.fillAll (juce::Colour (0xffc8d0d8)); // a page's pale panel
    g.addTransform (juce::AffineTransform::scale (scale));
    draw (g);
    return image;
}

// Gives the largest difference of any one channel over all pixels, from 0 to 255. Images of
// different sizes give 256, which is above every tolerance these tests use, so a size mismatch
// always fails.
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;
    const juce::Image::BitmapData p (a, juce::Image::BitmapData::readOnly), q (b, juce::Image::BitmapData::readOnly);
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto c = p.getPixelColour (x, y), d = q.getPixelColour (x, y);
            for (int e : { c.getRed() - d.getRed(), c.getGreen() - d.getGreen(), c.getBlue() - d.getBlue(), c.getAlpha() - d.getAlpha() })
                largest = std::max (largest, std::abs (e));
        }
    return largest;
}

// Counts the pixels that differ from the given colour. The default is render's fill, and the page
// and plate tests pass the background colour instead.
int paintedPixels (const juce::Image& image, juce::Colour unpainted = juce::Colour (0xffc8d0d8))
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += pixels.getPixelColour (x, y) != unpainted ? 1 : 0;
    return count;
}

// Where a component sits in the images below: an odd place, so that at 1.5 it
// starts between two pixels, as many of the window's children do.
constexpr int left = 3, top = 5;

// The clips a window repaint brings: the whole component, a knob-sized area
// inside it, one across its lower right corner.
std::vector<juce::Rectangle<int>> repaintAreas (int width, int height)
{
    // For a 90 by 90 page the middle area starts at 22, 31. The last area starts 31 and 17 pixels
    // in from the right and bottom edges but is 60 by 40, so it hangs past the corner, and callers
    // intersect it with the component.
    return { { 0, 0, width, height }, { width / 2 - 23, height / 3 + 1, 61, 47 }, { width - 31, height - 17, 60, 40 } };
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
    // The list ends on 1.0 again, so the shared cache must still draw a scale correctly after
    // other scales have come between.
    for (float scale : { 1.0f, 1.5f, 0.75f, 1.0f })
        for (const auto& c : cases)
        {
            const auto picture = pictures::get (c.picture);
            ASSERT_TRUE (picture.isValid()) << c.picture;
            // The mark pairs a destination in the component with a source in the picture; the
            // other tests read mark.destination from it.
            const auto mark = placement (c.destination, c.source);
            const auto cached = render (110, 150, scale, [&] (auto& g) { pictures.paint (g, picture, mark); });
            const auto direct = render (110, 150, scale, [&] (auto& g) { paint (g, picture, mark); });
            // Needs more than 20 painted pixels, so two paths that both draw nothing cannot pass
            // by matching.
            EXPECT_GT (paintedPixels (cached), 20) << c.picture;
            // Up to 2 levels per channel are allowed between the copy and the picture resampled on
            // each paint.
            EXPECT_LE (largestDifference (cached, direct), 2) << c.picture << " at " << scale;
        }
}

// Traces the cache through a run of scales. Two paints at 1 make one copy, because the origin sits
// on whole pixels. The first paint at 1.5 adds a second copy. The paint at 0.75 drops the scale-1
// copy. Painting at 1.5 and then 1 keeps 1.5 and brings back the size for 1, so 0.75 is dropped.
TEST (DrawnSizePictures, CopiesAtTheSizeTheyCoverForTheLatestTwoScales)
{
    DrawnSizePictures pictures;
    const auto picture = pictures::get ("medium_dial_01_png");
    ASSERT_TRUE (picture.isValid());
    const auto mark = placement (layout::knobs::mediumDial (90), layout::knobs::mediumDialSource);
    auto paintAt = [&] (float scale) {
        render (110, 150, scale, [&] (auto& g) {
            g.setOrigin (left, top);
            pictures.paint (g, picture, mark);
        });
    };
    // The physical pixels the destination touches at a scale.
    auto covered = [&] (float scale) {
        // Offsets by the origin and scales, then takes the whole pixels touched and keeps only
        // their size. At 1.5 a left edge at 3 lands on 4.5, so the container starts at 4 and can
        // be a pixel wider than the width times 1.5.
        return ((mark.destination + juce::Point<int> (left, top)).toFloat() * scale).getSmallestIntegerContainer().withZeroOrigin();
    };
    auto sizes = [&] { return pictures.copySizes (picture); };
    using Sizes = std::vector<juce::Rectangle<int>>;

    paintAt (1.0f);
    paintAt (1.0f);
    EXPECT_EQ (sizes(), Sizes { mark.destination.withZeroOrigin() });
    paintAt (1.5f);
    EXPECT_EQ (sizes(), (Sizes { mark.destination.withZeroOrigin(), covered (1.5f) }));
    // If the two sizes were equal, the 0.75 paint could reuse a copy and the drop would not show.
    ASSERT_NE (covered (1.5f), covered (0.75f));
    paintAt (0.75f);
    EXPECT_EQ (sizes(), (Sizes { covered (1.5f), covered (0.75f) })) << "the copies of scale 1 are dropped";
    paintAt (1.5f);
    paintAt (1.0f);
    EXPECT_EQ (sizes(), (Sizes { covered (1.5f), mark.destination.withZeroOrigin() }));

    // One copy for each place between two pixels a destination starts at.
    DrawnSizePictures shared;
    // At 1.5, origins 0 to 7 put the left edge on either a whole pixel or a half pixel. Eight
    // paints should therefore leave two copies, not eight.
    for (int x = 0; x < 8; ++x)
        render (110, 150, 1.5f, [&] (auto& g) {
            g.setOrigin (x, 0);
            shared.paint (g, picture, mark);
        });
    EXPECT_EQ (shared.copySizes (picture).size(), 2u);
}

// Both the cache and the direct paint are given an empty image, and the panel must stay untouched.
TEST (DrawnSizePictures, NothingForAnInvalidPicture)
{
    DrawnSizePictures pictures;
    const auto image = render (90, 90, 1.0f, [&] (auto& g) {
        pictures.paint (g, juce::Image(), placement (layout::knobs::mediumDial (90), layout::knobs::mediumDialSource));
        paint (g, juce::Image(), placement (layout::knobs::mediumDial (90), layout::knobs::mediumDialSource));
    });
    EXPECT_EQ (paintedPixels (image), 0);
}

// The faint red brush is left on the context. The picture must come out exactly as it does with a
// fresh context, showing that the brush's opacity does not reach the picture.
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
// Each page picture is drawn by paintPagePicture and compared with the picture resampled over a
// background fill. The comparison covers each scale and each repaint clip.
TEST (DrawnSizePictures, PagesSameAsResamplingEveryTime)
{
    struct Case { const char* picture; Rect page; };
    const Case cases[] {
        { "osc_macro_png", layout::view::oscPages },     { "osc_quad_png", layout::view::oscPages },
        { "mixer_macro_png", layout::view::mixerPage },  { "am_macro_png", layout::view::amPages },
        { "am_quad_png", layout::view::amPages },        { "gran_macro_png", layout::view::granPages },
        { "gran_quad_png", layout::view::granPages },    { "plates_macro_png", layout::view::platesPages },
        { "plates_quad_png", layout::view::platesPages }, { "filter_png", layout::view::filterViews[0] },
        { "output_png", layout::view::outputPage },
    };

    for (float scale : { 1.0f, 1.5f, 0.75f, 1.0f })
        for (const auto& c : cases)
        {
            const auto picture = pictures::get (c.picture);
            ASSERT_TRUE (picture.isValid()) << c.picture;
            // Only the page's width and height are used, so the page is drawn at the component's
            // own origin.
            const juce::Rectangle<int> page (c.page.width, c.page.height);
            for (const auto& area : repaintAreas (page.getWidth(), page.getHeight()))
            {
                auto inPage = [&] (const std::function<void (juce::Graphics&)>& draw) {
                    return render (page.getWidth() + 2 * left, page.getHeight() + 2 * top, scale, [&] (auto& g) {
                        g.setOrigin (left, top);
                        // The clip is cut to the page, because the corner area hangs outside it.
                        g.reduceClipRegion (area.getIntersection (page));
                        draw (g);
                    });
                };
                const auto fast = inPage ([&] (auto& g) { paintPagePicture (g, picture, page); });
                const auto resampled = inPage ([&] (auto& g) {
                    g.fillAll (Vx_BackgroundColour);
                    paint (g, picture, { page, picture.getBounds() });
                });
                // More pixels must differ from the background than the clip is wide, so even the
                // small clips show real picture content.
                EXPECT_GT (paintedPixels (fast, Vx_BackgroundColour), area.getIntersection (page).getWidth()) << c.picture;
                EXPECT_LE (largestDifference (fast, resampled), 2) << c.picture << " at " << scale << " in " << area.toString();
            }
        }
}

TEST (DrawnSizePictures, PlatesAndShadesSameAsResamplingEveryTime)
{
    namespace readouts = layout::readouts;
    Vx_FourPlatesView plates;
    plates.setBounds (toRectangle (layout::view::fourPlatesView).withZeroOrigin());
    // Plate 1 is left at zero, so the branch that skips a dark plate's shades is run.
    const float levels[4] { 0.9f, 0.0f, 0.3f, 1.0f };
    for (int i = 0; i < 4; ++i)
        plates.setPlateLevel (i, levels[i]);
    ASSERT_GT (plates.getPlateLevel (0), 0.0f);

    const auto platesPicture = pictures::get ("PlatesBack_png"), lightPicture = pictures::get ("PlateLight_png");
    ASSERT_TRUE (platesPicture.isValid() && lightPicture.isValid());
    const auto mark = placement (readouts::platesPicture, readouts::platesPictureSource);

    // The whole view is repainted, then each plate's own repaint area cut to the view, as the
    // display timer repaints them.
    std::vector<juce::Rectangle<int>> areas { plates.getLocalBounds() };
    for (const auto& a : readouts::plateRepaintAreas)
        areas.push_back (toRectangle (a).getIntersection (plates.getLocalBounds()));

    // The same view at each scale in turn, back to the first: its backdrop
    // copy follows. Drawn layer by layer through the drawn-size copies, every
    // pixel is the same as the view paints it, the ones its edge crosses too.
    for (float scale : { 1.0f, 1.5f, 0.75f, 1.0f })
        for (const auto& area : areas)
        {
            auto inWindow = [&] (const std::function<void (juce::Graphics&)>& draw) {
                return render (plates.getWidth() + 2 * left, plates.getHeight() + 2 * top, scale, [&] (auto& g) {
                    g.setOrigin (left, top);
                    g.reduceClipRegion (area);
                    draw (g);
                });
            };
            // This is the view's own paint. The two references below rebuild it layer by layer:
            // backdrop, light, then a shade for each lit plate.
            const auto fast = inWindow ([&] (auto& g) { plates.paintEntireComponent (g, true); });
            const auto resampled = inWindow ([&] (auto& g) {
                // The reference is clipped to the view, as its own painting is, so a repaint area
                // reaching past the edge adds nothing.
                g.reduceClipRegion (plates.getLocalBounds());
                g.fillAll (Vx_BackgroundColour);
                paint (g, platesPicture, mark);
                paint (g, lightPicture, mark);
                for (int i = 0; i < 4; ++i)
                    if (plates.getPlateLevel (i) > 0.0f)
                    {
                        g.setColour (Vx_FourPlatesView::shadeColour (plates.getPlateLevel (i)));
                        for (const auto& r : readouts::plateShades[i])
                            g.fillRect (toRectangle (r));
                    }
            });
            // Layered draws the same layers through windowPictures(). It must match the view
            // exactly, with a tolerance of zero, so the view's copies and these must agree pixel
            // for pixel.
            const auto layered = inWindow ([&] (auto& g) {
                g.reduceClipRegion (plates.getLocalBounds());
                g.fillAll (Vx_BackgroundColour);
                windowPictures().paint (g, platesPicture, mark);
                windowPictures().paint (g, lightPicture, mark);
                for (int i = 0; i < 4; ++i)
                    if (plates.getPlateLevel (i) > 0.0f)
                    {
                        g.setColour (Vx_FourPlatesView::shadeColour (plates.getPlateLevel (i)));
                        for (const auto& r : readouts::plateShades[i])
                            g.fillRect (toRectangle (r));
                    }
            });
            EXPECT_GT (paintedPixels (fast, Vx_BackgroundColour), area.getWidth());
            EXPECT_LE (largestDifference (fast, resampled), 2) << "at " << scale << " in " << area.toString();
            EXPECT_EQ (largestDifference (fast, layered), 0) << "at " << scale << " in " << area.toString();
        }
}

TEST (DrawnSizePictures, ACopyIsNeverOlderThanItsPicture)
{
    DrawnSizePictures pictures;
    // The 20 by 20 source is drawn into a 10 by 10 destination, so each drawn pixel comes from a
    // reduced copy.
    const PictureMark mark { { 0, 0, 10, 10 }, { 0, 0, 20, 20 } };
    auto drawn = [&] (const juce::Image& picture) {
        // The centre pixel stands for the whole picture, since each picture here is one flat
        // colour.
        return render (10, 10, 1.0f, [&] (auto& g) { pictures.paint (g, picture, mark); }).getPixelAt (5, 5);
    };

    // Drawn into after its copy was made.
    juce::Image picture (juce::Image::ARGB, 20, 20, false);
    picture.clear (picture.getBounds(), juce::Colours::red);
    EXPECT_EQ (drawn (picture), juce::Colours::red);
    {
        // The block ends the Graphics before the next paint. The cache must then see the picture's
        // new contents and not its red copy.
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::blue);
    }
    EXPECT_EQ (drawn (picture), juce::Colours::blue);

    // Released, and new pictures of the same size made (where the old one's
    // pixels were, as a rule).
    for (int i = 0; i < 8; ++i)
    {
        // The eight colours are spread around the hue circle, so each is distinct from the colour
        // of the previous round.
        const auto colour = juce::Colour::fromHSV ((float) i / 8.0f, 0.8f, 0.9f, 1.0f);
        juce::Image another (juce::Image::ARGB, 20, 20, false);
        another.clear (another.getBounds(), colour);
        // Each image is released at the end of its round. A cache that matched a new image to an
        // old copy would draw the previous round's colour here.
        EXPECT_EQ (drawn (another), colour) << i;
    }
}
} // namespace
