#include "editor/pages/Vx_Stage.h"

#include "editor/Layout.h"
#include "editor/looks/Colours.h"
#include "editor/looks/Painting.h"
#include "editor/pages/ParameterWrites.h"
#include "parameters/ParameterIds.h"

#include <cmath>

namespace stageLayout = orvana::editor::layout::stage;
using orvana::editor::toRectangle;

namespace
{
// The mouse holds a handle by its centre: this far right of and below its top-left corner.
constexpr float grabOffsetX = 10.0f;
constexpr float grabOffsetY = 17.0f;
// Past these the drag leaves the value as it was.
constexpr float panRight = 280.0f;
constexpr float depthBottom = 120.0f;

constexpr float handleGrey = 0.9f;
constexpr float handleCorner = 2.0f;

// A position in whole pixels; a value far outside the pad stays far outside
// it, and one that is not a number puts the handle at the pad's corner.
int truncatedPixels (float value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    return (int) juce::jlimit (-1.0e6f, 1.0e6f, value);
}
} // namespace

//==============================================================================
namespace orvana::editor::soundStage
{
int grabberLeft (float pan) noexcept
{
    return truncatedPixels ((pan + 1.0f) * 0.5f * (float) stageLayout::travel.width);
}

int grabberTop (float depth) noexcept
{
    return truncatedPixels (depth * (float) stageLayout::travel.height);
}

std::optional<float> panAt (float x) noexcept
{
    if (! (grabOffsetX < x && x < panRight))
        return std::nullopt;
    return (x - grabOffsetX) / (float) stageLayout::travel.width * 2.0f - 1.0f;
}

std::optional<float> depthAt (float y) noexcept
{
    if (! (grabOffsetY < y && y < depthBottom))
        return std::nullopt;
    return (y - grabOffsetY) / (float) stageLayout::travel.height;
}
} // namespace orvana::editor::soundStage

//==============================================================================
Vx_Grabber::Vx_Grabber() = default;
Vx_Grabber::~Vx_Grabber() = default;

void Vx_Grabber::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (orvana::editor::grey (handleGrey));
    g.drawRoundedRectangle (2.0f, 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f), handleCorner, 1.0f);

    switch (busIndex)
    {
        case 1: g.drawRect (toRectangle (stageLayout::verticalGlyph), 1); break;
        case 2: g.drawLine (6.0f, 13.0f, 13.0f, 21.0f, 1.0f); break;
        case 3: g.drawLine (6.0f, 21.0f, 13.0f, 13.0f, 1.0f); break;
        case 4: g.drawRect (toRectangle (stageLayout::horizontalGlyph), 1); break;
        default: break;
    }
}

//==============================================================================
Vx_Stage::Vx_Stage (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state)
{
    for (size_t i = 0; i < grabbers.size(); ++i)
    {
        auto& grabber = grabbers[i];
        grabber.busIndex = (std::int32_t) i + 1;
        addAndMakeVisible (grabber);
        grabber.setInterceptsMouseClicks (false, false);
        grabberX[i] = stageLayout::grabberStart[i].x;
        grabberY[i] = stageLayout::grabberStart[i].y;
    }
}

Vx_Stage::~Vx_Stage()
{
    // The host must never be left inside a gesture the window can no longer end.
    endGestures();
}

void Vx_Stage::setGrabberLeft (int bus, int x) noexcept
{
    if (bus >= 1 && bus <= 4)
        grabberX[(size_t) (bus - 1)] = x;
}

void Vx_Stage::setGrabberTop (int bus, int y) noexcept
{
    if (bus >= 1 && bus <= 4)
        grabberY[(size_t) (bus - 1)] = y;
}

void Vx_Stage::mouseDown (const juce::MouseEvent& event)
{
    const auto p = event.position;
    for (size_t i = 0; i < grabbers.size(); ++i)
    {
        // Overlapping handles are all grabbed by one press; a bus already held
        // opens no second gesture.
        const auto bounds = grabbers[i].getBounds().toFloat();
        if (grabbed[i] || ! bounds.contains (p))
            continue;
        for (const auto* id : { &ParameterIds::pan[i], &ParameterIds::pdepth[i] })
            if (auto* parameter = valueTreeState.getParameter (*id))
                parameter->beginChangeGesture();
        grabbed[i] = true;
    }
}

void Vx_Stage::mouseDrag (const juce::MouseEvent& event)
{
    // Only the lowest-numbered grabbed bus moves.
    for (size_t i = 0; i < grabbed.size(); ++i)
    {
        if (! grabbed[i])
            continue;
        using namespace orvana::editor;
        if (const auto pan = soundStage::panAt (event.position.x))
            pages::writeParameter (valueTreeState, ParameterIds::pan[i], *pan);
        if (const auto depth = soundStage::depthAt (event.position.y))
            pages::writeParameter (valueTreeState, ParameterIds::pdepth[i], *depth);
        return;
    }
}

void Vx_Stage::mouseUp (const juce::MouseEvent&)
{
    endGestures();
}

void Vx_Stage::endGestures()
{
    for (size_t i = 0; i < grabbed.size(); ++i)
    {
        if (! grabbed[i])
            continue;
        for (const auto* id : { &ParameterIds::pan[i], &ParameterIds::pdepth[i] })
            if (auto* parameter = valueTreeState.getParameter (*id))
                parameter->endChangeGesture();
        grabbed[i] = false;
    }
}

void Vx_Stage::resized()
{
    for (size_t i = 0; i < grabbers.size(); ++i)
        grabbers[i].setBounds (grabberX[i], grabberY[i], stageLayout::grabberSize.width, stageLayout::grabberSize.height);
}
