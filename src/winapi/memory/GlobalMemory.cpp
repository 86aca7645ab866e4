// Global memory blocks as kernel objects of the handle table.
#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include "winapi/support/HandleTable.h"

#include <memory>
#include <mutex>
#include <new>

namespace {

// Larger requests are refused rather than handed to the allocator.
constexpr SIZE_T largestBlock = SIZE_T{1} << 30;

class GlobalBlock : public winapi::KernelObject {
public:
    GlobalBlock(std::unique_ptr<BYTE[]> bytes, SIZE_T size)
        : KernelObject(winapi::ObjectKind::globalMemory)
        , m_bytes(std::move(bytes))
        , m_size(size)
    {
    }

    SIZE_T size() const { return m_size; }
    BYTE* bytes() const { return m_bytes.get(); }

    // Guards lockCount only. The size and the data pointer are set in the constructor and not
    // changed afterwards, so they are read without it.
    std::mutex mutex;
    DWORD lockCount = 0;

private:
    // Null for a block of zero bytes.
    std::unique_ptr<BYTE[]> m_bytes;
    SIZE_T m_size;
};

// Counted per thread, so failures requested on one thread do not touch calls made on another.
thread_local int allocFailures = 0;
thread_local int lockFailures = 0;

// Uses up one requested failure. With a count of 2, two calls return true and the third returns
// false.
bool takeFailure(int& failures)
{
    if (failures <= 0)
        return false;
    --failures;
    return true;
}

std::shared_ptr<GlobalBlock> findBlock(HGLOBAL memory)
{
    return winapi::lookupHandleAs<GlobalBlock>(memory, winapi::ObjectKind::globalMemory);
}

}

namespace winapi {

void failNextGlobalAllocs(int count)
{
    // Replaces what is left of an earlier request instead of adding to it, so 0 cancels it.
    allocFailures = count;
}

void failNextGlobalLocks(int count)
{
    lockFailures = count;
}

}

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes)
{
    // GMEM_MOVEABLE is required, and any flag outside these three is refused.
    if ((flags & GMEM_MOVEABLE) == 0 || (flags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The size is tested first, so an oversized request does not use up a requested failure.
    if (bytes > largestBlock || takeFailure(allocFailures)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    try {
        // Zero-filled whatever the flags: no stale bytes reach a reader.
        std::unique_ptr<BYTE[]> data(bytes ? new BYTE[bytes]() : nullptr);
        return static_cast<HGLOBAL>(winapi::insertHandle(std::make_shared<GlobalBlock>(std::move(data), bytes)));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

LPVOID WINAPI GlobalLock(HGLOBAL memory)
{
    const auto block = findBlock(memory);
    if (!block)
        return nullptr;
    // An empty block has a valid handle but no bytes to point to.
    if (block->size() == 0) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    if (takeFailure(lockFailures)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard lock(block->mutex);
    ++block->lockCount;
    return block->bytes();
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory)
{
    const auto block = findBlock(memory);
    if (!block)
        return FALSE;
    std::lock_guard lock(block->mutex);
    if (block->lockCount == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // FALSE with NO_ERROR means the last lock is gone. After two locks, the unlocks give TRUE,
    // then FALSE with NO_ERROR, then FALSE with ERROR_NOT_LOCKED.
    if (--block->lockCount == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory)
{
    const auto block = findBlock(memory);
    // An empty block and a failed lookup both give 0.
    return block ? block->size() : 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory)
{
    if (!memory)
        return nullptr;
    // Null means success; getting the handle back means it was not removed.
    return winapi::removeHandle(memory, winapi::ObjectKind::globalMemory) ? nullptr : memory;
}
