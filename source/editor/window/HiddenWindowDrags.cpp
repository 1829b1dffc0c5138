// The framework's X declarations (its connection and the X functions it has
// loaded), which it shows only on request; the file is compiled without the
// precompiled framework headers, which lack them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/window/HiddenWindowDrags.h"

namespace orvana::editor
{
bool isOnScreen (const juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;
#if JUCE_LINUX || JUCE_BSD
    // An embedded window receives no event when its host's window is
    // unmapped; only the server knows that it is no longer viewable.
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return false;
    XWindowAttributes attributes {};
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    return window != 0 && juce::X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) != 0
           && attributes.map_state == IsViewable;
#else
    return ! peer->isMinimised() && component.isShowing();
#endif
}

int endDragsOfHiddenWindow (juce::Component& window)
{
    auto& desktop = juce::Desktop::getInstance();
    if (desktop.getNumDraggingMouseSources() == 0)
        return 0;
    int ended = 0;
    // A copy: the mouse-ups below may change the framework's list.
    const auto sources = desktop.getMouseSources();
    for (const auto& source : sources)
    {
        if (! source.isMouse() || ! source.isDragging())
            continue;
        auto* held = source.getComponentUnderMouse();
        if (held == nullptr || ! (held == &window || window.isParentOf (held)))
            continue;
        auto* peer = held->getPeer();
        if (peer == nullptr || isOnScreen (*held))
            continue;

        // The release that will never come, as the window would have heard
        // it where the pointer is now. The framework's record of the buttons
        // goes first: the window's motion events carry no button state of
        // their own, and a button still recorded down would make the next
        // motion over the window a new press.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (source.getRawScreenPosition()),
                                juce::ModifierKeys::currentModifiers,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        ++ended;
    }
    return ended;
}
} // namespace orvana::editor
