// A packed pixel buffer of the red-eye scans that each scan reuses: the
// scaled frame and its masks are 16 MB each at a whole picture's size, and
// clearing fresh ones for every scan cost more than the classification. Its
// bytes are left as the last scan wrote them, since a scan writes every byte
// it reads; only growing it allocates, uncleared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace imgu {

class CScanBuffer {
public:
    // At least the bytes, their values unspecified.
    void resize(size_t bytes)
    {
        if (bytes <= m_capacity)
            return;
        m_bytes = std::make_unique_for_overwrite<uint8_t[]>(bytes);
        m_capacity = bytes;
    }
    uint8_t* data() { return m_bytes.get(); }
    const uint8_t* data() const { return m_bytes.get(); }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_capacity = 0;
};

}
