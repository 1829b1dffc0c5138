#include "editor/looks/Painting.h"

#include "editor/looks/Fonts.h"

#include <algorithm>
#include <cmath>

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

DrawnSizePictures::~DrawnSizePictures()
{
    // Every picture still listed is alive: a released one has been forgotten.
    for (auto& c : copies)
        c.picture->listeners.remove (this);
}

void DrawnSizePictures::paint (juce::Graphics& g, const juce::Image& picture, const PictureMark& mark)
{
    const bool unscaled = std::abs (g.getInternalContext().getPhysicalPixelScaleFactor() - 1.0f) < 1.0e-3f;
    if (! unscaled || ! picture.isValid() || mark.destination.isEmpty() || ! picture.getBounds().contains (mark.source))
    {
        orvana::editor::paint (g, picture, mark);
        return;
    }

    auto* pixels = picture.getPixelData();
    const auto size = mark.destination.withZeroOrigin();
    auto found = std::find_if (copies.begin(), copies.end(), [&] (const Copy& c) {
        return c.picture == pixels && c.source == mark.source && c.size == size;
    });
    if (found == copies.end())
    {
        // The framework's own resampling, done once.
        juce::Image copy (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        {
            juce::Graphics target (copy);
            orvana::editor::paint (target, picture, { size, mark.source });
        }
        // Adding twice is harmless: the list keeps one entry per listener.
        pixels->listeners.add (this);
        copies.push_back ({ pixels, copy, mark.source, size });
        found = std::prev (copies.end());
    }
    g.setOpacity (1.0f);
    g.drawImageAt (found->copy, mark.destination.getX(), mark.destination.getY());
}

void DrawnSizePictures::imageDataChanged (juce::ImagePixelData* pixels) { forget (pixels); }

void DrawnSizePictures::imageDataBeingDeleted (juce::ImagePixelData* pixels) { forget (pixels); }

void DrawnSizePictures::forget (juce::ImagePixelData* pixels)
{
    pixels->listeners.remove (this);
    copies.erase (std::remove_if (copies.begin(), copies.end(), [pixels] (const Copy& c) { return c.picture == pixels; }),
                  copies.end());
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
