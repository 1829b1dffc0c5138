#include "engine/modulation/Lfo.h"

#include "engine/kit/LogisticMap.h"

#include <cmath>

namespace orvana
{
void Lfo::prepare (float enginePeriod, int index) noexcept
{
    samplePeriod = enginePeriod;
    for (int n = 0; n < 10000 * index; ++n)
        stepMap();
    heldValue = 2.0f * static_cast<float> (mapState) - 1.0f;
    phase = 0.0f;
}

void Lfo::setShape (float shapeParameter) noexcept
{
    // Any value outside 1 to 5 plays the sample-and-hold; the guard also
    // keeps the conversion defined for values no integer can hold.
    shape = shapeParameter >= 1.0f && shapeParameter < 6.0f ? static_cast<std::int32_t> (shapeParameter) : sampleAndHold;
}

void Lfo::stepMap() noexcept
{
    mapState = logisticMapStep (mapState);
    heldValue = 2.0f * static_cast<float> (mapState) - 1.0f;
}

float Lfo::valueAt (float angle) const noexcept
{
    switch (shape)
    {
        case sine:
            return std::sin (angle);
        case saw:
        {
            const float a = angle > twoPi ? angle - twoPi : angle;
            return a / pi - 1.0f;
        }
        case triangle:
            return std::asin (std::sin (angle)) * twoOverPi;
        case square:
            return pi < angle && angle < twoPi ? -1.0f : 1.0f;
        default:
            // The held value itself, -1 to 1 like every other shape.
            return heldValue;
    }
}

float Lfo::advance (int steps) noexcept
{
    if (steps <= 0)
        return value;

    // Only the last step's value is kept, so the shape is evaluated once; the
    // phase and the map move exactly as if every step had been taken.
    const int wraps = advancePhase (steps - 1);
    if (shape == sampleAndHold)
        for (int w = 0; w < wraps; ++w)
            stepMap();

    value = valueAt (phase + phaseOffset);

    phase += phaseIncrement;
    if (phase > twoPi)
    {
        phase -= twoPi;
        if (shape == sampleAndHold)
            stepMap();
    }
    return value;
}
} // namespace orvana
