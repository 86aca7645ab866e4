// The layer's own extensions on Linux: these are not Win32.
//
// Wait sources let a backend (a display connection, a foreign main loop)
// share the one wait of GetMessageW and PeekMessageW on its thread.
#pragma once

#include "winapi/base.h"

#include <cstddef>
#include <poll.h>
#include <vector>

namespace winapi {

// A file-descriptor source of the calling thread's message wait.
//
// Before each wait prepare() appends the descriptors to poll and may set
// `timeoutMs` (it comes in as -1, no limit) to the longest the wait may
// last for this source. After the wait dispatch() gets back the same
// descriptors with their revents filled; it runs also when nothing is
// ready, so a source with a time-out can do its work. Both run on the
// thread that registered the source; dispatch() may post messages.
class WaitSource {
public:
    virtual ~WaitSource() = default;
    virtual void prepare(std::vector<pollfd>& fds, int& timeoutMs) = 0;
    virtual void dispatch(const pollfd* fds, size_t count) = 0;
};

// Registers a source with the calling thread's queue (not owned; remove it
// before it dies, on the same thread). Adding twice has no further effect.
void addWaitSource(WaitSource* source);
void removeWaitSource(WaitSource* source);

// Test hook: timeGetTime answers the monotonic milliseconds plus `offset`
// (modulo 2^32), so a test can put the wrap just ahead. Process-wide.
void setTimeGetTimeOffset(DWORD offset);

// Backend and test hook: marks the key down or up in the calling thread's
// key table (GetKeyState, GetAsyncKeyState). Codes outside 0 to 255 are
// ignored.
void setKeyDown(int virtualKey, bool down);

}
