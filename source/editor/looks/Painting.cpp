#include "editor/looks/Painting.h"

#include "editor/looks/Fonts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace orvana::editor
{
juce::Font FontSpec::toFont() const
{
    return typeface.isEmpty() ? fonts::standard (height, style) : fonts::font (typeface, height, style);
}

juce::AffineTransform PointerMark::transform() const noexcept
{
    return juce::AffineTransform::rotation (angle).translated (centre);
}

juce::Point<float> PointerMark::tip() const noexcept
{
    return juce::Point<float> (body.getCentreX(), body.getY()).transformedBy (transform());
}

juce::Path GlyphMark::path() const
{
    juce::Path line;
    if (points.empty())
        return line;
    line.startNewSubPath (points.front());
    for (size_t i = 1; i < points.size(); ++i)
        line.lineTo (points[i]);
    if (closed)
        line.closeSubPath();
    return line.createPathWithRoundedCorners (cornerSize);
}

void paint (juce::Graphics& g, const TextMark& mark)
{
    if (mark.text.isEmpty())
        return;
    g.setColour (mark.colour);
    g.setFont (mark.font.toFont());
    if (mark.fit == TextFit::ellipsis)
        g.drawText (mark.text, mark.area, mark.justification, true);
    else
        g.drawFittedText (mark.text, mark.area, mark.justification, 1, 0.0f);
}

void paint (juce::Graphics& g, const ArcMark& mark)
{
    juce::Path arc;
    arc.addCentredArc (mark.centre.x, mark.centre.y, mark.radius, mark.radius, 0.0f, mark.from, mark.to, true);
    g.setColour (mark.colour);
    g.strokePath (arc, juce::PathStrokeType (mark.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paint (juce::Graphics& g, const PointerMark& mark)
{
    juce::Path bar;
    bar.addRoundedRectangle (mark.body, mark.cornerSize);
    g.setColour (mark.colour);
    g.fillPath (bar, mark.transform());
}

void paint (juce::Graphics& g, const GlyphMark& mark)
{
    g.setFillType (mark.fill);
    if (mark.closed)
        g.fillPath (mark.path());
    else
        g.strokePath (mark.path(), juce::PathStrokeType (mark.width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void paint (juce::Graphics& g, const DiscMark& mark)
{
    g.setFillType (mark.fill);
    g.fillEllipse (mark.bounds);
}

void paint (juce::Graphics& g, const FillMark& mark)
{
    g.setColour (mark.colour);
    if (mark.cornerSize > 0.0f)
        g.fillRoundedRectangle (mark.bounds, mark.cornerSize);
    else
        g.fillRect (mark.bounds);
}

void paint (juce::Graphics& g, const OutlineMark& mark)
{
    g.setColour (mark.colour);
    if (mark.cornerSize > 0.0f)
        g.drawRoundedRectangle (mark.bounds, mark.cornerSize, mark.lineWidth);
    else
        g.drawRect (mark.bounds, mark.lineWidth);
}

void paint (juce::Graphics& g, const juce::Image& picture, const PictureMark& mark)
{
    if (! picture.isValid() || mark.source.isEmpty() || mark.destination.isEmpty())
        return;
    const auto& d = mark.destination;
    const auto& s = mark.source;
    g.setOpacity (1.0f);
    g.drawImage (picture, d.getX(), d.getY(), d.getWidth(), d.getHeight(),
                 s.getX(), s.getY(), s.getWidth(), s.getHeight());
}

namespace
{
/** Reads the software renderer's current transform, from user space to the
    target image's pixels, which its public interface keeps to itself (it
    tells only the scale). Legal access to a protected member through a
    member pointer named in a derived class; the class is never made. */
struct SoftwareRendererTransform final : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::AffineTransform of (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        auto stack = &SoftwareRendererTransform::stack;
        return (renderer.*stack)->transform.getTransform();
    }
};

/** The context's transform to its pixels when it is the software renderer
    and only scales and moves (no turn, no mirror); nothing otherwise. */
std::optional<juce::AffineTransform> pixelTransform (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    if (renderer == nullptr)
        return {};
    const auto t = SoftwareRendererTransform::of (*renderer);
    if (t.mat01 != 0.0f || t.mat10 != 0.0f || ! (t.mat00 > 0.0f) || ! (t.mat11 > 0.0f)
        || ! std::isfinite (t.mat02) || ! std::isfinite (t.mat12))
        return {};
    return t;
}

/** The target's pixels the clip may reach: its bounds in user space (rounded
    out) taken back to the pixels and rounded out again, so never less. */
juce::Rectangle<int> clipInPixels (juce::Graphics& g, const juce::AffineTransform& toPixels)
{
    return g.getClipBounds().toFloat().transformedBy (toPixels).getSmallestIntegerContainer();
}
} // namespace

DrawnSizePictures::~DrawnSizePictures()
{
    // Every picture still listed is alive: a released one has been forgotten.
    for (auto& c : copies)
        c.picture->listeners.remove (this);
}

void DrawnSizePictures::paint (juce::Graphics& g, const juce::Image& picture, const PictureMark& mark)
{
    const auto toPixels = pixelTransform (g);
    if (! toPixels || ! picture.isValid() || mark.destination.isEmpty() || ! picture.getBounds().contains (mark.source))
    {
        orvana::editor::paint (g, picture, mark);
        return;
    }
    if (! g.clipRegionIntersects (mark.destination))
        return;

    // The destination in the target's pixels, and the whole pixels it touches.
    const auto area = mark.destination.toFloat().transformedBy (*toPixels);
    const auto left = std::floor (area.getX()), top = std::floor (area.getY());
    const auto right = std::ceil (area.getRight()), bottom = std::ceil (area.getBottom());
    if (right - left > 16384.0f || bottom - top > 16384.0f || std::abs (left) > 1.0e6f || std::abs (top) > 1.0e6f)
    {
        orvana::editor::paint (g, picture, mark);
        return;
    }
    const Placing placing { toPixels->mat00, toPixels->mat11, area.getX() - left, area.getY() - top };
    const auto& copy = copyFor (picture, mark, placing);

    // Only the part under the clip: the renderer prepares the whole of an
    // image it blends, row by row, whatever the clip leaves of it (a page
    // repainted under one knob).
    const juce::Rectangle<int> placed ((int) left, (int) top, copy.copy.getWidth(), copy.copy.getHeight());
    const auto drawn = placed.getIntersection (clipInPixels (g, *toPixels));
    if (drawn.isEmpty())
        return;
    const auto part = drawn == placed ? copy.copy : copy.copy.getClippedImage (drawn - placed.getPosition());

    // Put back at whole pixels: the renderer blends an image moved by less
    // than an eighth of a pixel at the nearest whole one, without resampling
    // (aimed a thirty-second past the pixel, so that rounding in the inverse
    // never lands it just short).
    constexpr float aim = 1.0f / 32.0f;
    g.setOpacity (1.0f);
    g.drawImageTransformed (part, juce::AffineTransform::translation ((float) drawn.getX() + aim, (float) drawn.getY() + aim)
                                      .followedBy (toPixels->inverted()));
}

const DrawnSizePictures::Copy& DrawnSizePictures::copyFor (const juce::Image& picture, const PictureMark& mark,
                                                           const Placing& placing)
{
    useScale (placing.scaleX, placing.scaleY);
    auto* pixels = picture.getPixelData();
    const auto size = mark.destination.withZeroOrigin();
    auto found = std::find_if (copies.begin(), copies.end(), [&] (const Copy& c) {
        return c.picture == pixels && c.source == mark.source && c.size == size && c.placing == placing;
    });
    if (found != copies.end())
        return *found;

    // The framework's own resampling, done once, at the same place between pixels.
    const auto toCopy = juce::AffineTransform::scale (placing.scaleX, placing.scaleY)
                            .translated (placing.offsetX, placing.offsetY);
    const auto covered = size.toFloat().transformedBy (toCopy);
    juce::Image copy (juce::Image::ARGB, juce::jmax (1, (int) std::ceil (covered.getRight())),
                      juce::jmax (1, (int) std::ceil (covered.getBottom())), true);
    {
        juce::Graphics target (copy);
        target.addTransform (toCopy);
        orvana::editor::paint (target, picture, { size, mark.source });
    }
    // Adding twice is harmless: the list keeps one entry per listener.
    pixels->listeners.add (this);
    copies.push_back ({ pixels, copy, mark.source, size, placing });
    return copies.back();
}

void DrawnSizePictures::useScale (float scaleX, float scaleY)
{
    const std::pair scale { scaleX, scaleY };
    if (! recentScales.empty() && recentScales.front() == scale)
        return;
    recentScales.erase (std::remove (recentScales.begin(), recentScales.end(), scale), recentScales.end());
    recentScales.insert (recentScales.begin(), scale);
    constexpr size_t kept = 2;
    if (recentScales.size() <= kept)
        return;
    const auto dropped = recentScales.back();
    recentScales.pop_back();
    auto atDropped = [&] (const Copy& c) { return std::pair { c.placing.scaleX, c.placing.scaleY } == dropped; };
    for (const auto& c : copies)
        if (atDropped (c)
            && std::none_of (copies.begin(), copies.end(), [&] (const Copy& d) { return d.picture == c.picture && ! atDropped (d); }))
            c.picture->listeners.remove (this);
    copies.erase (std::remove_if (copies.begin(), copies.end(), atDropped), copies.end());
}

std::vector<juce::Rectangle<int>> DrawnSizePictures::copySizes (const juce::Image& picture) const
{
    std::vector<juce::Rectangle<int>> sizes;
    for (const auto& c : copies)
        if (c.picture == picture.getPixelData())
            sizes.push_back (c.copy.getBounds());
    return sizes;
}

void DrawnSizePictures::imageDataChanged (juce::ImagePixelData* pixels) { forget (pixels); }

void DrawnSizePictures::imageDataBeingDeleted (juce::ImagePixelData* pixels) { forget (pixels); }

void DrawnSizePictures::forget (juce::ImagePixelData* pixels)
{
    pixels->listeners.remove (this);
    copies.erase (std::remove_if (copies.begin(), copies.end(), [pixels] (const Copy& c) { return c.picture == pixels; }),
                  copies.end());
}

void BackdropCopy::paint (juce::Graphics& g, juce::Rectangle<int> bounds, const std::function<void (juce::Graphics&)>& layers)
{
    const auto toPixels = pixelTransform (g);
    const auto area = bounds.toFloat().transformedBy (toPixels.value_or (juce::AffineTransform()));
    // The physical pixels the bounds cover whole (as the framework leaves out
    // an opaque area from a clip).
    const juce::Rectangle<float> whole (std::ceil (area.getX()), std::ceil (area.getY()),
                                        std::floor (area.getRight()) - std::ceil (area.getX()),
                                        std::floor (area.getBottom()) - std::ceil (area.getY()));
    if (! toPixels || whole.isEmpty() || whole.getWidth() > 16384.0f || whole.getHeight() > 16384.0f
        || std::abs (whole.getX()) > 1.0e6f || std::abs (whole.getY()) > 1.0e6f)
    {
        layers (g);
        return;
    }
    const auto inside = whole.toNearestInt();
    const auto toCopy = toPixels->translated (-whole.getX(), -whole.getY());
    const bool copied = copy.isValid() && copy.getBounds() == inside.withZeroOrigin() && placing == toCopy;
    if (! copied && ! (placing == toCopy && placedSize == inside.withZeroOrigin()))
    {
        // The first paint at this placing (the window opening or resized):
        // layer by layer, and the copy only if it paints again.
        copy = {};
        placing = toCopy;
        placedSize = inside.withZeroOrigin();
        layers (g);
        return;
    }

    {
        // Where the edge crosses a pixel: layer by layer, over what lies beneath.
        juce::Graphics::ScopedSaveState edge (g);
        g.excludeClipRegion (bounds);
        if (! g.isClipEmpty())
            layers (g);
    }

    const auto drawn = inside.getIntersection (clipInPixels (g, *toPixels));
    if (drawn.isEmpty())
        return;

    if (! copied)
    {
        // Painted as the window would paint it, at the same place between
        // pixels: the layers fill every pixel of the copy whole.
        copy = juce::Image (juce::Image::ARGB, inside.getWidth(), inside.getHeight(), true);
        juce::Graphics target (copy);
        target.addTransform (toCopy);
        layers (target);
    }

    const auto part = drawn == inside ? copy : copy.getClippedImage (drawn - inside.getPosition());
    constexpr float aim = 1.0f / 32.0f; // as for a drawn-size copy
    g.setOpacity (1.0f);
    g.drawImageTransformed (part, juce::AffineTransform::translation ((float) drawn.getX() + aim, (float) drawn.getY() + aim)
                                      .followedBy (toPixels->inverted()));
}

DrawnSizePictures& windowPictures()
{
    static DrawnSizePictures pictures;
    return pictures;
}

int nearestWhole (double value) noexcept
{
    if (std::isnan (value))
        return 0;
    return (int) std::round (juce::jlimit (-1.0e6, 1.0e6, value));
}

juce::uint8 channelByte (float value) noexcept
{
    if (! (value > 0.0f)) // also NaN
        return 0;
    if (value >= 255.0f)
        return 255;
    return (juce::uint8) value;
}
} // namespace orvana::editor
