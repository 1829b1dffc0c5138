#pragma once

#include "editor/Layout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The marks the looks are made of. A look decides its marks in a pure function
// (no juce::Graphics) and its draw override paints what that function returns,
// in the look's own order, with the painters below.
namespace orvana::editor
{
/** A font by typeface name, height and style; an empty name is the window's
    default typeface. Resolved through the embedded faces when painted. */
struct FontSpec
{
    juce::String typeface;
    float height = 12.0f;
    int style = juce::Font::plain;

    juce::Font toFont() const;
    bool operator== (const FontSpec&) const = default;
};

/** How a text is fitted into its box. */
enum class TextFit
{
    fittedOneLine,  // the framework's fitted text, one line
    ellipsis        // one line, shortened with an ellipsis when too long
};

struct TextMark
{
    juce::String text;
    FontSpec font;
    juce::Colour colour;
    juce::Rectangle<int> area;
    juce::Justification justification { juce::Justification::centred };
    TextFit fit = TextFit::fittedOneLine;
};

/** An arc about a centre, stroked with curved joints and rounded ends. Angles
    in radians, clockwise from twelve o'clock. */
struct ArcMark
{
    juce::Point<float> centre;
    float radius = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    float width = 1.0f;
    juce::Colour colour;
};

/** A rounded bar given in its own coordinates (pointing up), turned by `angle`
    about its origin, moved to `centre` and filled. */
struct PointerMark
{
    juce::Rectangle<float> body;
    float cornerSize = 1.5f;
    float angle = 0.0f;
    juce::Point<float> centre;
    juce::Colour colour;

    juce::AffineTransform transform() const noexcept;
    /** Where the middle of the bar's outer end lands. */
    juce::Point<float> tip() const noexcept;
};

/** A polyline whose corners are rounded, stroked with mitred joints and flat
    ends; with `closed` it is a closed shape and is filled instead. */
struct GlyphMark
{
    std::vector<juce::Point<float>> points;
    float cornerSize = 2.0f;
    float width = 1.0f;
    juce::FillType fill;
    bool closed = false;

    juce::Path path() const;
};

/** A filled ellipse. */
struct DiscMark
{
    juce::Rectangle<float> bounds;
    juce::FillType fill;
};

/** A filled rectangle, rounded when `cornerSize` is above 0. */
struct FillMark
{
    juce::Rectangle<float> bounds;
    float cornerSize = 0.0f;
    juce::Colour colour;
};

/** A rectangle outlined with a line of `lineWidth`, rounded when `cornerSize` is above 0. */
struct OutlineMark
{
    juce::Rectangle<float> bounds;
    float cornerSize = 0.0f;
    float lineWidth = 1.0f;
    juce::Colour colour;
};

/** Which part of a picture is drawn where. */
struct PictureMark
{
    juce::Rectangle<int> destination;
    juce::Rectangle<int> source;
};

/** A rectangle of the layout table as the framework's. */
inline juce::Rectangle<int> toRectangle (Rect r) noexcept { return { r.x, r.y, r.width, r.height }; }

/** A picture placement from the layout table. */
inline PictureMark placement (Rect destination, Rect source) noexcept
{
    return { toRectangle (destination), toRectangle (source) };
}

void paint (juce::Graphics&, const TextMark&);
void paint (juce::Graphics&, const ArcMark&);
void paint (juce::Graphics&, const PointerMark&);
void paint (juce::Graphics&, const GlyphMark&);
void paint (juce::Graphics&, const DiscMark&);
void paint (juce::Graphics&, const FillMark&);
void paint (juce::Graphics&, const OutlineMark&);
/** Draws nothing for an invalid picture (one that has not been embedded). */
void paint (juce::Graphics&, const juce::Image&, const PictureMark&);

/** Keeps the pictures a look draws also at the size they cover on the screen:
    a copy resampled once, as the framework resamples the picture, to the
    physical pixels its destination covers (its drawn size times the window's
    scale, starting where the destination starts between two pixels), and
    then blended pixel for pixel instead of resampling the twice-as-large
    picture on every repaint (the display timer repaints dozens of knobs every
    50 ms). The copies are made on first use; one per picture, source, size,
    scale and position between pixels, so the dozens of knobs that share a
    dial at one size share a few copies of it.

    Copies are kept for the two scales painted last (two windows at different
    sizes); a third scale drops the older set, so resizing a window leaves
    only the copies of its new size. A copy does not keep its picture alive:
    it is dropped when the picture's pixels are released, and also when they
    are drawn into (it would be stale). A context that is turned or mirrored,
    or not the framework's software renderer, gets the picture itself.
    Message thread only, like all painting. */
class DrawnSizePictures final : private juce::ImagePixelData::Listener
{
public:
    DrawnSizePictures() = default;
    ~DrawnSizePictures() override;

    void paint (juce::Graphics&, const juce::Image& picture, const PictureMark&);

    /** The sizes, in physical pixels, of the copies held of a picture. */
    std::vector<juce::Rectangle<int>> copySizes (const juce::Image& picture) const;

private:
    /** How a copy lies on the screen: the physical scale and where its
        destination starts between two pixels. */
    struct Placing
    {
        float scaleX = 1.0f, scaleY = 1.0f, offsetX = 0.0f, offsetY = 0.0f;
        bool operator== (const Placing&) const = default;
    };
    struct Copy
    {
        juce::ImagePixelData* picture;
        juce::Image copy;
        juce::Rectangle<int> source, size;
        Placing placing;
    };
    std::vector<Copy> copies;
    std::vector<std::pair<float, float>> recentScales; // the latest first

    const Copy& copyFor (const juce::Image& picture, const PictureMark&, const Placing&);
    void useScale (float scaleX, float scaleY);
    void imageDataChanged (juce::ImagePixelData*) override;
    void imageDataBeingDeleted (juce::ImagePixelData*) override;
    void forget (juce::ImagePixelData*);

    JUCE_DECLARE_NON_COPYABLE (DrawnSizePictures)
};

/** A component's backdrop (its background and the pictures over it, which
    stay the same from one repaint to the next) kept as one opaque copy of the
    physical pixels the component covers whole, so that a repaint blends one
    picture instead of filling and blending each layer. Made when the
    component paints a second time lying on the pixels as it did the first
    (a window opening paints each component once), and again whenever it lies
    differently (another scale, size or position between two pixels); dropped
    with its owner.

    The pixels the component's edge crosses (at a scale that puts the edge
    between two pixels) blend the layers over what lies beneath, so they are
    painted layer by layer, as is everything in a context that is not the
    framework's software renderer or that turns or mirrors. Either way each
    pixel ends up as painting the layers would leave it. Message thread only. */
class BackdropCopy final
{
public:
    /** Paints the backdrop of a component whose local bounds are `bounds`;
        `layers` paints it layer by layer (the same for the same placing) and
        must cover every pixel of `bounds` it paints whole with opaque colour. */
    void paint (juce::Graphics&, juce::Rectangle<int> bounds, const std::function<void (juce::Graphics&)>& layers);

private:
    juce::Image copy;
    // From the component to the copy's pixels, and the copy's size, as last painted.
    juce::AffineTransform placing;
    juce::Rectangle<int> placedSize;
};

/** The drawn-size copies of every picture the window draws (the header, the
    plates, the pages, and the dials, faces and icons of its looks), one set
    for all windows of the process: a repaint under a knob or a plate's shade
    copies those pixels instead of resampling the page. Held until the pictures
    themselves are released; nothing holds on to the set, so a look may be
    made or dropped at any time. */
DrawnSizePictures& windowPictures();

/** The nearest whole number, halves away from zero, of a value clamped to
    ±1e6 first (a value a look turns into an index or a number); 0 for NaN. */
int nearestWhole (double value) noexcept;

/** A colour channel from a value in 0..255, truncated and clamped (no wrap). */
juce::uint8 channelByte (float value) noexcept;
} // namespace orvana::editor
