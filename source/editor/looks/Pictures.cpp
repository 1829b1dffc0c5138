/*
 * Looks up an embedded resource by name and decodes it through the framework's image cache; a null
 * name, or a resource that is missing or empty, gives an invalid image.
 */
#include "editor/looks/Pictures.h"

#include <BinaryData.h>

namespace orvana::editor::pictures
{
juce::Image get (const char* resourceName)
{
    int size = 0;
    if (resourceName == nullptr)
        return {};
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace orvana::editor::pictures
