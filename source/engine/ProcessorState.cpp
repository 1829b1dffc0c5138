// The saved host state: the state tree's XML in the framework's state block.

#include "engine/OrvanaAudioProcessor.h"

#include "parameters/ParameterIds.h"
#include "parameters/StateText.h"

#include <cmath>
#include <cstring>

namespace
{
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idKey { "id" };
const juce::Identifier valueKey { "value" };

// A stored parameter value as a finite number, or nothing.
std::optional<float> storedNumber (const juce::var& v)
{
    double d = 0.0;
    if (v.isInt() || v.isInt64() || v.isDouble() || v.isBool())
        d = static_cast<double> (v);
    else if (v.isString())
    {
        const auto text = v.toString().trim();
        if (text.isEmpty() || ! text.containsOnly ("0123456789+-.eE"))
            return std::nullopt;
        d = text.getDoubleValue();
    }
    else
        return std::nullopt;

    if (! std::isfinite (d))
        return std::nullopt;
    return static_cast<float> (d);
}

// The state tree from the framework's state block ("VC2!", the text's length,
// the text, a zero byte), read as the framework reads it (a length beyond
// the data is cut to the data, the text ends at a zero byte) but checked
// before its parser sees the text: null for anything that is not a whole
// state of a safe shape and size.
std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;
    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return nullptr;

    const auto* text = static_cast<const char*> (data) + 8;
    auto size = (std::size_t) juce::jmin (sizeInBytes - 8, length);
    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, size)))
        size = (std::size_t) (zero - text);
    if (size > orvana::maximumStateTextBytes)
        return nullptr;

    const auto checked = orvana::stateTextFromBytes (text, size);
    return checked ? orvana::parseStateText (*checked) : nullptr;
}
} // namespace

void OrvanaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Flushes the parameter values into the tree and copies it, under the
    // value-tree state's own lock.
    const auto copy = valueTreeState.copyState();
    if (auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

juce::ValueTree OrvanaAudioProcessor::makeRestorableTree (const juce::XmlElement& xml) const
{
    // The root under the exact state type (the stored tag may differ in case),
    // with the stored settings as they are.
    juce::ValueTree restored (StateIds::stateType);
    const auto parsed = juce::ValueTree::fromXml (xml);
    restored.copyPropertiesFrom (parsed, nullptr);

    // One child per parameter, in the stored order, then any the store lacks:
    // the stored value when it is a finite number, else the parameter's
    // default, so that nothing keeps a value from before the restore.
    auto addChild = [&restored] (const juce::String& id, float value)
    {
        juce::ValueTree child (paramType);
        child.setProperty (idKey, id, nullptr);
        child.setProperty (valueKey, value, nullptr);
        restored.appendChild (child, nullptr);
    };
    auto defaultOf = [this] (const juce::String& id)
    {
        auto* parameter = valueTreeState.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getDefaultValue());
    };

    for (const auto& stored : parsed)
    {
        if (! stored.hasType (paramType))
            continue;
        const auto id = stored.getProperty (idKey).toString();
        if (valueTreeState.getParameter (id) == nullptr || restored.getChildWithProperty (idKey, id).isValid())
            continue;
        const auto number = storedNumber (stored.getProperty (valueKey));
        addChild (id, number ? *number : defaultOf (id));
    }
    for (const auto& entry : ParameterIds::layoutOrder())
        if (! restored.getChildWithProperty (idKey, entry.id).isValid())
            addChild (entry.id, defaultOf (entry.id));

    return restored;
}

void OrvanaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A refused block changes nothing: no parameter, setting or voice, and
    // the window is not told of a restore.
    const auto xml = readStateBlock (data, sizeInBytes);
    if (xml == nullptr)
        return;

    replaceStateTree (makeRestorableTree (*xml));
    if (! notPrepared)
        applyAllParameters();
    readouts.publish (readouts.stateLoaded, true);
}

void OrvanaAudioProcessor::replaceStateTree (const juce::ValueTree& newState)
{
    // Blocks that start while this runs keep the values of the block before.
    stateGeneration.beginWrite();
    valueTreeState.replaceState (newState);
    stateGeneration.endWrite();
}
