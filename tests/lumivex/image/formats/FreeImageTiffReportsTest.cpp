#include "PictureFileBytes.h"

#include "lumivex/image/formats/FreeImageBitmap.h"
#include "lumivex/image/formats/FreeImageStartup.h"
#include "lumivex/image/formats/FreeImageTiffReports.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using lvx::CFreeImageTiffReports;

constexpr uint32_t reportsGreySide = 16;

// 16 x 16 grey in one PackBits strip, each row a literal run of its 16
// levels; damaged, the last row a run repeating one level 18 times, 2 more
// than the strip has room for, which libtiff drops with a warning and
// FreeImage passes over in silence.
std::string packBitsGreyRows(bool damaged)
{
    std::string rows;
    for (uint32_t y = 0; y < reportsGreySide; ++y) {
        const bool repeated = damaged && y + 1 == reportsGreySide;
        rows += static_cast<char>(repeated ? 1 - static_cast<int>(reportsGreySide + 2) : reportsGreySide - 1);
        for (uint32_t x = 0; x < (repeated ? 1 : reportsGreySide); ++x)
            rows += static_cast<char>(x * 16 + y);
    }
    return picturetest::tiffFile({{256, 4, {reportsGreySide}},
                                  {257, 4, {reportsGreySide}},
                                  {258, 3, {8}},
                                  {259, 3, {32773}},
                                  {262, 3, {1}},
                                  {273, 4, {8}},
                                  {277, 3, {1}},
                                  {278, 4, {reportsGreySide}},
                                  {279, 4, {static_cast<uint32_t>(rows.size())}}},
                                 rows);
}

// Whether FreeImage gave a bitmap of the bytes, and whether the listener
// heard a report that loses pixels.
std::pair<bool, bool> loadHearingLibtiff(const std::string& bytes)
{
    const CFreeImageTiffReports reports(korvo::String("a.tif"));
    const lvx::UBitmap bitmap =
        lvx::loadBitmapFromBytes(FIF_TIFF, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
    return {bitmap != nullptr, reports.lostPixels()};
}

TEST(FreeImageTiffReports, hearsWhatLibtiffReportsWhileItListens)
{
    lvx::initialiseFreeImage();
    EXPECT_EQ(loadHearingLibtiff(packBitsGreyRows(false)), (std::pair<bool, bool>{true, false}));
    EXPECT_EQ(loadHearingLibtiff(packBitsGreyRows(true)), (std::pair<bool, bool>{true, true}));
    // While no listener lives, libtiff's reports go nowhere, as before.
    const std::string damaged = packBitsGreyRows(true);
    EXPECT_TRUE(
        lvx::loadBitmapFromBytes(FIF_TIFF, reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size(), 0));
}

// Thumbnails load on worker threads: a load hears only libtiff's reports
// of its own thread, whatever the others load at the same time.
TEST(FreeImageTiffReports, eachThreadHearsOnlyItsOwnLoads)
{
    lvx::initialiseFreeImage();
    constexpr int loads = 20;
    const std::string whole = packBitsGreyRows(false);
    const std::string damaged = packBitsGreyRows(true);
    std::vector<std::pair<bool, bool>> heard[2];
    std::thread workers[2];
    for (int index = 0; index < 2; ++index) {
        workers[index] = std::thread([&, index] {
            for (int load = 0; load < loads; ++load)
                heard[index].push_back(loadHearingLibtiff(index == 0 ? whole : damaged));
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(heard[0], (std::vector<std::pair<bool, bool>>(loads, {true, false})));
    EXPECT_EQ(heard[1], (std::vector<std::pair<bool, bool>>(loads, {true, true})));
}

}
