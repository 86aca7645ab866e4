/*
 * Charges libmng's allocations to the account of the decoder at work. The allocation callback
 * receives only a size, so CDecoderMemoryScope names the account in a thread-local pointer;
 * without a scope every allocation fails. Each block carries its account in front of its data, so
 * freeing one needs no scope.
 */
#include "MNGDecoder.h"

#include <cstdint>
#include <cstdlib>

namespace korvo::gui::format::mng {

// Put before every block: its account, its neighbours in the account's list
// and its size. Its alignment keeps the block aligned as malloc aligns.
struct alignas(std::max_align_t) CDecoderMemory::SBlock {
    CDecoderMemory* memory;
    SBlock* previous;
    SBlock* next;
    int64_t size;
};

namespace {

thread_local CDecoderMemory* currentMemory = nullptr;

mng_ptr allocateZeroed(mng_size_t size)
{
    return currentMemory ? currentMemory->allocate(size) : nullptr;
}

void releaseMemory(mng_ptr block, mng_size_t)
{
    CDecoderMemory::release(block);
}

mng_bool traceNothing(mng_handle, mng_int32, mng_int32, mng_pchar)
{
    return MNG_TRUE;
}

}

CDecoderMemory::~CDecoderMemory()
{
    // Releasing the head moves m_blocks on, until the list is empty. The data starts one SBlock
    // after the header, hence the + 1.
    while (m_blocks)
        release(m_blocks + 1);
}

void* CDecoderMemory::allocate(size_t size)
{
    // allowCanvas may lower the limit below what is in use; the first test then keeps a negative
    // difference from turning into a huge unsigned one.
    if (m_used > m_limit || size > static_cast<uint64_t>(m_limit - m_used))
        return nullptr;
    auto* block = static_cast<SBlock*>(std::calloc(1, sizeof(SBlock) + size));
    if (!block)
        return nullptr;
    *block = {this, nullptr, m_blocks, static_cast<int64_t>(size)};
    if (m_blocks)
        m_blocks->previous = block;
    m_blocks = block;
    m_used += block->size;
    return block + 1;
}

void CDecoderMemory::release(void* data)
{
    if (!data)
        return;
    SBlock* block = static_cast<SBlock*>(data) - 1;
    CDecoderMemory& memory = *block->memory;
    (block->previous ? block->previous->next : memory.m_blocks) = block->next;
    if (block->next)
        block->next->previous = block->previous;
    memory.m_used -= block->size;
    std::free(block);
}

CDecoderMemoryScope::CDecoderMemoryScope(CDecoderMemory& memory) : m_previous(currentMemory)
{
    currentMemory = &memory;
}

CDecoderMemoryScope::~CDecoderMemoryScope()
{
    currentMemory = m_previous;
}

mng_handle createDecoder(void* owner)
{
    return mng_initialize(owner, &allocateZeroed, &releaseMemory, &traceNothing);
}

}
