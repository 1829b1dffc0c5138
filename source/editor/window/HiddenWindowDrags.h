#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A drag the window can no longer hear end. A host may hide the plug-in's
// window while a mouse button is held on one of its controls (Ardour's close
// hides the window; a minimised window is hidden too): the server then breaks
// the window's hold on the pointer, and the release goes to whatever window
// lies under the pointer, or to a client that has taken the pointer. The
// window may even be back on the screen before the button comes up. The
// framework never hears that release: it goes on believing the button held, so
// every later motion over the window drags the control on, with no button
// down. A window closed under a held button leaves the same belief behind, and
// the next window's first press is then taken for a motion. The display timer
// ends such drags as the release would have.
namespace orvana::editor
{
/** Ends every drag that `window` has lost, through the framework's own
    mouse-up: a drag under way on it or on any component inside it while its
    native window is off the screen (it or a window around it unmapped, the
    host's too), or while the X server holds none of the drag's buttons down;
    and a drag whose component is gone (its window was closed under the
    button) once the server holds none of its buttons. Each control's mouse-up
    runs (a bound slider ends its gesture, the sound stage its two) and the
    framework forgets the held button, so that a motion with no button held is
    a motion, not a drag, and the next press a press.

    It asks the server nothing unless the framework believes a drag under way
    on the window. While events of the pointer wait for the framework (on the
    connection, or already read into the client's queue), before it asks or
    once its questions have been answered, it ends nothing: the release and
    the drag's last motions may be among them, and the framework hears them
    itself. Returns how many drags ended. Message thread only. */
int endLostDrags (juce::Component& window);

/** Has the framework read the events that wait in the client's queue of its
    connection to the X server. The framework reads its connection when the
    connection becomes readable (the host watches it for the plug-in); events
    that a round trip took off the connection into the client's queue leave
    it unreadable and wake nobody until another event comes. The framework's
    own repaint takes them so, when it looks for the completion of its last
    paint, and so do the questions of endLostDrags: a click, or a drag's
    release, that came in then would wait for the next motion of the pointer.
    Asks the server nothing; the framework's reader runs from the message
    queue, after the caller. Message thread only. */
void readEventsLeftInTheQueue();
} // namespace orvana::editor
