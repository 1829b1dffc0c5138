// A click that the window's own repaint has read off its connection, through
// the built VST3 bundle with real X input. The framework reads its connection
// to the X server when the host finds the connection readable; its repaint
// asks the connection for the completion of its last paint, and so reads
// every event waiting there into the client's queue, where the connection no
// longer shows them and nothing wakes the framework's reader. Here the click
// reaches the server while the host's thread is busy (it waits on the
// window's connection); then the thread serves the plug-in's messages and
// timers while the window paints a moved sound-stage handle, until the
// framework has read the connection itself; then it serves everything as a
// host does, while the pointer rests. The click is heard: AM's SYNC switch
// turns on. (Nothing else comes on the connection once the paint is done: the
// click used to wait for the next motion of the pointer.)

#include <gtest/gtest.h>

#include "HeldControls.h"
#include "HostRunLoop.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;

namespace
{
/** How many pixels of two grabs of one rectangle differ by more than the
    tolerance in a channel. */
int differing (const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance)
{
    if (a.size() != b.size())
        return (int) std::max (a.size(), b.size());
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (const int shift : { 0, 8, 16 })
            if (std::abs ((int) ((a[i] >> shift) & 0xff) - (int) ((b[i] >> shift) & 0xff)) > tolerance)
            {
                ++n;
                break;
            }
    return n;
}
} // namespace

TEST (ClickTakenByARepaint, IsHeardWhileThePointerRests)
{
    ASSERT_TRUE (xscreen::available());

    // The host's own connection to the display is open before the plug-in's
    // window is: the one the window's opening adds is the plug-in's.
    juce::ignoreUnused (juce::Desktop::getInstance().getDisplays());
    const auto hostsOwn = watchedDisplayConnections();

    HeldSession session;
    ASSERT_TRUE (session.open());
    auto& window = *session.window;
    auto& plugin = *session.hosted.plugin;

    std::vector<int> added;
    for (const auto fd : watchedDisplayConnections())
        if (std::find (hostsOwn.begin(), hostsOwn.end(), fd) == hostsOwn.end())
            added.push_back (fd);
    ASSERT_EQ (added.size(), 1u) << "the plug-in's connection to the display is not told from the host's";
    const int connection = added.front();

    auto* sync = parameterNamed (plugin, "Host Sync AM");
    auto* pan = parameterNamed (plugin, "Pan1");
    ASSERT_NE (sync, nullptr);
    ASSERT_NE (pan, nullptr);
    ASSERT_EQ (sync->getValue(), 0.0f);
    const auto syncOn = [&] { return sync->getValue() > 0.5f; };

    // The window on top, and everything it had to do done: a tick has moved
    // a handle and moved it back.
    window.raise();
    ASSERT_TRUE (waitForATick (window, plugin));

    // The click, while the thread does other work: it waits on the window's
    // connection (a round trip of the tests' own connection after it: the
    // server has sent it).
    const auto stage = Window::inView (layout::output::stage, view::outputPage);
    const auto stageBefore = window.pixels (stage);
    const auto at = centreOf (Window::inView (layout::amMacro::syncButton, view::amPages));
    const auto s = window.onScreen (at.x, at.y);
    ASSERT_TRUE (xscreen::click (s.x, s.y));
    ASSERT_FALSE (xscreen::buttonHeld());
    ASSERT_TRUE (readable (connection, patienceMs())) << "the click never came on the window's connection";

    // The thread serves the plug-in's messages and timers, not the displays:
    // host automation moves bus 1's handle on the next tick, and the window
    // paints it, then reads its connection for the completion of that paint
    // (the paint on the screen, then a round trip of the tests' own: the
    // completion was sent) and with it the click.
    pan->setValue (stageMiddle);
    int moved = 0;
    bool leftUnread = false;
    ASSERT_TRUE (serveAllButTheDisplaysUntil ([&]
    {
        if (syncOn())
            return true;
        if ((moved = differing (window.pixels (stage), stageBefore, 8)) <= handleMoved)
            return false;
        xscreen::buttonHeld();
        return leftUnread = ! readable (connection);
    })) << "the window never painted the handle and read its connection: " << moved << " pixels changed";

    // Then the thread serves everything again, the displays too, whenever
    // they are readable; the pointer stays where it is.
    EXPECT_TRUE (pumpUntil (syncOn)) << "the click was never heard (the window's repaint had read it: " << leftUnread << ")";

}
