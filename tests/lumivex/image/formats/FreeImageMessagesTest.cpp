#include "PictureFileBytes.h"

#include "lumivex/image/formats/FreeImageBitmap.h"
#include "lumivex/image/formats/FreeImageMessages.h"
#include "lumivex/image/formats/FreeImageStartup.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using lvx::CFreeImageMessages;
using picturetest::STiffField;

constexpr uint32_t greySide = 16;

// 16 x 16 grey in one PackBits strip: each row a literal run of its 16
// levels, or, cut short, the first row's run declaring 16 levels and
// holding 2, which FreeImage reads past with a message.
std::string packBitsGrey(bool cutShort)
{
    std::string rows;
    for (uint32_t y = 0; y < greySide; ++y) {
        rows += static_cast<char>(greySide - 1);
        for (uint32_t x = 0; x < greySide; ++x)
            rows += static_cast<char>(x * 16 + y);
    }
    if (cutShort)
        rows = rows.substr(0, 3);
    return picturetest::tiffFile({{256, 4, {greySide}},
                                  {257, 4, {greySide}},
                                  {258, 3, {8}},
                                  {259, 3, {32773}},
                                  {262, 3, {1}},
                                  {273, 4, {8}},
                                  {277, 3, {1}},
                                  {278, 4, {greySide}},
                                  {279, 4, {static_cast<uint32_t>(rows.size())}}},
                                 rows);
}

// Whether FreeImage gave a bitmap of the bytes, and how many messages the
// listener heard.
std::pair<bool, size_t> loadListening(const std::string& bytes)
{
    const CFreeImageMessages messages;
    const lvx::UBitmap bitmap =
        lvx::loadBitmapFromBytes(FIF_TIFF, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
    return {bitmap != nullptr, messages.messages().size()};
}

TEST(FreeImageMessages, hearsWhatFreeImageReportsWhileItListens)
{
    lvx::initialiseFreeImage();
    EXPECT_EQ(loadListening(packBitsGrey(false)), (std::pair<bool, size_t>{true, 0}));
    EXPECT_EQ(loadListening(packBitsGrey(true)), (std::pair<bool, size_t>{true, 1}));
    // An outer listener hears what an inner one does; nothing is heard
    // after a listener ends.
    const CFreeImageMessages outer;
    EXPECT_EQ(loadListening(packBitsGrey(true)), (std::pair<bool, size_t>{true, 1}));
    EXPECT_EQ(outer.messages().size(), 1u);
}

// Thumbnails load on worker threads: a load hears only the messages of its
// own thread, whatever the others load at the same time.
TEST(FreeImageMessages, eachThreadHearsOnlyItsOwnLoads)
{
    lvx::initialiseFreeImage();
    constexpr int loads = 20;
    const std::string whole = packBitsGrey(false);
    const std::string cut = packBitsGrey(true);
    std::vector<std::pair<bool, size_t>> heard[2];
    std::thread workers[2];
    for (int index = 0; index < 2; ++index) {
        workers[index] = std::thread([&, index] {
            for (int load = 0; load < loads; ++load)
                heard[index].push_back(loadListening(index == 0 ? whole : cut));
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(heard[0], (std::vector<std::pair<bool, size_t>>(loads, {true, 0})));
    EXPECT_EQ(heard[1], (std::vector<std::pair<bool, size_t>>(loads, {true, 1})));
}

}
