/*
 * Checks the COM task allocator through its two faces, the CoTaskMem functions and the IMalloc
 * that SHGetMalloc hands out. Blocks made by one are grown or freed by the other, so the tests
 * pass as long as both work on the same heap.
 */
#include "winapi/ole32.h"
#include "winapi/shell32.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(TaskMemory, blocksAreWritableAndGrow)
{
    IMalloc* allocator = nullptr;
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    auto* block = static_cast<char*>(CoTaskMemAlloc(4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abcd", 4);
    // Growing may move the block, so the old pointer is replaced by the result.
    block = static_cast<char*>(allocator->Realloc(block, 8));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
    CoTaskMemFree(block);
    CoTaskMemFree(nullptr);
    allocator->Release();
}

TEST(TaskMemory, zeroByteRequestsGetTheirOwnBlock)
{
    void* first = CoTaskMemAlloc(0);
    void* second = CoTaskMemAlloc(0);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    CoTaskMemFree(first);
    CoTaskMemFree(second);
}

TEST(TaskMemory, shellAllocatorSharesTheTaskBlocks)
{
    IMalloc* allocator = nullptr;
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    ASSERT_NE(allocator, nullptr);
    // A block of one allocator may be freed by the other.
    void* block = allocator->Alloc(16);
    ASSERT_NE(block, nullptr);
    CoTaskMemFree(block);
    block = CoTaskMemAlloc(16);
    allocator->Free(block);

    IMalloc* asked = nullptr;
    EXPECT_EQ(allocator->QueryInterface(IID_IMalloc, reinterpret_cast<void**>(&asked)), S_OK);
    EXPECT_EQ(asked, allocator);
    // QueryInterface added a reference of its own; this gives it back and leaves the one from
    // SHGetMalloc.
    asked->Release();
    // Starts non-null, so the null check below proves that the refusal clears it.
    void* none = &block;
    EXPECT_EQ(allocator->QueryInterface(IID_IShellFolder, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    allocator->Release();
}

TEST(TaskMemory, shellAllocatorNeedsAPlaceForIt)
{
    EXPECT_EQ(SHGetMalloc(nullptr), E_POINTER);
}
