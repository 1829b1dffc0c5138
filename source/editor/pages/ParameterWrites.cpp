#include "editor/pages/ParameterWrites.h"

#include <cmath>

namespace orvana::editor::pages
{
float legalParameterValue (const juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float plainValue)
{
    const auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
        return plainValue;
    // The normalised round trip limits the value to the range and snaps it to
    // the step exactly as the parameter does when it stores a value.
    return parameter->convertFrom0to1 (parameter->convertTo0to1 (plainValue));
}

void writeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float plainValue)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;
    const float normalised = parameter->convertTo0to1 (legalParameterValue (state, parameterId, plainValue));
    if (normalised != parameter->getValue())
        parameter->setValueNotifyingHost (normalised);
}
} // namespace orvana::editor::pages
