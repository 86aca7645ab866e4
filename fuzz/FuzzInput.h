// Reads the choices of a fuzz target off its input, front to back. Past the
// end every value is zero and every byte run empty, so a target never has to
// check what is left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

class SFuzzInput {
public:
    SFuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool isEmpty() const { return m_offset == m_size; }

    uint8_t takeByte() { return m_offset < m_size ? m_data[m_offset++] : 0; }

    // An integer of the type's width, little-endian.
    template <class Integer>
    Integer take()
    {
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(Integer); ++i)
            value |= uint64_t{takeByte()} << (8 * i);
        return static_cast<Integer>(value);
    }

    // A number from 0 to limit.
    uint32_t takeUpTo(uint32_t limit) { return take<uint32_t>() % (limit + 1); }

    // Up to `count` bytes.
    std::vector<uint8_t> takeBytes(size_t count)
    {
        const size_t taken = count < m_size - m_offset ? count : m_size - m_offset;
        std::vector<uint8_t> bytes(m_data + m_offset, m_data + m_offset + taken);
        m_offset += taken;
        return bytes;
    }

    // The bytes up to the delimiter, which is taken as well.
    std::vector<uint8_t> takeUntil(uint8_t delimiter)
    {
        size_t end = m_offset;
        while (end < m_size && m_data[end] != delimiter)
            ++end;
        std::vector<uint8_t> bytes = takeBytes(end - m_offset);
        takeByte();
        return bytes;
    }

    // A byte run whose length the first byte gives.
    std::vector<uint8_t> takeShortBytes() { return takeBytes(takeByte()); }

    std::vector<uint8_t> takeRest() { return takeBytes(m_size - m_offset); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

}
