/*
 * Stores equal background rows as one row and a flag per line, so the memory grows with width plus
 * height, not with their product. After reset, rowFor and settle alternate, line by line; once
 * settle answers false, drawInto must empty the store before the next rowFor.
 */
#include "MNGEarlyBackground.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace korvo::gui::format::mng {

void CEarlyBackground::reset(int32_t width, int32_t height)
{
    m_scratch.assign(size_t(width) * 4, 0);
    m_kept.assign(m_scratch.size(), 0);
    m_keptLines.assign(size_t(height), false);
    m_hasKept = false;
    m_drawnLine = -1;
}

uint8_t* CEarlyBackground::rowFor(int32_t line)
{
    assert(m_drawnLine < 0);
    // libmng may draw part of the row: the rest holds what the line holds.
    if (m_hasKept && m_keptLines[size_t(line)])
        m_scratch = m_kept;
    else
        std::fill(m_scratch.begin(), m_scratch.end(), 0);
    m_drawnLine = line;
    return m_scratch.data();
}

bool CEarlyBackground::settle()
{
    if (m_drawnLine < 0)
        return true;
    // m_drawnLine stays set, so that drawInto still writes the row that differs.
    if (m_hasKept && m_scratch != m_kept)
        return false;
    if (!m_hasKept) {
        m_kept = m_scratch;
        m_hasKept = true;
    }
    m_keptLines[size_t(m_drawnLine)] = true;
    m_drawnLine = -1;
    return true;
}

void CEarlyBackground::drawInto(IRGBAImage& canvas)
{
    auto line = [&](size_t y) { return canvas.getFirstRow() + int64_t{canvas.getStride()} * int64_t(y); };
    // A new canvas is transparent black already.
    const bool keptIsBlank = std::all_of(m_kept.begin(), m_kept.end(), [](uint8_t byte) { return byte == 0; });
    for (size_t y = 0; m_hasKept && !keptIsBlank && y < m_keptLines.size(); ++y) {
        if (m_keptLines[y])
            std::memcpy(line(y), m_kept.data(), m_kept.size());
    }
    // Comes after the kept rows: the same line may be among them, and its newest content must win.
    if (m_drawnLine >= 0)
        std::memcpy(line(size_t(m_drawnLine)), m_scratch.data(), m_scratch.size());
    std::fill(m_keptLines.begin(), m_keptLines.end(), false);
    m_hasKept = false;
    m_drawnLine = -1;
}

}
