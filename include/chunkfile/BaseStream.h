// Base of the streams that hold a chunk file's bytes.
//
// Implements insert and erase by moving the bytes behind the position through
// one 64 KiB block buffer, allocated on first use. The position after insert
// and erase is undefined; chunk streams seek before every access.
#pragma once

#include "chunkfile/IStream.h"

#include <memory>

namespace chf {

class CBaseStream : public IStream {
public:
    static constexpr uint32_t blockSize = 65536;

    void retain() override;
    void release() override;

    void insert(uint64_t count) override;
    void erase(uint64_t count) override;

    virtual void setSize(uint64_t size) = 0;
    // Grows the stream to `size` bytes; the position stays where it was.
    virtual void extendTo(uint64_t size);

protected:
    CBaseStream() = default;
    ~CBaseStream() override;

private:
    uint8_t* blockBuffer();

    uint32_t m_referenceCount = 1;
    std::unique_ptr<uint8_t[]> m_blockBuffer;
};

}
