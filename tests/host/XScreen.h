#pragma once

// The X display seen as a user's screen, keyboard and mouse: what the tests
// of the plug-in's window through the host send to it and read back from it.
// Everything goes through the X server, as a user's input would: the pointer
// is moved there, and the window the server finds under it gets the button
// and key events. Works on a bare virtual display (no window manager).

#include <cstdint>
#include <string>
#include <vector>

namespace orvana::test::xscreen
{
/** Whether a display can be opened. */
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

/** Moves the pointer to a screen point, then presses and releases the left
    button there. False when no window lies under the point. */
bool click (int x, int y);

/** Presses the left button at one screen point, moves to the other in a few
    steps and releases it there. */
bool drag (int fromX, int fromY, int toX, int toY);

/** The parts of a drag, for a test that does something while the button is
    held: a press at a screen point (the button stays down), moves with the
    button held, and the release. Each false when no window lies under the point. */
bool press (int x, int y);
bool moveHeld (int x, int y);
bool release (int x, int y);

/** Moves the pointer to a screen point with no button held (the window
    under it sees the motion, as a hover). */
void hover (int x, int y);

/** Types plain text (letters, digits, blanks) into the window under the
    pointer, which must hold the keyboard focus. */
bool type (const std::string& text);

/** Presses and releases a key by its X name ("Return", "BackSpace", "a"). */
bool pressKey (const std::string& keyName);

/** The screen's pixels in a rectangle, row by row, as opaque 0xAARRGGBB. */
std::vector<std::uint32_t> grab (int x, int y, int width, int height);
} // namespace orvana::test::xscreen
