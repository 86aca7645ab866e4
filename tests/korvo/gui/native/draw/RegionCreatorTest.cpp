/*
 * Turns byte masks into GDI regions and checks them point by point. The result has three forms:
 * true without a region for a full mask, false for an empty one, and true with a region that the
 * caller must delete. A mask with many rectangles is built in chunks, which the recording subclass
 * counts and can make fail. The striped column supplies enough rectangles to need two of them.
 */
#include "korvo/gui/native/draw/RegionCreator.h"

#include "korvo/P.h"
#include "support/TextShapeMask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using korvo::adopt;
using korvo::gui::win32::CRegionCreator;
using testsupport::CTextShapeMask;

namespace {

// Records the size of every chunk and fails the chunk `failing` (0 = none,
// 1 = the first), keeping the regions it made to check that they are gone.
class CRecordingRegionCreator : public CRegionCreator {
public:
    explicit CRecordingRegionCreator(int failing = 0) : m_failing(failing) {}

    std::vector<DWORD> chunkCounts;
    std::vector<HRGN> chunkRegions;

protected:
    HRGN createChunkRegion(const RGNDATA* data, DWORD size) override
    {
        chunkCounts.push_back(data->rdh.nCount);
        // A region header takes 32 bytes and each rectangle 16, so a chunk of 4094 comes to 65536
        // bytes.
        EXPECT_EQ(size, 32 + data->rdh.nCount * 16);
        // The count is recorded before the failure, so a failed chunk appears in chunkCounts but
        // not in chunkRegions.
        if (static_cast<int>(chunkCounts.size()) == m_failing)
            return nullptr;
        HRGN region = CRegionCreator::createChunkRegion(data, size);
        chunkRegions.push_back(region);
        return region;
    }

private:
    int m_failing;
};

// One column, `rows` high, every other byte set: rows / 2 rectangles.
CTextShapeMask stripedColumn(int32_t rows)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(rows));
    for (int32_t y = 0; y < rows; y += 2)
        bytes[static_cast<size_t>(y)] = 1;
    return CTextShapeMask(1, rows, bytes);
}

void expectStripes(HRGN region, int32_t rows)
{
    for (int32_t y = 0; y < rows; ++y)
        ASSERT_EQ(PtInRegion(region, 0, y) != FALSE, y % 2 == 0) << y;
}

TEST(RegionCreator, fullMaskNeedsNoRegion)
{
    const auto mask = adopt(new CTextShapeMask({"###", "###"}));
    // Starts as a value that is not null, so the check below proves that the call itself cleared
    // it.
    HRGN region = reinterpret_cast<HRGN>(static_cast<uintptr_t>(1));
    EXPECT_TRUE(CRegionCreator::regionFromMask(*mask, region));
    EXPECT_EQ(region, nullptr);
}

TEST(RegionCreator, emptyMaskMakesNoRegion)
{
    const auto mask = adopt(new CTextShapeMask({"...", "..."}));
    HRGN region = nullptr;
    EXPECT_FALSE(CRegionCreator::regionFromMask(*mask, region));
    EXPECT_EQ(region, nullptr);
}

TEST(RegionCreator, rectangleAtTheCornerNarrowerThanTheMaskMakesARegion)
{
    // One rectangle at 0, 0, but the mask is three columns wide, so it must not be taken for a
    // full mask.
    const auto mask = adopt(new CTextShapeMask({"##.", "##."}));
    HRGN region = nullptr;
    ASSERT_TRUE(CRegionCreator::regionFromMask(*mask, region));
    ASSERT_NE(region, nullptr);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    // The right and bottom edges are exclusive: columns 0 and 1 give 2.
    EXPECT_EQ(box.right, 2);
    EXPECT_EQ(box.bottom, 2);
    DeleteObject(region);
}

TEST(RegionCreator, regionCoversExactlyTheSetBytes)
{
    const auto mask = adopt(new CTextShapeMask({".##.", "####", "#..#"}));
    HRGN region = nullptr;
    ASSERT_TRUE(CRegionCreator::regionFromMask(*mask, region));
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(PtInRegion(region, x, y) != FALSE, mask->isSet(x, y)) << x << "," << y;
    }
    DeleteObject(region);
}

TEST(RegionCreator, manyRectanglesGoInChunksOf4094)
{
    const auto mask = adopt(new CTextShapeMask(stripedColumn(10000)));
    const auto creator = adopt(new CRecordingRegionCreator);
    HRGN region = nullptr;
    ASSERT_TRUE(creator->convert(*mask, region));
    // 10000 rows give 5000 rectangles, which split into 4094 and 906.
    EXPECT_EQ(creator->chunkCounts, (std::vector<DWORD>{4094, 906}));
    expectStripes(region, 10000);
    // The second chunk was joined into the first and deleted.
    EXPECT_EQ(GetObjectType(creator->chunkRegions[1]), 0u);
    DeleteObject(region);
}

TEST(RegionCreator, failingChunkFallsBackToOneRectangleAtATime)
{
    const auto mask = adopt(new CTextShapeMask(stripedColumn(10000)));
    const auto creator = adopt(new CRecordingRegionCreator(2));
    HRGN region = nullptr;
    ASSERT_TRUE(creator->convert(*mask, region));
    // The count stays at 2 because the fallback does not go through createChunkRegion again, yet
    // the region still has to match all 5000 stripes.
    EXPECT_EQ(creator->chunkCounts.size(), 2u);
    // The region of the first chunk was deleted before the fallback.
    EXPECT_EQ(GetObjectType(creator->chunkRegions[0]), 0u);
    expectStripes(region, 10000);
    DeleteObject(region);
}

}
