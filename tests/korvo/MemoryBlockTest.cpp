/*
 * Exercises a byte buffer through its interface: how size and capacity move together, which bytes
 * survive a reallocation, and what copying into the block does. Two helpers fill a block from a C
 * string and read it back as a string, so the content checks compare plain text. Each test builds
 * its own blocks, so nothing carries over between tests.
 */
#include "korvo/MemoryBlock.h"
#include "korvo/Errors.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace korvo;

namespace {

std::string bytesOf(const IMemoryBlock& block)
{
    return {reinterpret_cast<const char*>(block.getData()), static_cast<size_t>(block.getSize())};
}

// The terminating zero is not stored: "hello" takes 5 bytes, which the capacity checks rely on.
void setText(IMemoryBlock& block, const char* text)
{
    block.setData(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)));
}

}

TEST(MemoryBlock, startsWithExactlyItsInitialSize)
{
    CMemoryBlock empty;
    EXPECT_EQ(empty.getCapacity(), 0);
    EXPECT_EQ(empty.getSize(), 0);
    EXPECT_EQ(empty.getData(), nullptr);

    P<IMemoryBlock> block = createMemoryBlock(5);
    EXPECT_EQ(block->getCapacity(), 5);
    EXPECT_EQ(block->getSize(), 5);
    EXPECT_NE(block->getData(), nullptr);

    EXPECT_THROW(CMemoryBlock(-1), CInvalidArgError);
}

TEST(MemoryBlock, sizeAndCapacityFollowEachOther)
{
    P<IMemoryBlock> block = createMemoryBlock(0);
    // The steps run in order on one block, so each row depends on the rows before it. A capacity
    // below the size cuts the size too: 12 and 4 become 2 and 2 after setCapacity(2). A negative
    // capacity counts as 0, while a negative size throws.
    const struct {
        const char* step;
        void (*apply)(IMemoryBlock&);
        int32_t capacity;
        int32_t size;
    } steps[] = {
        {"setSize(10)", [](IMemoryBlock& b) { b.setSize(10); }, 10, 10},
        {"setSize(4)", [](IMemoryBlock& b) { b.setSize(4); }, 10, 4},
        {"ensureCapacity(8)", [](IMemoryBlock& b) { b.ensureCapacity(8); }, 10, 4},
        {"ensureCapacity(12)", [](IMemoryBlock& b) { b.ensureCapacity(12); }, 12, 4},
        {"setCapacity(2)", [](IMemoryBlock& b) { b.setCapacity(2); }, 2, 2},
        {"setSize(0)", [](IMemoryBlock& b) { b.setSize(0); }, 2, 0},
        {"setCapacity(-5)", [](IMemoryBlock& b) { b.setCapacity(-5); }, 0, 0},
        {"setSize(3)", [](IMemoryBlock& b) { b.setSize(3); }, 3, 3},
        {"setCapacity(0)", [](IMemoryBlock& b) { b.setCapacity(0); }, 0, 0},
    };
    for (const auto& s : steps) {
        s.apply(*block);
        EXPECT_EQ(block->getCapacity(), s.capacity) << s.step;
        EXPECT_EQ(block->getSize(), s.size) << s.step;
        // Capacity, not size, decides whether there is a buffer: after setSize(0) the capacity is
        // still 2 and the pointer stays non-null.
        EXPECT_EQ(block->getData() == nullptr, s.capacity == 0) << s.step;
    }
    EXPECT_THROW(block->setSize(-1), CInvalidArgError);
    EXPECT_THROW(block->setData(nullptr, -1), CInvalidArgError);
}

TEST(MemoryBlock, reallocationKeepsTheBytesInUse)
{
    P<IMemoryBlock> block = createMemoryBlock(0);
    setText(*block, "abcdef");
    block->setCapacity(20);
    EXPECT_EQ(bytesOf(*block), "abcdef");
    block->setSize(8);
    // Compares the six old bytes only; nothing is expected of the two that setSize(8) adds.
    EXPECT_EQ(bytesOf(*block).substr(0, 6), "abcdef");
    block->setCapacity(3);
    EXPECT_EQ(bytesOf(*block), "abc");
}

TEST(MemoryBlock, setDataCopiesExactlyTheBytesGiven)
{
    P<IMemoryBlock> block = createMemoryBlock(4);
    setText(*block, "hello");
    EXPECT_EQ(bytesOf(*block), "hello");
    setText(*block, "hi");
    EXPECT_EQ(bytesOf(*block), "hi");
    // The 5 comes from "hello" outgrowing the initial 4; the shorter "hi" does not shrink the
    // buffer.
    EXPECT_EQ(block->getCapacity(), 5);
    block->setData(nullptr, 0);
    EXPECT_EQ(block->getSize(), 0);
}

TEST(MemoryBlock, setDataMayReadFromTheBlockItself)
{
    P<IMemoryBlock> block = createMemoryBlock(0);
    setText(*block, "abcdef");
    // Source and destination overlap here: bytes 2 to 5 move to the front of the same block, so
    // the source must stay readable until the copy is done.
    block->setData(block->getData() + 2, 4);
    EXPECT_EQ(bytesOf(*block), "cdef");
    block->setData(block->getData(), 4);
    EXPECT_EQ(bytesOf(*block), "cdef");
}
