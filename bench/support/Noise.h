// A pseudo-random byte stream (xorshift), the same in every run.
#pragma once

#include <cstdint>

namespace benchsupport {

class CNoise {
public:
    uint8_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<uint8_t>(m_state);
    }

private:
    uint32_t m_state = 2463534242u;
};

}
