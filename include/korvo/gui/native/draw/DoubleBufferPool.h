// The window system's idle double buffers, oldest first, at most three:
// a request takes the oldest one large enough, else a new buffer is made.
// GUI thread only.
#pragma once

#include "korvo/gui/native/draw/DoubleBuffer.h"

#include <vector>

namespace korvo::gui::win32 {

class CDoubleBufferPool {
public:
    static constexpr size_t maxIdle = 3;

    // Sized for the drawing's clip rectangle (at least 1 x 1) and prepared
    // for it.
    P<CDoubleBuffer> take(IDraw& drawing);
    // Resets the buffer and keeps it; the oldest goes beyond maxIdle.
    void give(CDoubleBuffer* buffer);

    size_t idleCount() const { return m_idle.size(); }
    // Buffers made since the pool was, for callers that check the reuse.
    size_t createdCount() const { return m_created; }
    void clear() { m_idle.clear(); }

private:
    std::vector<P<CDoubleBuffer>> m_idle;
    size_t m_created = 0;
};

}
