#pragma once

// The host's run loop taken apart: the descriptors the framework's loop
// watches (those of the host and those the plug-in registers with it), which
// of them are connections to the display, and a turn of the loop that serves
// only the others, as a host busy elsewhere may leave the windows' events
// unread while the plug-in's messages and timers run.

#include "HostSupport.h"

// How the framework serves the descriptors its run loop watches, one by one
// (what a plug-in's host calls when one is readable).
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>
#include <sys/socket.h>

#include <functional>
#include <vector>

namespace orvana::test
{
/** Whether a descriptor the host's run loop watches is a connection to the
    display (a socket with a named peer, the X server), not a queue of
    messages (a pair of sockets, whose peer has no name). */
inline bool isDisplayConnection (int fd)
{
    sockaddr_storage peer {};
    socklen_t length = sizeof (peer);
    return getpeername (fd, reinterpret_cast<sockaddr*> (&peer), &length) == 0 && length > sizeof (sa_family_t);
}

/** The connections to the display that the host's run loop watches now. */
inline std::vector<int> watchedDisplayConnections()
{
    std::vector<int> connections;
    for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        if (isDisplayConnection (fd))
            connections.push_back (fd);
    return connections;
}

/** Whether something waits to be read on a descriptor, waiting for it up to
    the given time. */
inline bool readable (int fd, int timeoutMilliseconds = 0)
{
    pollfd p { fd, POLLIN, 0 };
    return poll (&p, 1, timeoutMilliseconds) > 0 && (p.revents & POLLIN) != 0;
}

/** One turn of the host's run loop that reads no display connection: the
    messages and timers of the host and the plug-in run (their queues' own
    descriptors, registered with the host), and the X events of every window
    wait where they are. */
inline void serveAllButTheDisplays()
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

inline bool serveAllButTheDisplaysUntil (const std::function<bool()>& condition, int timeoutMilliseconds = patienceMs())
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
} // namespace orvana::test
