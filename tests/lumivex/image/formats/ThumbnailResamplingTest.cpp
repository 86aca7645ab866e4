#include "lumivex/image/formats/ThumbnailResampling.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace resamplingtest {

using lvx::CRowResampler;
using lvx::EThumbnailAlpha;

// The thumbnail of a picture whose every pixel is `pixel`, its rows added
// one at a time.
std::vector<uint8_t> resampledOneColour(korvo::CSize picture, korvo::CSize thumbnail, EThumbnailAlpha alpha,
                                        std::array<uint8_t, 4> pixel)
{
    std::vector<uint8_t> row;
    for (int32_t x = 0; x < picture.width; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    CRowResampler resampler(picture, thumbnail, alpha);
    for (int32_t y = 0; y < picture.height; ++y)
        resampler.addRow(row.data());
    std::vector<uint8_t> result(static_cast<size_t>(thumbnail.width) * thumbnail.height * 4);
    resampler.writeTo(result.data(), thumbnail.width * 4);
    return result;
}

// Every row the picture has falls under the thumbnail rows its weights
// say, once: a picture of one colour gives a thumbnail of that colour, at
// any reduction, its alpha kept where it is filtered.
TEST(ThumbnailResampling, keepsAPictureOfOneColourAsItIs)
{
    const struct {
        korvo::CSize picture;
        korvo::CSize thumbnail;
    } sizes[] = {
        {{37, 23}, {9, 6}},       {{23, 37}, {6, 9}}, {{1000, 3}, {160, 1}},    {{3, 1000}, {1, 160}},
        {{161, 161}, {160, 160}}, {{2, 2}, {2, 2}},   {{640, 480}, {160, 120}},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.picture.width << " x " << size.picture.height);
        const std::vector<uint8_t> filtered =
            resampledOneColour(size.picture, size.thumbnail, EThumbnailAlpha::filtered, {17, 128, 255, 77});
        const std::vector<uint8_t> opaque =
            resampledOneColour(size.picture, size.thumbnail, EThumbnailAlpha::opaque, {17, 128, 255, 77});
        for (size_t offset = 0; offset < filtered.size(); offset += 4) {
            ASSERT_EQ(std::vector<uint8_t>(filtered.begin() + offset, filtered.begin() + offset + 4),
                      (std::vector<uint8_t>{17, 128, 255, 77}));
            ASSERT_EQ(std::vector<uint8_t>(opaque.begin() + offset, opaque.begin() + offset + 4),
                      (std::vector<uint8_t>{17, 128, 255, 255}));
        }
    }
}

// Halving two pixels weighs them alike.
TEST(ThumbnailResampling, weighsThePixelsUnderATargetPixel)
{
    const std::array<uint8_t, 8> row = {10, 100, 200, 0, 20, 50, 100, 255};
    CRowResampler resampler({2, 1}, {1, 1}, EThumbnailAlpha::filtered);
    resampler.addRow(row.data());
    std::array<uint8_t, 4> pixel{};
    resampler.writeTo(pixel.data(), 4);
    EXPECT_EQ(pixel, (std::array<uint8_t, 4>{15, 75, 150, 128}));
}

TEST(ThumbnailResampling, sizesThumbnailsByTheirLongestSide)
{
    EXPECT_EQ(lvx::thumbnailSizeOf({640, 320}, 33), (korvo::CSize{33, 17}));
    EXPECT_EQ(lvx::thumbnailSizeOf({320, 640}, 160), (korvo::CSize{80, 160}));
    EXPECT_EQ(lvx::thumbnailSizeOf({16000, 3}, 160), (korvo::CSize{160, 1}));
    EXPECT_EQ(lvx::thumbnailSizeOf({100, 159}, 160), (korvo::CSize{100, 159}));
    EXPECT_EQ(lvx::thumbnailSizeOf({160, 100}, 160), (korvo::CSize{160, 100}));
}

}
