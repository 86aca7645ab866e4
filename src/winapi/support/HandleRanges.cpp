/*
 * Steps a counter through its range and stops at the end.
 */
#include "winapi/support/HandleRanges.h"

namespace winapi {

std::optional<uintptr_t> HandleCounter::next()
{
    if (m_next >= m_range.end)
        return std::nullopt;
    const uintptr_t value = m_next;
    // Compares the distance left, so the addition cannot overflow.
    m_next = m_range.end - m_next > m_range.step ? m_next + m_range.step : m_range.end;
    return value;
}

}
