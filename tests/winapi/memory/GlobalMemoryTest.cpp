/*
 * Checks the global memory calls: allocation, nested locks, sizes, refused flags and handles, and
 * failures forced on purpose. Many results mean something only together with the last error, so
 * the tests often set it to a different value beforehand to see whether a call sets it or leaves
 * it alone. Blocks that should outlive a single call are mostly held by CGlobalBlock.
 */
#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Frees the block when the test ends, also after a failed assertion.
class CGlobalBlock {
public:
    // Takes over the handle. Null is accepted, so the result of a failed allocation can be passed
    // in before it is checked.
    explicit CGlobalBlock(HGLOBAL memory) : m_memory(memory) {}
    ~CGlobalBlock()
    {
        if (m_memory)
            GlobalFree(m_memory);
    }
    // A copy would free the same handle a second time.
    CGlobalBlock(const CGlobalBlock&) = delete;
    CGlobalBlock& operator=(const CGlobalBlock&) = delete;
    HGLOBAL get() const { return m_memory; }

private:
    HGLOBAL m_memory;
};

bool allZero(const BYTE* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

}

TEST(GlobalMemory, blockKeepsItsSizeAddressAndBytes)
{
    CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, 24));
    ASSERT_NE(block.get(), nullptr);
    EXPECT_EQ(GlobalSize(block.get()), 24u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block.get()));
    ASSERT_NE(bytes, nullptr);
    // The bytes are zero although GMEM_ZEROINIT was not asked for.
    EXPECT_TRUE(allZero(bytes, 24));
    std::memcpy(bytes, "abcdef", 6);
    SetLastError(ERROR_ACCESS_DENIED);
    // FALSE together with NO_ERROR means that the last lock is gone, not that the call failed.
    EXPECT_FALSE(GlobalUnlock(block.get()));
    EXPECT_EQ(GetLastError(), NO_ERROR);

    auto* again = static_cast<BYTE*>(GlobalLock(block.get()));
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(std::memcmp(again, "abcdef", 6), 0);
    GlobalUnlock(block.get());
}

TEST(GlobalMemory, locksNestAndUnlockingAnUnlockedBlockFails)
{
    CGlobalBlock block(GlobalAlloc(GHND, 8));
    ASSERT_NE(block.get(), nullptr);
    ASSERT_NE(GlobalLock(block.get()), nullptr);
    ASSERT_NE(GlobalLock(block.get()), nullptr);
    // Two locks are held: the first unlock leaves one and returns TRUE, the second leaves none.
    // The third also returns FALSE, and only the last error tells it from the second.
    EXPECT_TRUE(GlobalUnlock(block.get()));
    EXPECT_FALSE(GlobalUnlock(block.get()));
    EXPECT_EQ(GetLastError(), NO_ERROR);
    EXPECT_FALSE(GlobalUnlock(block.get()));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
}

TEST(GlobalMemory, flagsOutsideMovableBlocksAreRefused)
{
    // GMEM_FIXED is 0, so the first two lack GMEM_MOVEABLE, while the third has it along with a
    // further bit that is not accepted.
    for (const UINT flags : {GMEM_FIXED, GMEM_ZEROINIT, GMEM_MOVEABLE | 0x0100u}) {
        SCOPED_TRACE(flags);
        SetLastError(NO_ERROR);
        EXPECT_EQ(GlobalAlloc(flags, 8), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    CGlobalBlock shared(GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 8));
    EXPECT_NE(shared.get(), nullptr);
}

TEST(GlobalMemory, hugeRequestFailsWithNotEnoughMemory)
{
    SetLastError(NO_ERROR);
    // Anything added to SIZE_MAX wraps round to a small number, so a size checked only after such
    // a sum would seem to fit.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_MAX), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST(GlobalMemory, zeroByteBlockExistsButCannotBeLocked)
{
    CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, 0));
    ASSERT_NE(block.get(), nullptr);
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(GlobalSize(block.get()), 0u);
    // The untouched error tells an empty block from a bad handle, for which GlobalSize also
    // returns 0.
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GlobalLock(block.get()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DISCARDED);
}

TEST(GlobalMemory, badHandlesAreRefused)
{
    const HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(freed, nullptr);
    ASSERT_EQ(GlobalFree(freed), nullptr);
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);

    struct Case {
        const char* what;
        HGLOBAL handle;
    };
    // An event is a live handle of another kind, so being a valid handle is not enough.
    for (const Case c : {Case{"freed", freed}, Case{"made up", reinterpret_cast<HGLOBAL>(uintptr_t{0x7777})},
                         Case{"event", static_cast<HGLOBAL>(event)}}) {
        SCOPED_TRACE(c.what);
        SetLastError(NO_ERROR);
        EXPECT_EQ(GlobalLock(c.handle), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(NO_ERROR);
        EXPECT_FALSE(GlobalUnlock(c.handle));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(NO_ERROR);
        EXPECT_EQ(GlobalSize(c.handle), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(NO_ERROR);
        // GlobalFree returns null on success and hands the handle back on failure.
        EXPECT_EQ(GlobalFree(c.handle), c.handle);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    // The event survived GlobalFree.
    EXPECT_TRUE(SetEvent(event));
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(GlobalMemory, injectedFailuresReportOutOfMemory)
{
    // Only the next allocation fails, and the one after it works again.
    winapi::failNextGlobalAllocs(1);
    SetLastError(NO_ERROR);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 8), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, 8));
    ASSERT_NE(block.get(), nullptr);

    winapi::failNextGlobalLocks(1);
    EXPECT_EQ(GlobalLock(block.get()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    // The failed lock took no hold on the block, so one unlock is enough afterwards.
    EXPECT_NE(GlobalLock(block.get()), nullptr);
    GlobalUnlock(block.get());
}
