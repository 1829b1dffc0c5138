// The X side of the host tests, kept apart from the framework's headers (the X
// headers' macros clash with them). libX11 is opened at run time, as the
// framework itself does, so the tests link nothing more.

#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <chrono>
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
    ORVANA_X_FUNCTION (XWarpPointer);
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
#undef ORVANA_X_FUNCTION

    bool complete() const
    {
        return library != nullptr && XOpenDisplay && XDefaultRootWindow && XTranslateCoordinates && XWarpPointer
               && XSendEvent && XSync && XGetImage && XKeysymToKeycode && XStringToKeysym && XCreateSimpleWindow
               && XSelectInput && XChangeProperty && XWindowEvent && XInternAtom && XGetInputFocus && XSetErrorHandler
               && XRaiseWindow && XUnmapWindow && XMapWindow;
    }
};

const Xlib& xlib()
{
    static const Xlib instance;
    return instance;
}

int ignoreError (Display*, XErrorEvent*) { return 0; }

// One connection of the tests' own, kept for the whole run, with a hidden
// window whose property changes tell the server's time (events carry it).
struct Connection
{
    Display* display = nullptr;
    Window root = 0;
    Window clock = 0;
    Atom clockAtom = 0;

    Connection()
    {
        const auto& x = xlib();
        if (! x.complete())
            return;
        x.XSetErrorHandler (ignoreError);
        display = x.XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        root = x.XDefaultRootWindow (display);
        clock = x.XCreateSimpleWindow (display, root, 0, 0, 1, 1, 0, 0, 0);
        x.XSelectInput (display, clock, PropertyChangeMask);
        clockAtom = x.XInternAtom (display, "ORVANA_TEST_CLOCK", False);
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

// A button or motion event as the server would deliver it to the innermost
// window under a screen point.
bool sendPointer (int type, int x, int y, unsigned int state)
{
    const auto& c = connection();
    const auto& lib = xlib();
    int localX = 0, localY = 0;
    const auto window = c.windowAt (x, y, localX, localY);
    if (window == 0)
        return false;

    XEvent event {};
    auto fill = [&] (auto& e)
    {
        e.type = type;
        e.display = c.display;
        e.window = window;
        e.root = c.root;
        e.subwindow = 0;
        e.time = c.now();
        e.x = localX;
        e.y = localY;
        e.x_root = x;
        e.y_root = y;
        e.state = state;
        e.same_screen = True;
    };
    long mask = PointerMotionMask | ButtonMotionMask;
    if (type == MotionNotify)
        fill (event.xmotion);
    else
    {
        fill (event.xbutton);
        event.xbutton.button = Button1;
        mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    }
    lib.XSendEvent (c.display, window, True, mask, &event);
    lib.XSync (c.display, False);
    return true;
}

bool moveTo (int x, int y, unsigned int state)
{
    const auto& c = connection();
    xlib().XWarpPointer (c.display, 0, c.root, 0, 0, 0, 0, x, y);
    xlib().XSync (c.display, False);
    // While a button is held the server's own motion events carry no button
    // state from us; send the drag's motion as the window would see it.
    return state == 0 || sendPointer (MotionNotify, x, y, state);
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

void show (unsigned long window)
{
    if (! available() || window == 0)
        return;
    xlib().XMapWindow (connection().display, (Window) window);
    xlib().XSync (connection().display, False);
}

bool click (int x, int y)
{
    if (! available())
        return false;
    moveTo (x, y, 0);
    settle();
    if (! sendPointer (ButtonPress, x, y, 0))
        return false;
    settle();
    return sendPointer (ButtonRelease, x, y, Button1Mask);
}

bool drag (int fromX, int fromY, int toX, int toY)
{
    if (! available())
        return false;
    moveTo (fromX, fromY, 0);
    settle();
    if (! sendPointer (ButtonPress, fromX, fromY, 0))
        return false;
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i)
    {
        settle();
        moveTo (fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps, Button1Mask);
    }
    settle();
    return sendPointer (ButtonRelease, toX, toY, Button1Mask);
}

bool press (int x, int y)
{
    if (! available())
        return false;
    moveTo (x, y, 0);
    settle();
    return sendPointer (ButtonPress, x, y, 0);
}

bool moveHeld (int x, int y)
{
    return available() && moveTo (x, y, Button1Mask);
}

bool release (int x, int y)
{
    return available() && sendPointer (ButtonRelease, x, y, Button1Mask);
}

void hover (int x, int y)
{
    if (available())
        moveTo (x, y, 0);
}

bool type (const std::string& text)
{
    if (! available())
        return false;
    for (const char ch : text)
    {
        KeySym sym = 0;
        unsigned int state = 0;
        if (ch == ' ')
            sym = XK_space;
        else if (ch >= 'A' && ch <= 'Z')
        {
            sym = (KeySym) (XK_a + (ch - 'A'));
            state = ShiftMask;
        }
        else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
            sym = (KeySym) ch; // their keysyms are their ASCII codes
        else
            return false;
        if (! sendKey (sym, state))
            return false;
    }
    return true;
}

bool pressKey (const std::string& keyName)
{
    if (! available())
        return false;
    const auto sym = xlib().XStringToKeysym (keyName.c_str());
    return sym != NoSymbol && sendKey (sym, 0);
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
