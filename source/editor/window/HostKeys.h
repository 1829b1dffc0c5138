#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

// The keyboard belongs to the host. Its own keys (the space bar for its
// transport, its shortcuts) must reach it while the user works the window's
// knobs, switches, lists and combo boxes, none of which takes keys; only a
// text field of the window, while it is being typed into, takes them.
//
// The framework's window takes the keyboard on every click. On X its peer sets
// the X input focus on the plug-in's window at each button press (the press
// handler brings the peer to the front as active, which grabs the focus),
// before any component hears the press; the component then pressed, when it
// takes no keys itself, hands the keyboard focus to the first component of its
// own or of its parents' that does (a button, a list), and the host's
// component around the editor asks to be brought to the front with the focus.
// Every key then went to the plug-in, which used none of them, until the user
// clicked something that took the focus back. Keys were lost also without a
// click: the X server sends a key to the window under the pointer when that
// lies inside the focused window (a host focuses its own window around ours),
// and the framework's window listens for keys, so any key struck while the
// pointer was over the plug-in went to it.
namespace orvana::editor
{
/** Whether a text field inside `root` holds the keyboard focus. */
bool isTypingInto (const juce::Component& root);

/** Takes every component inside `root` that is not a text field out of the
    keyboard: it neither wants the keyboard focus nor takes it on a click, so
    that a click on it moves no keyboard focus to it or to any other. */
void leaveKeysToTheHost (juce::Component& root);

/** Keeps the host's keys with the host around a plug-in window, all the time
    but while one of its text fields is being typed into:
    - the window listens for keys only then, so that a key struck over it
      otherwise goes on to the host's window around it;
    - after every press on the window that leaves no field being typed into,
      as a pop-up menu opened by a press on the window goes, and whenever the
      typing ends, the X input focus, if the framework left it on the
      plug-in's window or on the menu, goes back to the window that
      held it when the pointer came over the window (the host's window around
      ours, or a window of the host's top-level window's own, where the
      host's toolkit keeps its focus), else to the host's top-level window
      (the one its window manager manages);
    - whenever the window gets the X focus without a press while no field is
      typed into (a host may hand it over: the framework's own embedding
      does, and the server then sends the host's keys to the plug-in's window
      alone), it goes back to the host's top-level window;
    - no component around the editor (the host's) comes to the front with the
      keyboard focus on a click.
    To hear of the X focus it gets, the editor takes the keyboard focus while
    no field is typed into. Message thread only. */
class HostKeys final : private juce::MouseListener, private juce::ComponentListener
{
public:
    explicit HostKeys (juce::Component& editor);
    ~HostKeys() override;
    HostKeys (const HostKeys&) = delete;
    HostKeys& operator= (const HostKeys&) = delete;

    /** The editor has a new parent or a new window. */
    void placeChanged();

    /** The keyboard focus moved into, within or out of the editor. */
    void focusChanged();

    /** The editor itself took the keyboard focus: its window got the X focus
        while no field was typed into. */
    void focusArrived();

private:
    bool isInEditor (const juce::MouseEvent& e) const;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void watchMenus();
    void componentBeingDeleted (juce::Component& menu) override;

    juce::Component& editor;
    // The native window that held the X focus when the pointer last came
    // over a component of the editor (0: none known).
    std::uintptr_t focusBefore = 0;
    // The pop-up menus (and their sub-menus) opened by a press on the window,
    // until they go.
    std::vector<juce::Component::SafePointer<juce::Component>> menus;
    // The native windows from the screen's root down to the plug-in's, found
    // as a field took the keys or the first of these menus opened: as the
    // typing ends or a menu goes, the window is asked about only while they
    // are all still there.
    std::vector<std::uintptr_t> path;
    bool listening = true; // a new window of the framework listens for keys

    JUCE_DECLARE_WEAK_REFERENCEABLE (HostKeys)
};
} // namespace orvana::editor
