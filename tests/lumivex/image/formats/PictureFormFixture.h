// What the tests of the picture forms that FreeImage does not write share:
// a fixture that writes a file's bytes and checks the picture and the
// thumbnail that load from it, or that neither does, and the colours of
// their small pictures.
#pragma once

#include "PictureFileBytes.h"
#include "lumivex/image/PictureToolsFixture.h"

#include <string>
#include <vector>

namespace picturetest {

// Pixels row by row from the top: mostly a 2 x 2 picture, red and green on
// top, blue and a dark blue below.
using Pixels = std::vector<SPixel>;

constexpr SPixel pureRed{0, 0, 255, 255};
constexpr SPixel pureGreen{0, 255, 0, 255};
constexpr SPixel pureBlue{255, 0, 0, 255};
constexpr SPixel darkBlue{30, 20, 10, 255};

inline std::string bgr(SPixel pixel)
{
    return bytesOf({pixel.blue, pixel.green, pixel.red});
}

inline std::string bgra(SPixel pixel, int fourth)
{
    return bgr(pixel) + bytesOf({fourth});
}

// The alpha bits and pixels; a colour may be one off where a sample of
// other than 8 bits is scaled.
inline void expectPicture(korvo::gui::IImage* image, int32_t alphaBits, const Pixels& expected, int32_t width)
{
    const auto count = static_cast<int32_t>(expected.size());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getSize(), (korvo::CSize{width, count / width}));
    EXPECT_EQ(alphaBitsOf(*image), alphaBits);
    for (int32_t index = 0; index < count; ++index) {
        SCOPED_TRACE(index);
        const SPixel got = pixelAt(*image, index % width, index / width);
        const SPixel& want = expected[static_cast<size_t>(index)];
        EXPECT_NEAR(got.red, want.red, 1);
        EXPECT_NEAR(got.green, want.green, 1);
        EXPECT_NEAR(got.blue, want.blue, 1);
        if (alphaBits != 0) {
            EXPECT_NEAR(got.alpha, want.alpha, 1);
        }
    }
}

// Pictures whose files span many of the chunks our decoders read at a
// time (ForwardFileReader.h), so that rows, codes and packets straddle the
// chunks' ends: a colour for every pixel, and an alpha that is not 0 or
// 255 everywhere.
constexpr int32_t spanningWidth = 2001;
constexpr int32_t spanningHeight = 600;

inline SPixel spanningPixel(int32_t x, int32_t y, bool alpha)
{
    return {static_cast<uint8_t>(x * 3 + y), static_cast<uint8_t>(x + y * 5), static_cast<uint8_t>(x ^ y),
            alpha ? static_cast<uint8_t>(x + y * 7) : uint8_t{255}};
}

// The pixels of the picture that differ from `pixel`'s (alpha only with
// alpha bits).
inline int64_t pixelsDifferingFrom(korvo::gui::IImage& image, const PixelFunction& pixel)
{
    int64_t differing = 0;
    const bool alpha = alphaBitsOf(image) != 0;
    for (int32_t y = 0; y < image.getSize().height; ++y) {
        for (int32_t x = 0; x < image.getSize().width; ++x) {
            SPixel got = pixelAt(image, x, y);
            SPixel want = pixel(x, y);
            if (!alpha)
                got.alpha = want.alpha = 255;
            differing += got == want ? 0 : 1;
        }
    }
    return differing;
}

class PictureFormTest : public PictureToolsTest {
protected:
    // Larger than the pictures: their thumbnails hold the same pixels.
    static constexpr int32_t thumbnailSize = 256;

    // The picture and the thumbnail of the bytes saved under the name.
    void expectLoads(const std::string& name, const std::string& bytes, int32_t alphaBits, const Pixels& expected,
                     int32_t width = 2)
    {
        testsupport::writeText(path(name), bytes);
        const korvo::P<korvo::gui::IImage> image = tools->loadImage(*uri(name), nullptr);
        expectPicture(image.get(), alphaBits, expected, width);
        const korvo::P<korvo::gui::IImage> thumbnail = tools->loadThumbnail(*uri(name), thumbnailSize);
        expectPicture(thumbnail.get(), alphaBits, expected, width);
    }

    // The picture of the bytes saved under the name holds the pixels and
    // alpha bits, and its thumbnail loads.
    void expectLoadsLarge(const std::string& name, const std::string& bytes, int32_t alphaBits,
                          const PixelFunction& pixel, korvo::CSize size)
    {
        testsupport::writeText(path(name), bytes);
        const korvo::P<korvo::gui::IImage> image = tools->loadImage(*uri(name), nullptr);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->getSize(), size);
        EXPECT_EQ(alphaBitsOf(*image), alphaBits);
        EXPECT_EQ(pixelsDifferingFrom(*image, pixel), 0);
        EXPECT_TRUE(tools->loadThumbnail(*uri(name), thumbnailSize));
    }

    // Neither the picture nor the thumbnail of the bytes loads.
    void expectRefused(const std::string& name, const std::string& bytes)
    {
        testsupport::writeText(path(name), bytes);
        EXPECT_FALSE(tools->loadImage(*uri(name), nullptr));
        EXPECT_FALSE(tools->loadThumbnail(*uri(name), thumbnailSize));
    }
};

}
