/*
 * Collects drawing off screen and then copies it to a target in one go. prepare() takes over the
 * target's clip area, font, colour and opacity and shifts the origin, so callers draw in the
 * target's coordinates; copyTo() puts the area back in its place. reset() returns to the state
 * saved at construction.
 */
#include "korvo/gui/native/draw/DoubleBuffer.h"

#include <algorithm>

namespace korvo::gui::win32 {

CDoubleBuffer::CDoubleBuffer(int32_t width, int32_t height) : CDIBDraw(width, height), m_initialState(saveState())
{
    getImage()->setOpaque(true);
}

void CDoubleBuffer::prepare(IDraw& target, CSize size)
{
    // A buffer from the pool is reset already; filling it again costs a
    // pass over all its pixels.
    if (m_used)
        reset();
    m_used = true;
    m_area = target.getClipRect();
    // An empty clip stands for the whole given size.
    if (m_area.width < 1 || m_area.height < 1)
        m_area = CRect{0, 0, size.width, size.height};
    const CSize buffer = getImage()->getSize();
    m_area.width = std::min(m_area.width, buffer.width);
    m_area.height = std::min(m_area.height, buffer.height);
    // Set before the shift, so it is in the buffer's own coordinates. With an area at x 30, x 30
    // then lands in column 0.
    pushClipRect(CRect{0, 0, m_area.width, m_area.height});
    translate(CPoint{-m_area.x, -m_area.y});
    setFont(target.getFont());
    setColor(target.getColor());
    setOpacity(target.getOpacity());
}

void CDoubleBuffer::copyTo(IDraw& target)
{
    flush();
    const CRect source{0, 0, m_area.width, m_area.height};
    target.drawImage(CPoint{m_area.x, m_area.y}, getImage().get(), &source);
}

void CDoubleBuffer::reset()
{
    restoreState(m_initialState.get());
    m_area = CRect{};
    getImage()->fill(CColor(0), 1.0);
    m_used = false;
}

}
