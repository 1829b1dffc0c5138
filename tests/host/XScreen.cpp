// The X side of the host tests, kept apart from the framework's headers (the X
// headers' macros clash with them). libX11 and libXtst are opened at run time,
// as the framework opens libX11, so the tests link nothing more. The pointer's
// motion and buttons go through the XTEST extension: the server moves its
// pointer and presses its button as a user's mouse would, so its own button
// state, the implicit grab a press takes and the window each event reaches are
// the real ones. Keys are sent to the focused window.

#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <chrono>
#include <map>
#include <thread>

namespace orvana::test::xscreen
{
namespace
{
// The few entry points of libX11 the tests use.
struct Xlib
{
    void* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);

    template <typename Function>
    Function* symbol (const char* name) const
    {
        return library != nullptr ? reinterpret_cast<Function*> (dlsym (library, name)) : nullptr;
    }

#define ORVANA_X_FUNCTION(name) decltype (&::name) name = symbol<decltype (::name)> (#name)
    ORVANA_X_FUNCTION (XOpenDisplay);
    ORVANA_X_FUNCTION (XDefaultRootWindow);
    ORVANA_X_FUNCTION (XTranslateCoordinates);
    ORVANA_X_FUNCTION (XSendEvent);
    ORVANA_X_FUNCTION (XSync);
    ORVANA_X_FUNCTION (XGetImage);
    ORVANA_X_FUNCTION (XKeysymToKeycode);
    ORVANA_X_FUNCTION (XStringToKeysym);
    ORVANA_X_FUNCTION (XCreateSimpleWindow);
    ORVANA_X_FUNCTION (XSelectInput);
    ORVANA_X_FUNCTION (XChangeProperty);
    ORVANA_X_FUNCTION (XWindowEvent);
    ORVANA_X_FUNCTION (XInternAtom);
    ORVANA_X_FUNCTION (XGetInputFocus);
    ORVANA_X_FUNCTION (XSetErrorHandler);
    ORVANA_X_FUNCTION (XRaiseWindow);
    ORVANA_X_FUNCTION (XUnmapWindow);
    ORVANA_X_FUNCTION (XMapWindow);
    ORVANA_X_FUNCTION (XQueryPointer);
    ORVANA_X_FUNCTION (XDestroyWindow);
    ORVANA_X_FUNCTION (XCheckWindowEvent);
    ORVANA_X_FUNCTION (XGrabPointer);
    ORVANA_X_FUNCTION (XUngrabPointer);
    ORVANA_X_FUNCTION (XReparentWindow);
    ORVANA_X_FUNCTION (XScreenCount);
    ORVANA_X_FUNCTION (XRootWindow);
    ORVANA_X_FUNCTION (XWarpPointer);
    ORVANA_X_FUNCTION (XCheckIfEvent);
    ORVANA_X_FUNCTION (XSetInputFocus);
    ORVANA_X_FUNCTION (XQueryTree);
    ORVANA_X_FUNCTION (XFree);
    ORVANA_X_FUNCTION (XClearArea);
    ORVANA_X_FUNCTION (XGetWindowAttributes);
#undef ORVANA_X_FUNCTION

    bool complete() const
    {
        return library != nullptr && XOpenDisplay && XDefaultRootWindow && XTranslateCoordinates && XSendEvent && XSync && XGetImage && XKeysymToKeycode && XStringToKeysym && XCreateSimpleWindow
               && XSelectInput && XChangeProperty && XWindowEvent && XInternAtom && XGetInputFocus && XSetErrorHandler
               && XRaiseWindow && XUnmapWindow && XMapWindow && XQueryPointer && XDestroyWindow && XCheckWindowEvent && XGrabPointer && XUngrabPointer
               && XReparentWindow && XScreenCount && XRootWindow && XWarpPointer && XCheckIfEvent && XSetInputFocus && XQueryTree && XFree && XClearArea && XGetWindowAttributes;
    }
};

// The XTEST extension's client side (libXtst, package libxtst6).
struct Xtst
{
    void* library = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);

    template <typename Function>
    Function* symbol (const char* name) const
    {
        return library != nullptr ? reinterpret_cast<Function*> (dlsym (library, name)) : nullptr;
    }

#define ORVANA_X_FUNCTION(name) decltype (&::name) name = symbol<decltype (::name)> (#name)
    ORVANA_X_FUNCTION (XTestQueryExtension);
    ORVANA_X_FUNCTION (XTestFakeMotionEvent);
    ORVANA_X_FUNCTION (XTestFakeButtonEvent);
    ORVANA_X_FUNCTION (XTestFakeKeyEvent);
#undef ORVANA_X_FUNCTION

    bool complete() const
    {
        return library != nullptr && XTestQueryExtension && XTestFakeMotionEvent && XTestFakeButtonEvent && XTestFakeKeyEvent;
    }
};

const Xtst& xtst()
{
    static const Xtst instance;
    return instance;
}

const Xlib& xlib()
{
    static const Xlib instance;
    return instance;
}

int ignoreError (Display*, XErrorEvent*) { return 0; }

// One connection of the tests' own, kept for the whole run, with a hidden
// window whose property changes tell the server's time (events carry it). It
// hears what clients send the root window for a window manager: the
// framework's windows ask there to become the active window.
struct Connection
{
    Display* display = nullptr;
    Window root = 0;
    Window clock = 0;
    Atom clockAtom = 0;
    Atom activeWindowAtom = 0;
    // Counted as they are read (the one connection is const).
    mutable std::map<Window, int> activationRequests;

    Connection()
    {
        const auto& x = xlib();
        if (! x.complete())
            return;
        x.XSetErrorHandler (ignoreError);
        display = x.XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        int event = 0, error = 0, major = 0, minor = 0;
        if (! xtst().complete() || ! xtst().XTestQueryExtension (display, &event, &error, &major, &minor))
        {
            display = nullptr; // no real input without the extension
            return;
        }
        root = x.XDefaultRootWindow (display);
        clock = x.XCreateSimpleWindow (display, root, 0, 0, 1, 1, 0, 0, 0);
        x.XSelectInput (display, clock, PropertyChangeMask);
        clockAtom = x.XInternAtom (display, "ORVANA_TEST_CLOCK", False);
        activeWindowAtom = x.XInternAtom (display, "_NET_ACTIVE_WINDOW", False);
        x.XSelectInput (display, root, SubstructureNotifyMask);
        // A test that failed with the button down leaves it down on the shared
        // display: the next one starts with it up.
        if ((buttons() & Button1Mask) != 0)
        {
            xtst().XTestFakeButtonEvent (display, Button1, False, CurrentTime);
            x.XSync (display, False);
        }
    }

    // The buttons the server holds down (Button1Mask ...).
    unsigned int buttons() const
    {
        Window rootReturn = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        xlib().XQueryPointer (display, root, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
        return mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
    }

    Time now() const
    {
        const auto& x = xlib();
        unsigned char none = 0;
        x.XChangeProperty (display, clock, clockAtom, clockAtom, 8, PropModeAppend, &none, 0);
        XEvent event {};
        x.XWindowEvent (display, clock, PropertyChangeMask, &event);
        return event.xproperty.time;
    }

    // The innermost window under a screen point, and the point in its space.
    Window windowAt (int x, int y, int& localX, int& localY) const
    {
        const auto& lib = xlib();
        Window window = root, child = 0;
        localX = x;
        localY = y;
        for (int depth = 0; depth < 32; ++depth)
        {
            int wx = 0, wy = 0;
            if (! lib.XTranslateCoordinates (display, root, window, x, y, &wx, &wy, &child))
                break;
            localX = wx;
            localY = wy;
            if (child == 0)
                break;
            window = child;
        }
        return window == root ? 0 : window;
    }
};

const Connection& connection()
{
    static const Connection instance;
    return instance;
}

void settle() { std::this_thread::sleep_for (std::chrono::milliseconds (2)); }

bool anyWindowAt (int x, int y)
{
    int localX = 0, localY = 0;
    return connection().windowAt (x, y, localX, localY) != 0;
}

// The pointer moved to a screen point, as a mouse moves it: the server sends
// the motion (with the buttons it holds) to the window under the pointer, or
// to the window that holds the pointer grabbed while a button is down.
void moveTo (int x, int y)
{
    const auto& c = connection();
    xtst().XTestFakeMotionEvent (c.display, -1, x, y, CurrentTime);
    xlib().XSync (c.display, False);
}

// The left button pressed or released where the pointer is.
void setButton (bool down)
{
    const auto& c = connection();
    xtst().XTestFakeButtonEvent (c.display, Button1, down ? True : False, CurrentTime);
    xlib().XSync (c.display, False);
}

bool sendKey (KeySym sym, unsigned int state)
{
    const auto& c = connection();
    const auto& lib = xlib();
    Window focus = 0;
    int revert = 0;
    lib.XGetInputFocus (c.display, &focus, &revert);
    if (focus == 0 || focus == PointerRoot)
        return false;
    const auto code = lib.XKeysymToKeycode (c.display, sym);
    if (code == 0)
        return false;

    for (const int type : { KeyPress, KeyRelease })
    {
        XEvent event {};
        auto& k = event.xkey;
        k.type = type;
        k.display = c.display;
        k.window = focus;
        k.root = c.root;
        k.time = c.now();
        k.x = k.y = k.x_root = k.y_root = 1;
        k.state = state;
        k.keycode = code;
        k.same_screen = True;
        lib.XSendEvent (c.display, focus, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        lib.XSync (c.display, False);
        settle();
    }
    return true;
}

// The key of a plain character (letters, digits, blanks) and whether it
// takes the shift key.
bool keysymOf (char ch, KeySym& sym, bool& shift)
{
    shift = false;
    if (ch == ' ')
        sym = XK_space;
    else if (ch >= 'A' && ch <= 'Z')
    {
        sym = (KeySym) (XK_a + (ch - 'A'));
        shift = true;
    }
    else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
        sym = (KeySym) ch; // their keysyms are their ASCII codes
    else
        return false;
    return true;
}

// A key pressed and released on the server's keyboard (XTEST), with another
// held down around it when one is given (a shift or control key): the server
// decides which window hears it, as it does for a user's keyboard.
bool strike (KeySym sym, KeySym held)
{
    const auto& c = connection();
    const auto code = xlib().XKeysymToKeycode (c.display, sym);
    const auto heldCode = held != NoSymbol ? xlib().XKeysymToKeycode (c.display, held) : 0;
    if (code == 0 || (held != NoSymbol && heldCode == 0))
        return false;
    auto key = [&] (unsigned int keycode, bool down)
    {
        xtst().XTestFakeKeyEvent (c.display, keycode, down ? True : False, CurrentTime);
        xlib().XSync (c.display, False);
        settle();
    };
    if (heldCode != 0)
        key (heldCode, true);
    key (code, true);
    key (code, false);
    if (heldCode != 0)
        key (heldCode, false);
    return true;
}
} // namespace

bool available() { return connection().display != nullptr; }

void forgiveErrors()
{
    // The handler is process-wide: the framework's connection gets it too.
    if (xlib().XSetErrorHandler != nullptr)
        xlib().XSetErrorHandler (ignoreError);
}

void raise (unsigned long window)
{
    if (! available() || window == 0)
        return;
    xlib().XRaiseWindow (connection().display, (Window) window);
    xlib().XSync (connection().display, False);
}

void hide (unsigned long window)
{
    if (! available() || window == 0)
        return;
    xlib().XUnmapWindow (connection().display, (Window) window);
    xlib().XSync (connection().display, False);
}

void askToRepaint (unsigned long window)
{
    if (! available() || window == 0)
        return;
    // A window whose background is None keeps its pixels; the server only
    // sends it the exposure of its whole area.
    xlib().XClearArea (connection().display, (Window) window, 0, 0, 0, 0, True);
    xlib().XSync (connection().display, False);
}

bool isViewable (unsigned long window)
{
    if (! available() || window == 0)
        return false;
    XWindowAttributes attributes {};
    return xlib().XGetWindowAttributes (connection().display, (Window) window, &attributes) != 0
           && attributes.map_state == IsViewable;
}

void show (unsigned long window)
{
    if (! available() || window == 0)
        return;
    xlib().XMapWindow (connection().display, (Window) window);
    xlib().XSync (connection().display, False);
}

ScreenPoint positionOf (unsigned long window)
{
    ScreenPoint p;
    if (! available() || window == 0)
        return p;
    const auto& c = connection();
    Window child = 0;
    xlib().XTranslateCoordinates (c.display, (Window) window, c.root, 0, 0, &p.x, &p.y, &child);
    return p;
}

void reparent (unsigned long window, unsigned long parent, int x, int y)
{
    if (! available() || window == 0)
        return;
    const auto& c = connection();
    xlib().XReparentWindow (c.display, (Window) window, parent != 0 ? (Window) parent : c.root, x, y);
    xlib().XSync (c.display, False);
}

bool click (int x, int y)
{
    if (! available())
        return false;
    moveTo (x, y);
    settle();
    if (! anyWindowAt (x, y))
        return false;
    setButton (true);
    settle();
    setButton (false);
    return true;
}

bool drag (int fromX, int fromY, int toX, int toY)
{
    if (! available())
        return false;
    moveTo (fromX, fromY);
    settle();
    if (! anyWindowAt (fromX, fromY))
        return false;
    setButton (true);
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i)
    {
        settle();
        moveTo (fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    }
    settle();
    setButton (false);
    return true;
}

bool press (int x, int y)
{
    if (! available())
        return false;
    moveTo (x, y);
    settle();
    if (! anyWindowAt (x, y))
        return false;
    setButton (true);
    return true;
}

bool moveHeld (int x, int y)
{
    if (! available())
        return false;
    moveTo (x, y);
    return anyWindowAt (x, y);
}

bool release (int x, int y)
{
    if (! available())
        return false;
    moveTo (x, y);
    settle();
    setButton (false);
    return true;
}

void hover (int x, int y)
{
    if (available())
        moveTo (x, y);
}

int screens() { return available() ? xlib().XScreenCount (connection().display) : 0; }

bool moveToScreen (int screen, int x, int y)
{
    if (! available() || screen < 0 || screen >= screens())
        return false;
    // The pointer jumps (as it does when a hand leaves one screen for
    // another); the server moves it as it moves a mouse: motion and crossing
    // events, the buttons kept. XTEST moves it only on its current screen.
    const auto& c = connection();
    xlib().XWarpPointer (c.display, None, xlib().XRootWindow (c.display, screen), 0, 0, 0, 0, x, y);
    xlib().XSync (c.display, False);
    return true;
}

bool buttonHeld() { return available() && (connection().buttons() & Button1Mask) != 0; }

unsigned long windowAt (int x, int y)
{
    int localX = 0, localY = 0;
    return available() ? connection().windowAt (x, y, localX, localY) : 0;
}

int activationRequestsFrom (unsigned long window)
{
    if (! available() || window == 0)
        return 0;
    const auto& c = connection();
    // What clients sent the root window before this round trip has arrived.
    xlib().XSync (c.display, False);
    // Every event of the root's (sent to it, or of its children) is taken:
    // only the requests to become the active window count.
    const auto ofTheRoot = [] (Display*, XEvent* event, XPointer root) -> Bool
    {
        return event->type == ClientMessage || event->xany.window == *reinterpret_cast<Window*> (root) ? True : False;
    };
    Window root = c.root;
    XEvent event {};
    while (xlib().XCheckIfEvent (c.display, &event, ofTheRoot, reinterpret_cast<XPointer> (&root)))
        if (event.type == ClientMessage && event.xclient.message_type == c.activeWindowAtom)
            ++c.activationRequests[event.xclient.window];
    const auto it = c.activationRequests.find ((Window) window);
    return it != c.activationRequests.end() ? it->second : 0;
}

namespace
{
// Each letter of a text as its key, with Shift where the letter needs it,
// handed to `send` until one is refused.
template <typename Send>
bool eachKeyOf (const std::string& text, Send&& send)
{
    if (! available())
        return false;
    for (const char ch : text)
    {
        KeySym sym = 0;
        bool shift = false;
        if (! keysymOf (ch, sym, shift) || ! send (sym, shift))
            return false;
    }
    return true;
}
} // namespace

bool type (const std::string& text)
{
    return eachKeyOf (text, [] (KeySym sym, bool shift) { return sendKey (sym, shift ? ShiftMask : 0); });
}

unsigned long focusedWindow()
{
    if (! available())
        return 0;
    Window focus = 0;
    int revert = 0;
    xlib().XGetInputFocus (connection().display, &focus, &revert);
    return (unsigned long) focus;
}

bool isWithin (unsigned long window, unsigned long ancestor)
{
    if (! available() || window == 0 || window == (unsigned long) PointerRoot || ancestor == 0)
        return false;
    const auto& c = connection();
    for (auto w = (Window) window; w != 0 && w != c.root;)
    {
        if (w == (Window) ancestor)
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (! xlib().XQueryTree (c.display, w, &root, &parent, &children, &count))
            return false;
        if (children != nullptr)
            xlib().XFree (children);
        w = parent;
    }
    return false;
}

void focus (unsigned long window)
{
    if (! available() || window == 0)
        return;
    const auto& c = connection();
    xlib().XSetInputFocus (c.display, (Window) window, RevertToParent, c.now());
    xlib().XSync (c.display, False);
}

bool strikeKey (const std::string& keyName, const std::string& heldKeyName)
{
    if (! available())
        return false;
    const auto sym = xlib().XStringToKeysym (keyName.c_str());
    const auto held = heldKeyName.empty() ? NoSymbol : xlib().XStringToKeysym (heldKeyName.c_str());
    return sym != NoSymbol && (heldKeyName.empty() || held != NoSymbol) && strike (sym, held);
}

bool typeOnKeyboard (const std::string& text)
{
    return eachKeyOf (text, [] (KeySym sym, bool shift) { return strike (sym, shift ? XK_Shift_L : NoSymbol); });
}

bool pressKey (const std::string& keyName)
{
    if (! available())
        return false;
    const auto sym = xlib().XStringToKeysym (keyName.c_str());
    return sym != NoSymbol && sendKey (sym, 0);
}

OtherClientWindow::OtherClientWindow (int x, int y, int width, int height)
{
    if (! available())
        return;
    const auto& c = connection();
    const auto& lib = xlib();
    const auto window = lib.XCreateSimpleWindow (c.display, c.root, x, y, (unsigned) width, (unsigned) height, 0, 0, 0x808080);
    lib.XSelectInput (c.display, window, ButtonPressMask | ButtonReleaseMask);
    lib.XMapWindow (c.display, window);
    lib.XSync (c.display, False);
    id = window;
}

OtherClientWindow::~OtherClientWindow()
{
    if (id == 0)
        return;
    const auto& c = connection();
    xlib().XUngrabPointer (c.display, CurrentTime);
    xlib().XDestroyWindow (c.display, (Window) id);
    xlib().XSync (c.display, False);
}

int OtherClientWindow::releasesHeard()
{
    if (id == 0)
        return 0;
    const auto& c = connection();
    xlib().XSync (c.display, False);
    XEvent event {};
    while (xlib().XCheckWindowEvent (c.display, (Window) id, ButtonPressMask | ButtonReleaseMask, &event))
        if (event.type == ButtonRelease)
            ++releases;
    return releases;
}

bool OtherClientWindow::grabPointer()
{
    if (id == 0)
        return false;
    const auto& c = connection();
    const auto result = xlib().XGrabPointer (c.display, (Window) id, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                                             GrabModeAsync, None, None, CurrentTime);
    xlib().XSync (c.display, False);
    return result == GrabSuccess;
}

void OtherClientWindow::ungrabPointer()
{
    if (id == 0)
        return;
    const auto& c = connection();
    xlib().XUngrabPointer (c.display, CurrentTime);
    xlib().XSync (c.display, False);
}

std::vector<std::uint32_t> grab (int x, int y, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    if (! available() || width <= 0 || height <= 0)
        return pixels;
    const auto& c = connection();
    xlib().XSync (c.display, False);
    auto* image = xlib().XGetImage (c.display, c.root, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;

    // Each channel from its mask, widened to 8 bits.
    auto channel = [] (unsigned long pixel, unsigned long mask) -> std::uint32_t
    {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        const auto bits = mask >> shift;
        const auto value = (pixel & mask) >> shift;
        return (std::uint32_t) ((value * 255 + bits / 2) / bits);
    };
    pixels.reserve ((size_t) width * (size_t) height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
        {
            const auto p = XGetPixel (image, col, row);
            pixels.push_back (0xff000000u | (channel (p, image->red_mask) << 16) | (channel (p, image->green_mask) << 8)
                              | channel (p, image->blue_mask));
        }
    XDestroyImage (image);
    return pixels;
}
} // namespace orvana::test::xscreen
