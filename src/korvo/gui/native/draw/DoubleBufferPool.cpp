/*
 * Lends out double buffers and keeps returned ones for reuse. take() prepares the first idle
 * buffer that is large enough, or a new one, and give() resets it and puts it back.
 */
#include "korvo/gui/native/draw/DoubleBufferPool.h"

#include <algorithm>

namespace korvo::gui::win32 {

P<CDoubleBuffer> CDoubleBufferPool::take(IDraw& drawing)
{
    const CRect clip = drawing.getClipRect();
    // At least 1 by 1, as a DIB section cannot be empty.
    const CSize wanted{std::max(clip.width, 1), std::max(clip.height, 1)};
    P<CDoubleBuffer> buffer;
    const auto fitting = std::find_if(m_idle.begin(), m_idle.end(), [&](const P<CDoubleBuffer>& idle) {
        const CSize size = idle->getImage()->getSize();
        return size.width >= wanted.width && size.height >= wanted.height;
    });
    if (fitting != m_idle.end()) {
        buffer = *fitting;
        m_idle.erase(fitting);
    } else {
        buffer = adopt(new CDoubleBuffer(wanted.width, wanted.height));
        ++m_created;
    }
    buffer->prepare(drawing, wanted);
    return buffer;
}

void CDoubleBufferPool::give(CDoubleBuffer* buffer)
{
    if (!buffer)
        return;
    buffer->reset();
    m_idle.emplace_back(buffer);
    // Returned buffers go to the back, so the one idle longest is dropped.
    if (m_idle.size() > maxIdle)
        m_idle.erase(m_idle.begin());
}

}
