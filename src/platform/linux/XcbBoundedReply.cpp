#include "platform/linux/XcbBoundedReply.h"

#include <xcb/xcbext.h>

#include <algorithm>

#include <poll.h>
#include <time.h>

namespace XcbBoundedReply {

namespace {
// Main thread only, like every X read of ours.
bool waitingOnAStall = false;
// The first read that went unanswered is kept rather than discarded: its reply, whenever it
// comes, says the server answers again. A busy server may take longer than the stalled
// bound for every later read, so their own replies cannot be what ends the stall.
xcb_connection_t *stalledConnection = nullptr;
unsigned int stalledSequence = 0;

void forgetStalledRead()
{
    if (stalledConnection)
        xcb_discard_reply(stalledConnection, stalledSequence);
    stalledConnection = nullptr;
}

void lookAtStalledRead()
{
    if (!waitingOnAStall || !stalledConnection || xcb_connection_has_error(stalledConnection))
        return;
    void *reply = nullptr;
    xcb_generic_error_t *error = nullptr;
    if (xcb_poll_for_reply(stalledConnection, stalledSequence, &reply, &error)) {
        std::free(reply);
        std::free(error);
        stalledConnection = nullptr;
        waitingOnAStall = false;
    }
}
} // namespace

bool stalled()
{
    lookAtStalledRead();
    return waitingOnAStall;
}

Deadline fromNow(std::chrono::milliseconds bound)
{
    lookAtStalledRead();
    return std::chrono::steady_clock::now() + (waitingOnAStall ? std::min(bound, stalledBound) : bound);
}

void *wait(xcb_connection_t *c, unsigned int sequence, Deadline deadline)
{
    if (!c || xcb_connection_has_error(c))
        return nullptr;
    xcb_flush(c);
    const int fd = xcb_get_file_descriptor(c);
    int naps = 0;
    for (;;) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (xcb_poll_for_reply(c, sequence, &reply, &error)) {
            std::free(error);
            waitingOnAStall = false;
            forgetStalledRead();
            return reply;
        }
        if (xcb_connection_has_error(c))
            return nullptr;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            if (stalledConnection) {
                xcb_discard_reply(c, sequence);
            } else {
                stalledConnection = c;
                stalledSequence = sequence;
            }
            waitingOnAStall = true;
            return nullptr;
        }
        // Qt's event reader thread may take the reply off the socket, so the socket need not
        // wake us: look again after a short nap, longer once the reply is plainly late.
        if (++naps < 40) {
            const timespec nap{0, 50 * 1000};
            ::nanosleep(&nap, nullptr);
        } else {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, int(std::min<long long>(left.count(), 2)));
        }
    }
}

} // namespace XcbBoundedReply
