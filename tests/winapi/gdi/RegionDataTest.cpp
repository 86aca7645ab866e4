/*
 * Checks how ExtCreateRegion turns a serialised list of rectangles into a region and how it
 * refuses a buffer too short for that list. A helper packs the header and the rectangles into one
 * byte vector, and the tests pass its size separately, so that the size can disagree with the
 * count in the header.
 */
#include "winapi/gdi32.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint8_t> regionData(const std::vector<RECT>& rects)
{
    std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                         static_cast<DWORD>(rects.size() * sizeof(RECT)), RECT{0, 0, 0, 0}};
    std::memcpy(data.data(), &header, sizeof(header));
    std::memcpy(data.data() + sizeof(header), rects.data(), rects.size() * sizeof(RECT));
    return data;
}

TEST(ExtCreateRegion, joinsTheRectanglesOfTheData)
{
    const std::vector<uint8_t> data = regionData({{0, 0, 2, 2}, {4, 0, 6, 1}});
    HRGN region =
        ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(PtInRegion(region, 1, 1));
    EXPECT_TRUE(PtInRegion(region, 5, 0));
    // x = 3 lies in the gap between the two rectangles, so a region made from their bounding box
    // would fail here.
    EXPECT_FALSE(PtInRegion(region, 3, 0));
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 6);
    DeleteObject(region);
}

TEST(ExtCreateRegion, refusesDataShorterThanItsCount)
{
    const std::vector<uint8_t> data = regionData({{0, 0, 2, 2}, {4, 0, 6, 1}});
    EXPECT_EQ(
        ExtCreateRegion(nullptr, static_cast<DWORD>(data.size() - 1), reinterpret_cast<const RGNDATA*>(data.data())),
        nullptr);
    // Eight bytes end inside the header itself, before any rectangle.
    EXPECT_EQ(ExtCreateRegion(nullptr, 8, reinterpret_cast<const RGNDATA*>(data.data())), nullptr);
}

}
