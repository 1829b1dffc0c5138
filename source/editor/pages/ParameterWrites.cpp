#include "editor/pages/ParameterWrites.h"

#include <cmath>

namespace orvana::editor::pages
{
namespace
{
/** The normalised value the parameter stores for a plain value: the round
    trip limits it to the range and snaps it to the step exactly as the
    parameter does when it stores a value. */
float legalNormalisedValue (const juce::RangedAudioParameter& parameter, float plainValue)
{
    return parameter.convertTo0to1 (parameter.convertFrom0to1 (parameter.convertTo0to1 (plainValue)));
}
} // namespace

void writeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float plainValue)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;
    const float normalised = legalNormalisedValue (*parameter, plainValue);
    if (normalised != parameter->getValue())
        parameter->setValueNotifyingHost (normalised);
}
} // namespace orvana::editor::pages
