#include "lumivex/image/LargeBufferRelease.h"
#include "lumivex/image/LargeBuffer.h"

#include "MappedPages.h"
#include "support/FakeTimerManager.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using picturetest::mappedPageCount;
using picturetest::systemPageBytes;

// Above the sizes of the other tests' pictures.
constexpr size_t releasedBytes = size_t{48} << 20;

TEST(LargeBufferRelease, givesTheKeptBufferBackAfterTwoChecksWithoutUse)
{
    testsupport::ScopedTimerManager timers;
    {
        const korvo::P<lvx::CLargeBufferRelease> release = korvo::adopt(new lvx::CLargeBufferRelease);
        ASSERT_EQ(timers.manager->timers.size(), 1u);
        testsupport::CFakeTimer& timer = *timers.manager->timers.front();
        EXPECT_TRUE(timer.isRunning());
        EXPECT_TRUE(timer.repeating);
        EXPECT_EQ(timer.getInterval(), lvx::CLargeBufferRelease::checkIntervalMs);
        // What earlier tests left kept goes.
        timer.fire();
        timer.fire();
        ASSERT_EQ(lvx::keptLargeBufferBytes(), 0u);

        const lvx::ULargeBuffer picture = lvx::allocateLargeBuffer(releasedBytes);
        // Asked for and freed: kept.
        lvx::allocateLargeBuffer(releasedBytes);
        ASSERT_EQ(lvx::keptLargeBufferBytes(), releasedBytes);
        // Used since the check before.
        timer.fire();
        EXPECT_EQ(lvx::keptLargeBufferBytes(), releasedBytes);
        timer.fire();
        EXPECT_EQ(lvx::keptLargeBufferBytes(), 0u);
        std::memset(picture.get(), 1, releasedBytes);
    }
    // Its timer goes with it.
    EXPECT_TRUE(timers.manager->timers.empty());
}

// Regression: once the C library had given back one freed buffer's memory,
// it served the next buffers of that size from its heap and kept their
// memory when they were given back; a browse stayed megabytes above its
// start long after the pictures had gone.
TEST(LargeBufferRelease, returnsTheMemoryOfEveryBufferGivenBack)
{
    lvx::releaseUnusedLargeBuffer();
    lvx::releaseUnusedLargeBuffer();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        uint8_t* start = nullptr;
        {
            const lvx::ULargeBuffer picture = lvx::allocateLargeBuffer(releasedBytes);
            std::memset(picture.get(), 1, releasedBytes);
            start = picture.get();
            ASSERT_EQ(mappedPageCount(start, releasedBytes), releasedBytes / systemPageBytes());
        }
        ASSERT_EQ(lvx::keptLargeBufferBytes(), releasedBytes);
        lvx::releaseUnusedLargeBuffer();
        lvx::releaseUnusedLargeBuffer();
        ASSERT_EQ(lvx::keptLargeBufferBytes(), 0u);
        EXPECT_EQ(mappedPageCount(start, releasedBytes), 0u);
    }
}

}
