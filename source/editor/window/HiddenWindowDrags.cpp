// The framework's X declarations (its connection and the X functions it has
// loaded), which it shows only on request; the file is compiled without the
// precompiled framework headers, which lack them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/window/HiddenWindowDrags.h"

#include <optional>

#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>
 #include <poll.h>
// How the framework calls the reader of a file descriptor it watches (what a
// plug-in's host calls when the descriptor is readable): not in its public
// headers.
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace orvana::editor
{
namespace
{
/** What the window system says of the window and the pointer, asked once a
    tick while a drag is under way. */
struct ServerWord
{
    /** Events of the pointer wait for the framework: they may hold the
        drag's last motions and its release, which the framework then hears
        itself. */
    bool pointerEventsWait = false;
    /** The window and every window around it mapped (the host's window
        too, when the window is embedded in one). */
    bool onScreen = true;
    /** The mouse buttons held down, as the framework's flags; nothing when
        the system cannot say. */
    std::optional<int> buttons;
};

#if JUCE_LINUX || JUCE_BSD
::Display* frameworkDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

/** Makes the framework read the events already in the client's queue. It
    reads its connection when the connection becomes readable; events that a
    round trip (ours, or its own repaint's) has taken off it into the client's
    queue leave it unreadable and wake nobody until another event arrives.
    The framework's own reader of the connection runs, as the host runs it
    when the connection is readable, from the message queue: after the tick,
    not inside it. */
void haveTheFrameworkReadItsQueue()
{
    juce::MessageManager::callAsync ([]
    {
        if (auto* display = frameworkDisplay())
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (
                juce::X11Symbols::getInstance()->xConnectionNumber (display));
    });
}

/** An event that may carry a drag's motions or its release: the pointer's.
    The rest (the completion of a paint, a map, the focus, a property) ends
    no drag. Removes nothing from the queue. */
Bool notePointerEvent (::Display*, XEvent* event, XPointer pointerEventSeen)
{
    switch (event->type)
    {
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
        case EnterNotify:
        case LeaveNotify:
            *reinterpret_cast<bool*> (pointerEventSeen) = true;
            break;
        default:
            break;
    }
    return False;
}

/** Whether events of the pointer wait for the framework: what has come on the
    connection is read into the client's queue (without waiting), and the
    queue is looked through; nothing is taken from it. Xlib's `XCheckIfEvent`
    with a predicate that takes nothing (not among the functions the framework
    has looked up: found in the same library, which the framework has loaded);
    it also flushes the requests not yet sent, as a round trip does. Without
    it, any event waiting counts. */
bool pointerEventsWait (::Display* display)
{
    using CheckIfEvent = Bool (*) (::Display*, XEvent*, Bool (*) (::Display*, XEvent*, XPointer), XPointer);
    static const auto checkIfEvent = []
    {
        auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return xlib != nullptr ? reinterpret_cast<CheckIfEvent> (dlsym (xlib, "XCheckIfEvent")) : nullptr;
    }();
    auto* x = juce::X11Symbols::getInstance();
    if (checkIfEvent == nullptr)
    {
        pollfd connection { x->xConnectionNumber (display), POLLIN, 0 };
        return x->xEventsQueued (display, QueuedAlready) > 0 || poll (&connection, 1, 0) > 0;
    }
    bool seen = false;
    XEvent none {};
    checkIfEvent (display, &none, notePointerEvent, reinterpret_cast<XPointer> (&seen));
    return seen;
}

int frameworkButtons (unsigned int mask)
{
    int buttons = 0;
    if ((mask & Button1Mask) != 0)
        buttons |= juce::ModifierKeys::leftButtonModifier;
    if ((mask & Button2Mask) != 0)
        buttons |= juce::ModifierKeys::middleButtonModifier;
    if ((mask & Button3Mask) != 0)
        buttons |= juce::ModifierKeys::rightButtonModifier;
    return buttons;
}
#endif

/** Asks the window system about the window's native window and the pointer.

    On X the questions are round trips, and a round trip reads every event
    waiting on the connection into the client's queue: had it been asked while
    the release of a drag waited there, the server would answer that no button
    is held, and the drag would end where the window last heard the pointer,
    short of where the button came up. So: nothing is asked while the
    pointer's events wait, and those that come in before the answers count too
    (the server sends the events it made before an answer ahead of it). Other
    events hold nothing back: the completions of the window's own paints come
    in all the time while it paints, hidden too.

    Only the server knows that an embedded window went off the screen (it
    receives no event when its host's window is unmapped). The buttons are
    asked with our own `XQueryPointer`: the framework's
    `ModifierKeys::getCurrentModifiersRealtime()` asks the same, but writes the
    answer into the framework's record of the buttons and marks that record
    stale, so that the next motion over the window copies the server's buttons
    in: a button still down from before the window was hidden would turn that
    motion into a press. The pointer is asked about on the window itself
    (so on its screen's root, not the default screen's); its buttons come with
    the answer wherever the pointer is, on another screen too. */
ServerWord askServer (const juce::Component& window, juce::ComponentPeer& peer)
{
    ServerWord word;
#if JUCE_LINUX || JUCE_BSD
    juce::ignoreUnused (window);
    auto* display = frameworkDisplay();
    const auto native = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    if (display == nullptr || native == 0)
    {
        word.onScreen = false;
        return word;
    }
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    word.pointerEventsWait = pointerEventsWait (display);
    if (! word.pointerEventsWait)
    {
        XWindowAttributes attributes {};
        word.onScreen = x->xGetWindowAttributes (display, native, &attributes) != 0 && attributes.map_state == IsViewable;

        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        // False also when the pointer is on another screen; the root and the
        // buttons are answered then too. An error leaves the root unset.
        x->xQueryPointer (display, native, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
        if (root != 0)
            word.buttons = frameworkButtons (mask);

        // What came in meanwhile: taken into the client's queue by the round
        // trips, or on the connection since.
        word.pointerEventsWait = pointerEventsWait (display);
    }

#else
    word.onScreen = ! peer.isMinimised() && window.isShowing();
#endif
    return word;
}
} // namespace

void readEventsLeftInTheQueue()
{
#if JUCE_LINUX || JUCE_BSD
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return;
    bool waiting = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        waiting = juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) > 0;
    }
    if (waiting)
        haveTheFrameworkReadItsQueue();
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

    // The server is asked at most once, and only when a drag on the window
    // needs it.
    std::optional<ServerWord> server;

    int ended = 0;
    // A copy: the mouse-ups below may change the framework's list.
    const auto sources = desktop.getMouseSources();
    for (const auto& source : sources)
    {
        if (! source.isMouse() || ! source.isDragging())
            continue;
        auto* held = source.getComponentUnderMouse();
        if (held != nullptr && ! (held == &window || window.isParentOf (held)))
            continue;

        if (! server)
            server = askServer (window, *windowPeer);
        if (server->pointerEventsWait)
            break; // every drag is left to them
        const int buttons = source.getCurrentModifiers().withOnlyMouseButtons().getRawFlags();
        const bool letGo = server->buttons && (*server->buttons & buttons) == 0;

        juce::ComponentPeer* peer = nullptr;
        juce::Point<float> at;
        if (held == nullptr)
        {
            // Its component is gone with its window. The release goes where
            // no component of this window is, so that none hears a mouse-up
            // without its mouse-down.
            if (! letGo)
                continue;
            peer = windowPeer;
            at = juce::MouseInputSource::offscreenMousePos;
        }
        else
        {
            peer = held->getPeer();
            if (peer == nullptr || (server->onScreen && ! letGo))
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
