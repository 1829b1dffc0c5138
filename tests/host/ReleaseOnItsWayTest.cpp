// A drag whose end is on its way while the host's thread is busy, through the
// built VST3 bundle with real X input. A knob is pressed and moved a first
// step, which the window hears; the rest of the way and the release reach the
// X server while the thread that serves the window does other work, and they
// wait on the window's connection until it comes back. It then finds the
// window's timer due too, and runs it before it reads the window's connection
// (a host may serve the two in either order). The drag ends where the button
// came up, with the value an uninterrupted drag to that point gives, and the
// host hears its gesture end once. (The drag step of the timer used to ask the
// server first, which read the waiting events into the client's queue and
// said that no button was held: the drag ended a step short, and the events
// it had read woke nobody.)

#include <gtest/gtest.h>

#include "HeldControls.h"

// How the framework serves the descriptors its run loop watches, one by one
// (what a plug-in's host calls when one is readable).
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>
#include <sys/socket.h>

#include <functional>
#include <iterator>
#include <vector>

using namespace orvana::test;
namespace layout = orvana::editor::layout;
namespace view = orvana::editor::layout::view;

namespace
{
/** Whether a descriptor the host's run loop watches is a connection to the
    display (a socket with a named peer, the X server), not a queue of
    messages (a pair of sockets, whose peer has no name). */
bool isDisplayConnection (int fd)
{
    sockaddr_storage peer {};
    socklen_t length = sizeof (peer);
    return getpeername (fd, reinterpret_cast<sockaddr*> (&peer), &length) == 0 && length > sizeof (sa_family_t);
}

/** One turn of the host's run loop that reads no display connection: the
    messages and timers of the host and the plug-in run (their queues' own
    descriptors, registered with the host), and the X events of every window
    wait where they are. */
void serveAllButTheDisplays()
{
    std::vector<pollfd> watched;
    for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        if (! isDisplayConnection (fd))
            watched.push_back ({ fd, POLLIN, 0 });
    if (poll (watched.data(), (nfds_t) watched.size(), 1) <= 0)
        return;
    for (const auto& w : watched)
        if (w.revents != 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (w.fd);
}

bool serveAllButTheDisplaysUntil (const std::function<bool()>& condition, int timeoutMilliseconds = patienceMs())
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        serveAllButTheDisplays();
    }
    return true;
}

// The drag: a press on trim, a first step up that the window hears, the rest
// of the way up in steps (design pixels from the press), the release at the
// last.
const Point firstStep { 0.0f, -20.0f };
const Point laterSteps[] { { 0.0f, -30.0f }, { 0.0f, -40.0f }, { 0.0f, -50.0f }, { 0.0f, -60.0f } };

/** The window open, trim pressed and moved its first step, all heard: the
    gesture begun and the value moved. */
struct TrimHeld
{
    HeldSession session;
    juce::AudioProcessorParameter* trim = nullptr;
    Point at = onKnob (layout::output::trimKnob, view::outputPage);
    float atStart = 0.0f;
    float afterFirstStep = 0.0f;

    float value() const { return trim->getValue(); }

    /** Moves the held pointer to a point of the drag (a design offset from the press). */
    bool moveTo (Point offset) const
    {
        const auto s = session.window->onScreen (at.x + offset.x, at.y + offset.y);
        return xscreen::moveHeld (s.x, s.y);
    }

    void pressAndTakeTheFirstStep()
    {
        ASSERT_TRUE (session.open());
        // The window takes the press once it is on the screen and painted (on
        // a loaded machine later than its opening): the knob shows.
        const auto knob = Window::inView (layout::output::trimKnob, view::outputPage);
        ASSERT_TRUE (pumpUntil ([&] { return session.window->shot().share (knob, isPale) > 0.5f; }))
            << "the window never showed its trim knob";
        trim = parameterNamed (*session.hosted.plugin, "Trim");
        ASSERT_NE (trim, nullptr);
        auto& watch = *session.watch;
        atStart = value();
        watch.reset();
        session.window->raise();
        const auto s = session.window->onScreen (at.x, at.y);
        ASSERT_TRUE (xscreen::press (s.x, s.y));
        ASSERT_TRUE (pumpUntil ([&] { return watch.openGestures() == 1; })) << "the press began no gesture";
        ASSERT_TRUE (moveTo (firstStep));
        ASSERT_TRUE (pumpUntil ([&] { return value() != atStart; })) << "the first step moved nothing";
        afterFirstStep = value();
    }

    /** Lets the button go at the last point of the drag. */
    void release() const
    {
        const auto& last = laterSteps[std::size (laterSteps) - 1];
        const auto s = session.window->onScreen (at.x + last.x, at.y + last.y);
        xscreen::release (s.x, s.y);
    }
};
} // namespace

TEST (ReleaseOnItsWay, TheDragEndsWhereTheButtonCameUp)
{
    ASSERT_TRUE (xscreen::available());

    // The drag as a window hears it when its thread is free: each step
    // heard as it comes, then the release.
    float uninterrupted = 0.0f, shortOf = 0.0f, atStart = 0.0f;
    {
        TrimHeld drag;
        drag.pressAndTakeTheFirstStep();
        if (HasFatalFailure())
            return;
        for (const auto& step : laterSteps)
        {
            const auto before = drag.value();
            ASSERT_TRUE (drag.moveTo (step));
            ASSERT_TRUE (pumpUntil ([&] { return drag.value() != before; })) << "a step moved nothing";
        }
        drag.release();
        ASSERT_TRUE (pumpUntil ([&] { return drag.session.watch->openGestures() == 0; }));
        uninterrupted = drag.value();
        shortOf = drag.afterFirstStep;
        atStart = drag.atStart;
        ASSERT_GT (uninterrupted, shortOf) << "the drag's later steps moved nothing";
    }

    // The same drag, its later steps and its release made while the thread
    // does other work.
    TrimHeld drag;
    drag.pressAndTakeTheFirstStep();
    if (HasFatalFailure())
        return;
    ASSERT_EQ (drag.atStart, atStart);
    ASSERT_EQ (drag.afterFirstStep, shortOf);
    auto& watch = *drag.session.watch;
    auto& window = *drag.session.window;
    for (const auto& step : laterSteps)
        ASSERT_TRUE (drag.moveTo (step));
    drag.release();

    // Back at its loop, the thread runs the window's timer before it reads
    // the window's connection: until a tick has run after the release. A
    // tick shows: host automation moves bus 1's handle on the sound stage
    // on the next tick (and no sooner), and the window paints it, neither of
    // which reads the connection.
    auto* pan = parameterNamed (*drag.session.hosted.plugin, "Pan1");
    ASSERT_NE (pan, nullptr);
    const auto stageBefore = stageOnScreen (window);
    pan->setValue (stageMiddle);
    int differing = 0;
    ASSERT_TRUE (serveAllButTheDisplaysUntil (
        [&] { return (differing = differingPixels (stageOnScreen (window), stageBefore, 8)) > handleMoved; }))
        << "no tick of the window's timer moved the handle: " << differing << " pixels changed";

    // Then it reads everything again: the window hears the rest of the drag.
    EXPECT_TRUE (pumpUntil ([&] { return watch.openGestures() == 0; })) << "the gesture was left open";
    EXPECT_EQ (drag.value(), uninterrupted) << "the drag ended at " << drag.value() << ", not where the button came up ("
                                           << uninterrupted << "; " << shortOf << " after its first step)";
    EXPECT_EQ (watch.gesturesBegun(), 1);
    EXPECT_EQ (watch.openGestures(), 0);
    EXPECT_FALSE (xscreen::buttonHeld());
}
