#include "editor/looks/Pictures.h"

// Until the pictures are embedded, there are none.
namespace orvana::editor::pictures
{
juce::Image get (const char*)
{
    return {};
}
} // namespace orvana::editor::pictures
