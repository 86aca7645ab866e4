/*
 * Checks the cache that shares GDI brushes by colour. A colour asked for while its brush is held
 * gives the same object; the last reference to go deletes the GDI handle under the lock given to
 * the cache, and the handle is deleted even when the cache went first. The tests keep the bare
 * handle past the release and ask GDI about it, so they see the deletion itself.
 */
#include "korvo/gui/native/draw/BrushCache.h"

#include "korvo/Cast.h"
#include "korvo/P.h"
#include "support/ScopedMutexFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using korvo::adopt;
using korvo::CColor;
using korvo::P;
using korvo::gui::win32::CBrushCache;
using korvo::gui::win32::IWin32Brush;

namespace {

// GetObjectType gives 0 for a handle that was deleted, so the question can be put after the brush
// object is gone.
bool isBrush(HBRUSH brush)
{
    return GetObjectType(brush) == static_cast<DWORD>(OBJ_BRUSH);
}

COLORREF colourOf(HBRUSH brush)
{
    LOGBRUSH description{};
    GetObjectW(brush, sizeof description, &description);
    return description.lbColor;
}

class BrushCache : public testing::Test {
protected:
    // The order matters: members are built from top to bottom, so the factory is in place before
    // createMutex runs, and the lock exists before the cache that takes it.
    testsupport::ScopedMutexFactory m_mutexFactory;
    P<korvo::IMutex> m_lock = korvo::createMutex();
    P<CBrushCache> m_cache = adopt(new CBrushCache(m_lock));
};

TEST_F(BrushCache, sharesOneBrushPerColourWhileItIsHeld)
{
    // Red is the low byte, as in a COLORREF, so 0x0000FF is red and 0xFF0000 blue.
    const P<IWin32Brush> red = m_cache->getBrush(CColor(0x0000FFu));
    const P<IWin32Brush> again = m_cache->getBrush(CColor(0x0000FFu));
    const P<IWin32Brush> blue = m_cache->getBrush(CColor(0xFF0000u));
    EXPECT_EQ(again.get(), red.get());
    EXPECT_NE(blue.get(), red.get());
    EXPECT_TRUE(isBrush(red->getHBrush()));
    EXPECT_EQ(colourOf(red->getHBrush()), 0x0000FFu);
    EXPECT_EQ(colourOf(blue->getHBrush()), 0xFF0000u);
}

TEST_F(BrushCache, makesANewBrushOnceTheLastHolderLetGo)
{
    P<IWin32Brush> first = m_cache->getBrush(CColor(0x123456u));
    const HBRUSH firstHandle = first->getHBrush();
    first.reset();
    EXPECT_FALSE(isBrush(firstHandle)) << "deleted with its last reference";
    const P<IWin32Brush> second = m_cache->getBrush(CColor(0x123456u));
    EXPECT_NE(second->getHBrush(), firstHandle);
    EXPECT_TRUE(isBrush(second->getHBrush()));
}

// A brush that outlived its window system's cache was never deleted.
TEST_F(BrushCache, deletesABrushThatOutlivedTheCache)
{
    P<IWin32Brush> brush = m_cache->getBrush(CColor(0x00FF00u));
    const HBRUSH handle = brush->getHBrush();
    m_cache.reset();
    EXPECT_TRUE(isBrush(handle)) << "still held";
    P<IWin32Brush> extra = brush;
    brush.reset();
    EXPECT_TRUE(isBrush(handle)) << "one holder left";
    extra.reset();
    EXPECT_FALSE(isBrush(handle));
}

TEST_F(BrushCache, releaseWaitsForTheWindowSystemsLock)
{
    P<IWin32Brush> brush = m_cache->getBrush(CColor(0x808080u));
    const HBRUSH handle = brush->getHBrush();
    std::atomic<bool> releasing{false};
    m_lock->lock();
    std::thread releaser([&] {
        releasing = true;
        brush.reset();
    });
    while (!releasing)
        std::this_thread::yield();
    // The flag is set before the release begins, so the sleep gives the thread time to reach the
    // lock and wait there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(isBrush(handle)) << "destroyed while another thread held the lock";
    m_lock->unlock();
    releaser.join();
    EXPECT_FALSE(isBrush(handle));
}

TEST_F(BrushCache, neverHandsOutABrushThatIsBeingDestroyed)
{
    // Two threads take and drop the same colour over and over: every brush
    // they get must be whole.
    std::atomic<int> broken{0};
    const auto churn = [&] {
        for (int i = 0; i < 20000; ++i) {
            // Dropped at the end of each pass, so that the last reference can go in one thread
            // just as the other asks for the same colour.
            const P<IWin32Brush> brush = m_cache->getBrush(CColor(0x00AA55u));
            if (!isBrush(brush->getHBrush()) || colourOf(brush->getHBrush()) != 0x00AA55u)
                ++broken;
        }
    };
    std::thread other(churn);
    churn();
    other.join();
    EXPECT_EQ(broken, 0);
}

}
