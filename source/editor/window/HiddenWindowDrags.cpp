// The framework's X declarations (its connection and the X functions it has
// loaded), which it shows only on request; the file is compiled without the
// precompiled framework headers, which lack them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/window/HiddenWindowDrags.h"

#include <optional>

#if JUCE_LINUX || JUCE_BSD
 #include <poll.h>
#endif

namespace orvana::editor
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
::Display* frameworkDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}
#endif

/** The mouse buttons the window system holds down now, as the framework's
    flags; nothing when it cannot say, or when events from it wait unread (they
    may hold the release, which the framework then hears itself).

    The framework's own `ModifierKeys::getCurrentModifiersRealtime()` asks the
    same, but it also writes the answer into the framework's record of the
    buttons and marks that record stale, so that the next motion over the
    window copies the server's buttons in: a button still down from before the
    window was hidden would turn that motion into a press. Hence a query of
    our own that changes nothing. */
std::optional<int> heldButtons()
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return std::nullopt;
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Events on the connection wake the framework, which reads them all,
    // those already taken off it too. (Not those alone: events taken off the
    // connection by a round trip wake nobody, and may wait long.)
    pollfd connection { x->xConnectionNumber (display), POLLIN, 0 };
    if (poll (&connection, 1, 0) > 0)
        return std::nullopt;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (x->xQueryPointer (display, x->xDefaultRootWindow (display), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask)
        == False)
        return std::nullopt;
    int buttons = 0;
    if ((mask & Button1Mask) != 0)
        buttons |= juce::ModifierKeys::leftButtonModifier;
    if ((mask & Button2Mask) != 0)
        buttons |= juce::ModifierKeys::middleButtonModifier;
    if ((mask & Button3Mask) != 0)
        buttons |= juce::ModifierKeys::rightButtonModifier;
    return buttons;
#else
    return std::nullopt;
#endif
}
} // namespace

bool isOnScreen (const juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;
#if JUCE_LINUX || JUCE_BSD
    // An embedded window receives no event when its host's window is
    // unmapped; only the server knows that it is no longer viewable.
    auto* display = frameworkDisplay();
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

int endLostDrags (juce::Component& window)
{
    auto& desktop = juce::Desktop::getInstance();
    if (desktop.getNumDraggingMouseSources() == 0)
        return 0;
    auto* windowPeer = window.getPeer();
    if (windowPeer == nullptr)
        return 0;

    // The server is asked at most once, and only when a drag needs it.
    std::optional<std::optional<int>> serverButtons;
    auto serverLetGoOf = [&] (int buttons)
    {
        if (! serverButtons)
            serverButtons = heldButtons();
        return *serverButtons && (**serverButtons & buttons) == 0;
    };

    int ended = 0;
    // A copy: the mouse-ups below may change the framework's list.
    const auto sources = desktop.getMouseSources();
    for (const auto& source : sources)
    {
        if (! source.isMouse() || ! source.isDragging())
            continue;
        const int buttons = source.getCurrentModifiers().withOnlyMouseButtons().getRawFlags();
        auto* held = source.getComponentUnderMouse();
        juce::ComponentPeer* peer = nullptr;
        juce::Point<float> at;
        if (held == nullptr)
        {
            // Its component is gone with its window. The release goes where
            // no component of this window is, so that none hears a mouse-up
            // without its mouse-down.
            if (! serverLetGoOf (buttons))
                continue;
            peer = windowPeer;
            at = juce::MouseInputSource::offscreenMousePos;
        }
        else
        {
            if (! (held == &window || window.isParentOf (held)))
                continue;
            peer = held->getPeer();
            if (peer == nullptr || (isOnScreen (*held) && ! serverLetGoOf (buttons)))
                continue;
            at = source.getRawScreenPosition();
        }

        // The release that will never come, as the window would have heard
        // it where the pointer is now. The framework's record of the buttons
        // goes first: the window's motion events carry no button state of
        // their own, and a button still recorded down would make the next
        // motion over the window a new press.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (at),
                                juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        ++ended;
    }
    return ended;
}
} // namespace orvana::editor
