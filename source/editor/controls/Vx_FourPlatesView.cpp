#include "editor/controls/Vx_FourPlatesView.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"
#include "editor/looks/Pictures.h"

#include <cmath>

namespace layout = orvana::editor::layout::readouts;

namespace
{
// The shade's colour; its alpha is the plate's level.
constexpr float shadeRed = 0.08f, shadeGreen = 0.088f, shadeBlue = 0.095f;
constexpr float riseFactor = 0.5f;
constexpr float decayFactor = 0.8f;
constexpr float settledShade = 0.005f;
// A level whose shade would not reach one step of alpha draws nothing: it
// counts as silence, so a bus that fades out to a residue far below hearing
// (its filters' last bits) lets the shades settle instead of redrawing them.
constexpr float invisibleLevel = 1.0f / 255.0f;

using orvana::editor::toRectangle;
} // namespace

Vx_FourPlatesView::Vx_FourPlatesView()
    : platesImage (orvana::editor::pictures::get ("PlatesBack_png")),
      lightImage (orvana::editor::pictures::get ("PlateLight_png"))
{
    setInterceptsMouseClicks (false, false);
}

Vx_FourPlatesView::~Vx_FourPlatesView() = default;

std::optional<float> Vx_FourPlatesView::nextShade (float shade, float level) noexcept
{
    // A level that is no number counts as silence, so a shade never holds a NaN.
    const float x = (std::isnan (level) || level < invisibleLevel) ? 0.0f : std::min (level, 1.0f);
    if (shade < x)
        return x * riseFactor;
    if (shade > settledShade)
        return shade * decayFactor;
    return std::nullopt;
}

void Vx_FourPlatesView::setPlateLevel (int index, float level)
{
    if (index < 0 || index >= 4)
        return;
    auto& shade = plateLevels[(size_t) index];
    const auto next = nextShade (shade, level);
    // A steady level gives the same shade again: nothing to draw.
    if (! next || *next == shade)
        return;
    shade = *next;
    repaintPlate (index);
}

void Vx_FourPlatesView::repaintPlate (int index)
{
    if (index < 0 || index >= 4)
        return;
    const auto& a = layout::plateRepaintAreas[index];
    const int w = std::min (getWidth() - a.x, a.width);
    const int h = std::min (getHeight() - a.y, a.height);
    if (w > 0 && h > 0)
        repaint (a.x, a.y, w, h);
}

juce::Colour Vx_FourPlatesView::shadeColour (float shade) noexcept
{
    return juce::Colour::fromFloatRGBA (shadeRed, shadeGreen, shadeBlue, shade);
}

void Vx_FourPlatesView::paint (juce::Graphics& g)
{
    // A moving shade repaints its plate every tick: the background and the
    // two pictures are blended once into a copy at the window's pixels.
    backdrop.paint (g, getLocalBounds(), [this] (juce::Graphics& layers) {
        layers.fillAll (Vx_BackgroundColour);
        const auto mark = orvana::editor::placement (layout::platesPicture, layout::platesPictureSource);
        for (const auto* image : { &platesImage, &lightImage })
            orvana::editor::windowPictures().paint (layers, *image, mark);
    });

    for (int i = 0; i < 4; ++i)
    {
        const float alpha = plateLevels[(size_t) i];
        if (alpha <= 0.0f)
            continue;
        g.setColour (shadeColour (alpha));
        for (const auto& r : layout::plateShades[i])
            g.fillRect (toRectangle (r));
    }
}
