/*
 * Converts the global phase offset and the three bus offsets into phases for buses 2 to 4, and
 * draws each phase as a bar from a shared zero column. The array overload of busPhases does the
 * arithmetic on normalised values, and the state overload only reads those values from the
 * parameters. paint fills the zero mark first and then calls bar once per row, all in one colour.
 */
#include "editor/pages/AmBusPhases.h"

#include "parameters/ParameterIds.h"

namespace orvana::editor::amPhases
{
namespace
{
// Bus k's share of the phase offset: 90 (k - 1) degrees.
constexpr float phaseOffsetShares[3] { 90.0f, 180.0f, 270.0f };
constexpr float degreesPerTurn = 360.0f;
constexpr float turnsPerDegree = 0.00277778f;
constexpr float pixelsPerTurn = 25.0f;
const juce::Colour indicatorColour { 0xff323232 };

float normalisedValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    // A missing parameter reads as 0, which the offset formula turns into -180 degrees.
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}
} // namespace

std::array<float, 3> busPhases (float phaseOffset, const std::array<float, 3>& normalisedOffsets) noexcept
{
    std::array<float, 3> phases {};
    for (size_t b = 0; b < phases.size(); ++b)
    {
        // The offsets span -180 .. 180 degrees.
        const float offset = (2.0f * normalisedOffsets[b] - 1.0f) * 180.0f;
        // Example: a phaseOffset of 1 and an offset value of 1 for the third bus give 180 + 270 =
        // 450 degrees. One turn is taken off to reach 90 degrees, which is 0.25 turns.
        float raw = offset + phaseOffsetShares[b] * phaseOffset;
        if (raw > degreesPerTurn)
            raw -= degreesPerTurn;
        phases[b] = raw * turnsPerDegree;
    }
    return phases;
}

std::array<float, 3> busPhases (juce::AudioProcessorValueTreeState& state)
{
    return busPhases (normalisedValue (state, ParameterIds::phaseoffset),
                      { normalisedValue (state, ParameterIds::amoffset[0]),
                        normalisedValue (state, ParameterIds::amoffset[1]),
                        normalisedValue (state, ParameterIds::amoffset[2]) });
}

juce::Rectangle<float> bar (float phase, Rect row) noexcept
{
    const auto x = (float) row.x, y = (float) row.y, h = (float) row.height;
    // A phase of exactly 0 takes the second branch, giving a 1 px bar at the zero column.
    if (phase > 0.0f)
        return { x, y, pixelsPerTurn * phase + 1.0f, h };
    // A phase of -0.5 starts 12.5 px left of x and is 13.5 px wide, so the bar ends at x + 1.
    return { x + pixelsPerTurn * phase, y, 1.0f - pixelsPerTurn * phase, h };
}

void paint (juce::Graphics& g, const std::array<float, 3>& phases, Rect zeroMark, const Rect (&rows)[3])
{
    g.setColour (indicatorColour);
    g.fillRect (juce::Rectangle<int> (zeroMark.x, zeroMark.y, zeroMark.width, zeroMark.height));
    for (size_t b = 0; b < phases.size(); ++b)
        g.fillRect (bar (phases[b], rows[b]));
}
} // namespace orvana::editor::amPhases
