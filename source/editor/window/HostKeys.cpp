// The framework's X declarations (its connection and the X functions it has
// loaded), which it shows only on request; the file is compiled without the
// precompiled framework headers, which lack them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/window/HostKeys.h"

#include <algorithm>

namespace orvana::editor
{
namespace
{
bool isTextField (const juce::Component& c) { return dynamic_cast<const juce::TextEditor*> (&c) != nullptr; }

#if JUCE_LINUX || JUCE_BSD
::Display* frameworkDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

::Window windowOf (const juce::Component& c)
{
    auto* peer = c.getPeer();
    return peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

::Window focusedWindow (::Display* display)
{
    ::Window focus = 0;
    int revert = 0;
    juce::X11Symbols::getInstance()->xGetInputFocus (display, &focus, &revert);
    return focus;
}

/** Lets the window hear keys, or not: a key it does not listen for goes on
    from it to the first window around it that does (the host's), up to the
    window that holds the focus. The framework's window listens for them from
    its start and never asks again. */
void listenForKeys (const juce::Component& editor, bool listen)
{
    auto* display = frameworkDisplay();
    const auto window = windowOf (editor);
    if (display == nullptr || window == 0)
        return;
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};
    if (x->xGetWindowAttributes (display, window, &attributes) == 0)
        return;
    constexpr long keys = KeyPressMask | KeyReleaseMask;
    const long wanted = listen ? (attributes.your_event_mask | keys) : (attributes.your_event_mask & ~keys);
    if (wanted != attributes.your_event_mask)
        x->xSelectInput (display, window, wanted);
}

/** The window that holds the X focus, unless the plug-in's window holds it
    (a host may hand it over) or none does: 0 then. */
std::uintptr_t hostFocus (const juce::Component& editor)
{
    auto* display = frameworkDisplay();
    const auto ours = windowOf (editor);
    if (display == nullptr || ours == 0)
        return 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto focus = focusedWindow (display);
    return focus == ours || focus == None ? 0 : (std::uintptr_t) focus;
}

/** The windows around a window, from its parent up to the root's child, and
    the root of its screen; false when the server could not answer. The
    caller holds the framework's X lock. */
bool windowsAround (::Display* display, ::Window window, ::Window& root, std::vector<::Window>& around)
{
    auto* x = juce::X11Symbols::getInstance();
    around.clear();
    for (auto w = window;;)
    {
        ::Window parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree (display, w, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            x->xFree (children);
        if (parent == 0 || parent == root)
            return true;
        around.push_back (parent);
        w = parent;
    }
}

/** The windows from the screen's root down to the plug-in's, the root's child
    first and the plug-in's last; empty when the window is not known. */
std::vector<std::uintptr_t> pathTo (const juce::Component& editor)
{
    auto* display = frameworkDisplay();
    const auto ours = windowOf (editor);
    if (display == nullptr || ours == 0)
        return {};
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0;
    std::vector<::Window> around;
    if (! windowsAround (display, ours, root, around))
        return {};
    std::vector<std::uintptr_t> path (around.rbegin(), around.rend());
    path.push_back ((std::uintptr_t) ours);
    return path;
}

/** Whether the windows of a path are all still there, each inside the one
    before it. Asked from the root down, each question about a window the
    answer before has just shown: none is about a window that is gone (the
    server would answer it with an error, which a host may take for a fault
    of its own). */
bool isStillThere (::Display* display, const std::vector<std::uintptr_t>& path)
{
    auto* x = juce::X11Symbols::getInstance();
    auto parent = x->xDefaultRootWindow (display);
    for (const auto w : path)
    {
        ::Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree (display, parent, &root, &up, &children, &count) == 0)
            return false;
        const bool found = children != nullptr && std::find (children, children + count, (::Window) w) != children + count;
        if (children != nullptr)
            x->xFree (children);
        if (! found)
            return false;
        parent = (::Window) w;
    }
    return ! path.empty();
}

/** Whether the plug-in's window is still at the end of a path found before. */
bool isStillThere (const juce::Component& editor, const std::vector<std::uintptr_t>& path)
{
    auto* display = frameworkDisplay();
    const auto ours = windowOf (editor);
    if (display == nullptr || ours == 0 || path.empty() || path.back() != (std::uintptr_t) ours)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return isStillThere (display, path);
}

/** The X input focus, while `window` (the plug-in's, or a pop-up menu of it)
    holds it (or, for a menu, none or the screen's root does, to which a
    window gone hands it), back to the window that held it before, `before`,
    when that is one the focus may still go to: a window around the plug-in's
    (the host's, up to its top-level window and the window manager's frame),
    a window of one of these own (a toolkit keeps its focus on a window of
    its top-level window's own, and a window manager keeps to it), the
    screen's root, or the pointer's root. Any other, or none known, gives it
    to the host's top-level window around the plug-in's (the one its window
    manager manages), as the host or its window manager does. For a menu,
    only while the `path` to the plug-in's window found while it was open is
    still there: a host may have destroyed its window, and the plug-in's
    inside it, before the menu goes. A window gone or not on the screen is
    never given the focus, nor asked about: the
    server would answer with an error, which a host may take for a fault of
    its own. A window of the plug-in's own on the screen has nobody to give
    it to. */
void giveTheFocusBack (const juce::Component& editor, ::Window window, std::uintptr_t before,
                       const std::vector<std::uintptr_t>* path = nullptr)
{
    auto* display = frameworkDisplay();
    const auto ours = windowOf (editor);
    if (display == nullptr || ours == 0 || window == 0)
        return;
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto focus = focusedWindow (display);
    if (focus != window
        && ! (path != nullptr && (focus == None || focus == PointerRoot || focus == x->xDefaultRootWindow (display))))
        return;
    // A menu may go after the host's window, and the plug-in's inside it.
    if (path != nullptr && (path->empty() || path->back() != (std::uintptr_t) ours || ! isStillThere (display, *path)))
        return;

    // Up from the plug-in's window, which lies inside every window found on
    // the way: none of them can be gone while it is there, and all are on
    // the screen while it is.
    XWindowAttributes attributes {};
    if (x->xGetWindowAttributes (display, ours, &attributes) == 0 || attributes.map_state != IsViewable)
        return;
    ::Window root = 0;
    std::vector<::Window> around;
    if (! windowsAround (display, ours, root, around) || around.empty())
        return;

    // The host's top-level window: the one its window manager manages (and
    // marks with WM_STATE) when one runs, else the one below the root.
    auto target = around.back();
    if (const auto managed = x->xInternAtom (display, "WM_STATE", True); managed != None)
        for (const auto w : around)
            if (const juce::XWindowSystemUtilities::GetXProperty state (display, w, managed, 0, 1, false, AnyPropertyType);
                state.success && state.actualType != None)
                target = w;
    const auto held = (::Window) before;
    if (held == PointerRoot || held == root || std::find (around.begin(), around.end(), held) != around.end())
        target = held;
    else if (held != 0)
        for (const auto w : around)
        {
            ::Window rootAgain = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (x->xQueryTree (display, w, &rootAgain, &parent, &children, &count) == 0 || children == nullptr)
                continue;
            const bool found = std::find (children, children + count, held) != children + count;
            x->xFree (children);
            if (found)
            {
                if (x->xGetWindowAttributes (display, held, &attributes) != 0 && attributes.map_state == IsViewable)
                    target = held;
                break;
            }
        }
    x->xSetInputFocus (display, target, target == PointerRoot ? RevertToPointerRoot : RevertToParent, CurrentTime);
    x->xFlush (display);
}
#else
using Window = void*;
Window windowOf (const juce::Component& c)
{
    auto* peer = c.getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}
void listenForKeys (const juce::Component&, bool) {}
std::uintptr_t hostFocus (const juce::Component&) { return 0; }
std::vector<std::uintptr_t> pathTo (const juce::Component&) { return {}; }
bool isStillThere (const juce::Component&, const std::vector<std::uintptr_t>&) { return true; }
void giveTheFocusBack (const juce::Component&, Window, std::uintptr_t, const std::vector<std::uintptr_t>* = nullptr) {}
#endif
} // namespace

bool isTypingInto (const juce::Component& root)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && isTextField (*focused) && (focused == &root || root.isParentOf (focused));
}

void leaveKeysToTheHost (juce::Component& root)
{
    if (isTextField (root))
        return;
    root.setWantsKeyboardFocus (false);
    root.setMouseClickGrabsKeyboardFocus (false);
    for (auto* child : root.getChildren())
        leaveKeysToTheHost (*child);
}

HostKeys::HostKeys (juce::Component& e) : editor (e)
{
    editor.addMouseListener (this, true);
}

HostKeys::~HostKeys()
{
    editor.removeMouseListener (this);
    for (auto& menu : menus)
        if (menu != nullptr)
        {
            menu->removeComponentListener (this);
            menu->removeMouseListener (this);
        }
}

void HostKeys::placeChanged()
{
    for (auto* c = &editor; c != nullptr; c = c->getParentComponent())
        c->setBroughtToFrontOnMouseClick (false);
    // A new window listens for keys from its start.
    listening = isTypingInto (editor);
    listenForKeys (editor, listening);
    editor.setWantsKeyboardFocus (! listening);
}

void HostKeys::focusArrived()
{
    // Not with a press: the host handed the focus over, and what held it
    // before is not known.
    if (! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        focusBefore = 0;
    focusChanged();
}

void HostKeys::focusChanged()
{
    const bool typing = isTypingInto (editor);
    if (typing != listening)
    {
        listening = typing;
        // As the typing ends, the host may have destroyed its window, and
        // ours inside it, already (the focus leaves the field as it goes).
        if (typing)
            path = pathTo (editor);
        if (typing || isStillThere (editor, path))
            listenForKeys (editor, listening);
        // While no field is typed into, the editor takes the focus its
        // window gets, so that it hears of it and gives it back; not while
        // one is, when the framework would hand it the focus again (the
        // component that last had it) when the window gets the X focus back.
        editor.setWantsKeyboardFocus (! listening);
    }
    if (typing)
        return;
    giveTheFocusBack (editor, windowOf (editor), focusBefore);
    // Nor does the editor keep the keyboard focus it took to hear of the X
    // focus: the framework gives the X focus back to a window whose component
    // holds it, as a pop-up menu closes.
    if (editor.hasKeyboardFocus (false))
        editor.giveAwayKeyboardFocus();
}

bool HostKeys::isInEditor (const juce::MouseEvent& e) const
{
    return e.eventComponent == &editor || editor.isParentOf (e.eventComponent);
}

// The pointer reaches the window before it presses there: what holds the
// focus then is what the press takes it from. On a menu, it may have opened
// a sub-menu, a window of its own too.
void HostKeys::mouseEnter (const juce::MouseEvent& e)
{
    if (! isInEditor (e))
        watchMenus();
    else if (! isTypingInto (editor))
        focusBefore = hostFocus (editor);
}

void HostKeys::mouseExit (const juce::MouseEvent& e)
{
    if (! isInEditor (e))
        watchMenus();
}

// Every press on the window, after the pressed component has taken the
// keyboard focus if it takes it: the framework's window took the X focus
// before any component heard of the press.
void HostKeys::mouseDown (const juce::MouseEvent& e)
{
    if (! isInEditor (e))
        watchMenus();
    else if (! isTypingInto (editor))
        giveTheFocusBack (editor, windowOf (editor), focusBefore);
}

// A press on the window may open a pop-up menu (a window of its own), at
// once or through a message posted then: once the messages before this one
// have run, it is there.
void HostKeys::mouseUp (const juce::MouseEvent& e)
{
    if (! isInEditor (e))
        return;
    juce::MessageManager::callAsync ([self = juce::WeakReference<HostKeys> (this)]
    {
        if (self != nullptr)
            self->watchMenus();
    });
}

// A menu keeps the X focus a press on it takes while it is open: the
// framework closes a menu, without an answer, once no window of the module
// holds the focus one of them held. As it goes, before its window does
// (whose focus would go to the screen's root, and a window manager would
// give it to a window of its choice), the focus comes back. Its sub-menus
// are found as the pointer moves over it.
void HostKeys::watchMenus()
{
    menus.erase (std::remove (menus.begin(), menus.end(), nullptr), menus.end());
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer (i);
        auto& menu = peer->getComponent();
        if ((peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0 || ! menu.isVisible()
            || std::any_of (menus.begin(), menus.end(), [&] (const auto& m) { return m == &menu; }))
            continue;
        if (menus.empty())
            path = pathTo (editor);
        menus.emplace_back (&menu);
        menu.addComponentListener (this);
        menu.addMouseListener (this, true);
    }
}

void HostKeys::componentBeingDeleted (juce::Component& menu)
{
    menu.removeComponentListener (this);
    menu.removeMouseListener (this);
    menus.erase (std::remove_if (menus.begin(), menus.end(), [&] (const auto& m) { return m == &menu || m == nullptr; }),
                 menus.end());
    if (! isTypingInto (editor))
        giveTheFocusBack (editor, windowOf (menu), focusBefore, &path);
}
} // namespace orvana::editor
