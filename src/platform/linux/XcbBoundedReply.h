#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

// Waiting for an X reply with a deadline. The server answers property and geometry reads
// itself, but a client holding a server grab stalls every reply; the main thread never waits
// longer than the deadline for one, and a reply that comes too late counts as none.
namespace XcbBoundedReply {

using Deadline = std::chrono::steady_clock::time_point;

// The usual bound for one read from the main thread: long enough that a busy server always
// meets it. Once a read has gone unanswered, later reads wait only `stalledBound` until the
// server has answered that read, so a grab held for long costs one long wait, not one per
// read, and a server merely slower than `stalledBound` gets the usual bound back.
constexpr std::chrono::milliseconds defaultBound{1000};
constexpr std::chrono::milliseconds stalledBound{20};
bool stalled();
Deadline fromNow(std::chrono::milliseconds bound = defaultBound);

// The reply to request `sequence` (malloc'ed, the caller frees it), or null on an error, a
// lost connection or when the deadline passes first (the late reply is then discarded).
void *wait(xcb_connection_t *c, unsigned int sequence, Deadline deadline);

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Typed form: `reply<xcb_get_property_reply_t>(c, cookie, deadline)`.
template <typename T, typename Cookie>
Reply<T> reply(xcb_connection_t *c, Cookie cookie, Deadline deadline)
{
    return Reply<T>(static_cast<T *>(wait(c, cookie.sequence, deadline)));
}

} // namespace XcbBoundedReply
