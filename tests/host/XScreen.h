#pragma once

// The X display seen as a user's screen, keyboard and mouse: what the tests
// of the plug-in's window through the host send to it and read back from it.
// Everything goes through the X server, as a user's input would: the pointer
// moves and its button goes down and up in the server (the XTEST extension),
// so the server's button state and the grab a press takes are real, and the
// server decides which window hears each event. Keys go to the window that
// holds the focus. Works on a bare virtual display (no window manager). The
// pointer is the display's one: tests that use it run one at a time.

#include <cstdint>
#include <string>
#include <vector>

namespace orvana::test::xscreen
{
/** Whether a display with the XTEST extension can be opened. */
bool available();

/** Installs a forgiving X error handler (in place of the default one, which
    ends the process): a bare virtual display lacks atoms that windows ask for. */
void forgiveErrors();

/** Puts a top-level window above every other (a window of another test on
    the same display may have covered it). */
void raise (unsigned long window);

/** Hides a top-level window from the screen (unmaps it, as a host hides its
    window: every window inside it goes off the screen with it), or shows it
    again. */
void hide (unsigned long window);
void show (unsigned long window);

/** Has the server tell a window that all of it must be drawn again (an
    exposure of its whole area, as when a window over it goes), without
    changing a pixel of it: a window that paints then shows what its
    components are now. */
void askToRepaint (unsigned long window);

/** Whether a window is on the screen: it and every window around it
    mapped. */
bool isViewable (unsigned long window);

struct ScreenPoint
{
    int x = 0, y = 0;
};

/** Where a window's top-left corner lies on the screen. */
ScreenPoint positionOf (unsigned long window);

/** Moves a window into another one at a point of it (as a host docks its
    window into a panel), or with `parent` 0 back onto the screen at a screen
    point. The server unmaps the window and maps it again on the way. */
void reparent (unsigned long window, unsigned long parent, int x, int y);

/** Moves the pointer to a screen point, then presses and releases the left
    button there. False when no window lies under the point. */
bool click (int x, int y);

/** Presses the left button at one screen point, moves to the other in a few
    steps and releases it there. */
bool drag (int fromX, int fromY, int toX, int toY);

/** The parts of a drag, for a test that does something while the button is
    held: a press at a screen point (the button stays down), moves with the
    button held (the window holding the pointer grabbed hears them), and the
    release, wherever the pointer is then. Press and move are false when no
    window lies under the point (a press then presses nothing); the release
    always lets the button go. */
bool press (int x, int y);
bool moveHeld (int x, int y);
bool release (int x, int y);

/** Whether the server holds the left button down. */
bool buttonHeld();

/** The innermost window under a screen point (0 for none): the one a press
    there reaches while no window holds the pointer. */
unsigned long windowAt (int x, int y);

/** How often a window has asked to become the active window since the
    tests' connection opened. A window of the framework asks on every button
    press it handles, before the press reaches its components: a count that
    grew shows that the window has read the press, and with it the events the
    server had already sent it (the release of a click, the motions and
    release of a drag, all sent before the tests let the window run). */
int activationRequestsFrom (unsigned long window);

/** A small top-level window of the tests' own X connection: to the plug-in,
    another client's window. Mapped above every window at a screen rectangle
    when made, destroyed with the object. */
class OtherClientWindow
{
public:
    OtherClientWindow (int x, int y, int width, int height);
    ~OtherClientWindow();
    OtherClientWindow (const OtherClientWindow&) = delete;
    OtherClientWindow& operator= (const OtherClientWindow&) = delete;

    /** How many button releases the server has delivered to this window. */
    int releasesHeard();

    /** Takes the pointer (an active grab, as a menu of another application
        does): the server sends every button event to this window until
        `ungrabPointer`. False when another client holds the pointer. */
    bool grabPointer();
    void ungrabPointer();

    unsigned long id = 0;

private:
    int releases = 0;
};

/** Moves the pointer to a screen point with no button held (the window
    under it sees the motion, as a hover). */
void hover (int x, int y);

/** How many screens the display has (a virtual display made with more than
    one `-screen`); the windows of the tests lie on the first. */
int screens();

/** Moves the pointer to a point of a screen, another one too (the other
    moves keep it on the screen it is on). False when there is no such
    screen. */
bool moveToScreen (int screen, int x, int y);

/** Types plain text (letters, digits, blanks) into the window under the
    pointer, which must hold the keyboard focus. */
bool type (const std::string& text);

/** Presses and releases a key by its X name ("Return", "BackSpace", "a"). */
bool pressKey (const std::string& keyName);

/** The window that holds the keyboard focus: 0 when none does, 1 (the
    protocol's PointerRoot) when keys go to the window under the pointer. */
unsigned long focusedWindow();

/** Whether a window is another one or lies inside it. */
bool isWithin (unsigned long window, unsigned long ancestor);

/** Gives a window the keyboard focus, as a window manager or a host does
    (should the window leave the screen, the focus goes to its parent). */
void focus (unsigned long window);

/** Presses and releases a key by its X name ("space", "Return", "a")
    through the XTEST extension, as a keyboard does, with another held down
    around it when named ("Control_L"): the server sends it to the focused
    window, or to the window under the pointer when that lies inside the
    focused one, and from there up to the first window that listens for
    keys, no further than the focused one. */
bool strikeKey (const std::string& keyName, const std::string& heldKeyName = {});

/** Types plain text (letters, digits, blanks) on the server's keyboard, as
    `strikeKey` does (shift held for capitals). */
bool typeOnKeyboard (const std::string& text);

/** The screen's pixels in a rectangle, row by row, as opaque 0xAARRGGBB. */
std::vector<std::uint32_t> grab (int x, int y, int width, int height);
} // namespace orvana::test::xscreen
