// A chunk-file base stream over the bytes of a fuzz input, which it does not
// copy. It only reads: walking and reading a chunk file must never write, so
// a write or a resize fails the run.
#pragma once

#include "FuzzCheck.h"
#include "chunkfile/BaseStream.h"
#include "chunkfile/StreamError.h"

#include <cstring>

namespace fuzz {

class CInputBaseStream final : public chf::CBaseStream {
public:
    CInputBaseStream(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint64_t getPosition() override { return m_position; }
    uint64_t getSize() override { return m_size; }
    void seek(uint64_t position) override { m_position = position; }
    void read(void* buffer, uint32_t count) override
    {
        if (m_position > m_size || count > m_size - m_position)
            throw chf::CStreamError("input stream: read past the end");
        if (count > 0)
            std::memcpy(buffer, m_data + m_position, count);
        m_position += count;
    }
    void write(const void*, uint32_t) override { FUZZ_FAIL("a chunk file opened for reading was written"); }
    void setSize(uint64_t) override { FUZZ_FAIL("a chunk file opened for reading was resized"); }

private:
    ~CInputBaseStream() override = default;

    const uint8_t* m_data;
    uint64_t m_size;
    uint64_t m_position = 0;
};

}
