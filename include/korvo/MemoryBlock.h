// Reference-counted byte buffers.
//
// A memory block carries raw bytes between components (byte-valued settings,
// decoded hexadecimal text, shell item identifiers). It keeps a capacity (bytes
// allocated) and a size (bytes in use, never above the capacity); growing the
// size never clears the new bytes. Pointers from getData stay valid until the
// capacity changes. A block is used by one thread at a time.
#pragma once

#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo {

class IMemoryBlock : public virtual IBase {
public:
    // Reallocates to exactly n bytes (frees the buffer when n < 1), keeping
    // the first bytes in use and cutting the size to n when it is larger.
    virtual void setCapacity(int32_t n) = 0;
    // setCapacity(n) when fewer than n bytes are allocated.
    virtual void ensureCapacity(int32_t n) = 0;
    virtual int32_t getCapacity() const = 0;
    // Grows the capacity as needed; the bytes added are not cleared.
    virtual void setSize(int32_t n) = 0;
    virtual int32_t getSize() const = 0;
    // Null while nothing is allocated.
    virtual const uint8_t* getData() const = 0;
    virtual uint8_t* getData() = 0;
    // The size becomes n and the n bytes are copied in.
    virtual void setData(const uint8_t* data, int32_t n) = 0;
};

class CMemoryBlock : public CObject, public IMemoryBlock {
public:
    // Allocates exactly initialSize bytes (none for 0), not cleared.
    explicit CMemoryBlock(int32_t initialSize = 0);
    ~CMemoryBlock() override;

    CMemoryBlock(const CMemoryBlock&) = delete;
    CMemoryBlock& operator=(const CMemoryBlock&) = delete;

    void setCapacity(int32_t n) override;
    void ensureCapacity(int32_t n) override;
    int32_t getCapacity() const override;
    void setSize(int32_t n) override;
    int32_t getSize() const override;
    const uint8_t* getData() const override;
    uint8_t* getData() override;
    void setData(const uint8_t* data, int32_t n) override;

private:
    uint8_t* m_pData = nullptr;
    int32_t m_nCapacity = 0;
    int32_t m_nSize = 0;
};

P<IMemoryBlock> createMemoryBlock(int32_t initialSize);

}
