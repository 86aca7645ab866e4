#include "lumivex/image/LargeBuffer.h"
#include "lumivex/image/LargeBufferRelease.h"

#include "support/FakeTimerManager.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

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

}
