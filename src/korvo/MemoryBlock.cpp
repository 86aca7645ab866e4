/*
 * Keeps a resizable run of bytes on the heap, with the allocated capacity tracked apart from the
 * size that counts as content. New content goes from setData through setSize to ensureCapacity.
 * After construction only setCapacity reallocates, and a pointer taken from getData before that is
 * stale afterwards.
 */
#include "korvo/MemoryBlock.h"

#include "korvo/Errors.h"

#include <algorithm>
#include <cstring>

namespace korvo {

namespace {

void checkCount(int32_t n, const char* methodName)
{
    if (n < 0)
        throw CInvalidArgError(String("negative byte count"), String(methodName));
}

}

CMemoryBlock::CMemoryBlock(int32_t initialSize)
{
    checkCount(initialSize, "CMemoryBlock::CMemoryBlock");
    if (initialSize > 0) {
        m_pData = new uint8_t[initialSize];
        m_nCapacity = initialSize;
        m_nSize = initialSize;
    }
}

CMemoryBlock::~CMemoryBlock()
{
    delete[] m_pData;
}

void CMemoryBlock::setCapacity(int32_t n)
{
    // The new array is allocated before the old one is deleted, so a throwing new leaves the block
    // as it was. Shrinking cuts the content: size 10 with n = 4 keeps 4 bytes and makes the size
    // 4. Zero or a negative n frees everything and leaves a null pointer.
    uint8_t* data = nullptr;
    if (n > 0) {
        data = new uint8_t[n];
        const int32_t kept = std::min(m_nSize, n);
        if (kept > 0)
            std::memcpy(data, m_pData, kept);
    }
    delete[] m_pData;
    m_pData = data;
    m_nCapacity = std::max(n, 0);
    m_nSize = std::min(m_nSize, m_nCapacity);
}

void CMemoryBlock::ensureCapacity(int32_t n)
{
    if (m_nCapacity < n)
        setCapacity(n);
}

int32_t CMemoryBlock::getCapacity() const
{
    return m_nCapacity;
}

void CMemoryBlock::setSize(int32_t n)
{
    checkCount(n, "CMemoryBlock::setSize");
    // Grows to exactly n, without reserve; bytes beyond the old size are not initialised.
    ensureCapacity(n);
    m_nSize = n;
}

int32_t CMemoryBlock::getSize() const
{
    return m_nSize;
}

const uint8_t* CMemoryBlock::getData() const
{
    return m_pData;
}

uint8_t* CMemoryBlock::getData()
{
    return m_pData;
}

void CMemoryBlock::setData(const uint8_t* data, int32_t n)
{
    checkCount(n, "CMemoryBlock::setData");
    setSize(n);
    // The source may lie in this block's own bytes.
    if (n > 0)
        std::memmove(m_pData, data, n);
}

P<IMemoryBlock> createMemoryBlock(int32_t initialSize)
{
    return adopt<IMemoryBlock>(new CMemoryBlock(initialSize));
}

}
