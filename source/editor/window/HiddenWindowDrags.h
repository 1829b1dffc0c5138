#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A host may hide the plug-in's window while a mouse button is held on one of
// its controls (Ardour's close hides the window; a minimised window is hidden
// too). The release then goes to whatever window lies under the pointer, and
// the framework never hears it: it goes on believing the button held, so on
// the window's return every motion drags the control on, with no button down.
// The display timer ends such drags as a release would.
namespace orvana::editor
{
/** Whether a component's native window is on the screen: it and every window
    around it mapped (the host's window too, when the window is embedded in
    one). A window the system no longer knows counts as off the screen. */
bool isOnScreen (const juce::Component& component);

/** Ends every drag under way in `window` (on it or any component inside it)
    while its native window is not on the screen, through the framework's own
    mouse-up: each control's mouse-up runs (a bound slider ends its gesture,
    the sound stage its two) and the framework forgets the held button, so
    that after the window's return a motion with no button held is a motion,
    not a drag. Returns how many drags ended. Message thread only. */
int endDragsOfHiddenWindow (juce::Component& window);
} // namespace orvana::editor
