/*
 * Checks that makePrintImage turns a picture in the working format into a wxImage of the requested
 * size, with colours and alpha kept apart. workingPicture builds the source from a list of pixels,
 * and the expectPixel helpers compare single pixels of the result. The tests go from a plain copy
 * to scaling one colour, then to scaling four different corners, where a small tolerance is
 * needed.
 */
#include "lumivex/mainwindow/printing/PrintImage.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using korvo::CSize;

struct SPixel {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};

// A picture in the program's working format (bytes blue, green, red, alpha),
// row by row.
korvo::P<korvo::gui::CRGBAImage> workingPicture(CSize size, const std::vector<SPixel>& pixels)
{
    // Each channel has 8 bits, with blue at bit 0, green at 8, red at 16 and alpha at 24. In
    // little-endian memory this gives the byte order written below: {10, 20, 30, 0} becomes 30,
    // 20, 10, 0.
    const korvo::P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    korvo::P<korvo::gui::CRGBAImage> picture = korvo::adopt(new korvo::gui::CRGBAImage(*format, size));
    uint8_t* data = picture->getData();
    // The bytes are written without gaps between rows, so the list must hold exactly width times
    // height pixels.
    for (const SPixel& pixel : pixels) {
        *data++ = pixel.blue;
        *data++ = pixel.green;
        *data++ = pixel.red;
        *data++ = pixel.alpha;
    }
    // Comes after the loop because the alpha values must be in place first.
    picture->updateOpaque();
    return picture;
}

void expectPixel(const wxImage& image, int x, int y, const SPixel& pixel)
{
    EXPECT_EQ(image.GetRed(x, y), pixel.red) << x << "," << y;
    EXPECT_EQ(image.GetGreen(x, y), pixel.green) << x << "," << y;
    EXPECT_EQ(image.GetBlue(x, y), pixel.blue) << x << "," << y;
    EXPECT_EQ(image.GetAlpha(x, y), pixel.alpha) << x << "," << y;
}

TEST(PrintImage, copiesColoursAndAlphaIntoTheirOwnBuffersAtTheSameSize)
{
    // The pixel with alpha 0 must keep its colour 10, 20, 30, and the one with alpha 7 its 200,
    // 100, 50: colours are neither cleared nor multiplied by alpha.
    const std::vector<SPixel> pixels = {
        {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {10, 20, 30, 0}, {200, 100, 50, 7}, {1, 2, 3, 4},
    };
    const korvo::P<korvo::gui::CRGBAImage> picture = workingPicture({3, 2}, pixels);
    const wxImage image = lvx::makePrintImage(*picture, {3, 2});
    ASSERT_TRUE(image.IsOk());
    // Must hold before the pixels are compared, as GetAlpha needs an alpha buffer.
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            expectPixel(image, x, y, pixels[static_cast<size_t>(y * 3 + x)]);
    }
}

TEST(PrintImage, scalesThePictureToTheSizeAsked)
{
    const SPixel colour{10, 200, 30, 180};
    // With all 12 pixels equal, any weighted mean is the same colour, so the comparison can be
    // exact.
    const korvo::P<korvo::gui::CRGBAImage> picture = workingPicture({4, 3}, std::vector<SPixel>(12, colour));
    // Enlarged both ways, reduced both ways, and reduced in width while enlarged in height.
    const std::vector<CSize> sizes = {{9, 7}, {2, 1}, {1, 5}};
    for (const CSize size : sizes) {
        const wxImage image = lvx::makePrintImage(*picture, size);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetWidth(), size.width);
        EXPECT_EQ(image.GetHeight(), size.height);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                expectPixel(image, x, y, colour);
        }
    }
}

void expectPixelNear(const wxImage& image, int x, int y, const SPixel& pixel)
{
    // The scaling's fixed-point weights may miss a channel by a step or two.
    constexpr int tolerance = 3;
    EXPECT_NEAR(image.GetRed(x, y), pixel.red, tolerance) << x << "," << y;
    EXPECT_NEAR(image.GetGreen(x, y), pixel.green, tolerance) << x << "," << y;
    EXPECT_NEAR(image.GetBlue(x, y), pixel.blue, tolerance) << x << "," << y;
    EXPECT_NEAR(image.GetAlpha(x, y), pixel.alpha, tolerance) << x << "," << y;
}

TEST(PrintImage, keepsEachCornerInPlaceWhenScaling)
{
    const SPixel red{255, 0, 0, 255};
    const SPixel green{0, 255, 0, 255};
    const SPixel blue{0, 0, 255, 255};
    const SPixel clear{255, 255, 255, 0};
    // Row by row, red and green are on top, blue and clear below. A mirrored result would swap
    // left and right or top and bottom, a transposed one green and blue.
    const korvo::P<korvo::gui::CRGBAImage> picture = workingPicture({2, 2}, {red, green, blue, clear});
    for (const CSize size : std::vector<CSize>{{8, 6}, {2, 2}, {5, 9}}) {
        const wxImage image = lvx::makePrintImage(*picture, size);
        expectPixelNear(image, 0, 0, red);
        expectPixelNear(image, size.width - 1, 0, green);
        expectPixelNear(image, 0, size.height - 1, blue);
        expectPixelNear(image, size.width - 1, size.height - 1, clear);
    }
}

}
