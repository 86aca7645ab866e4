#include "lumivex/mainwindow/picture/ScaledPicture.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/image/ScalingImageScan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using korvo::CSize;
using korvo::P;

const P<korvo::gui::CRGBAPixelFormat>& pictureFormat()
{
    static const P<korvo::gui::CRGBAPixelFormat> format = korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return format;
}

P<korvo::gui::IRGBAImage> stripedPicture(CSize size, bool opaque)
{
    const P<korvo::gui::IRGBAImage> picture = korvo::gui::newRGBAImage(size, *pictureFormat());
    uint8_t* bytes = picture->getFirstRow();
    for (size_t i = 0; i < static_cast<size_t>(picture->getStride()) * static_cast<size_t>(size.height); ++i)
        bytes[i] = static_cast<uint8_t>(i % 4 == 3 && opaque ? 255 : i * 37 % 251);
    picture->setOpaque(opaque);
    return picture;
}

std::vector<uint8_t> bytesOf(korvo::gui::IImageScan& scan, CSize size)
{
    std::vector<uint8_t> bytes;
    while (scan.nextLine())
        bytes.insert(bytes.end(), scan.getLine(0), scan.getLine(0) + static_cast<size_t>(size.width) * 4);
    return bytes;
}

std::vector<uint8_t> picturePixels(korvo::gui::IImage& image)
{
    const P<korvo::gui::IImageScan> scan = image.mustCreateScan(pictureFormat().get(), nullptr, nullptr);
    return bytesOf(*scan, image.getSize());
}

// What a drawing context's scaling makes of the picture.
std::vector<uint8_t> drawnScaled(korvo::gui::IImage& picture, CSize size)
{
    const P<korvo::gui::IImageScan> scan =
        korvo::gui::createScalingScan(picture.mustCreateScan(pictureFormat().get(), nullptr, nullptr), size);
    return bytesOf(*scan, size);
}

}

TEST(ScaledPicture, holdsTheBytesOfTheDrawingsScalingAndThePicturesOpacity)
{
    const struct {
        CSize picture;
        CSize size;
        bool opaque;
    } cases[] = {
        {{160, 120}, {67, 50}, true},
        {{160, 120}, {67, 50}, false},
        {{16, 64}, {122, 103}, true},
        {{16, 64}, {122, 103}, false},
    };
    for (const auto& entry : cases) {
        const P<korvo::gui::IRGBAImage> picture = stripedPicture(entry.picture, entry.opaque);
        lvx::CScaledPicture scaled;
        korvo::gui::IImage& image = scaled.of(*picture, entry.size);
        EXPECT_EQ(image.getSize(), entry.size);
        EXPECT_EQ(image.isOpaque(), entry.opaque);
        EXPECT_EQ(picturePixels(image), drawnScaled(*picture, entry.size))
            << entry.picture.width << "x" << entry.picture.height << (entry.opaque ? " opaque" : "");
    }
}

TEST(ScaledPicture, isKeptForTheSamePictureAndSizeAndScaledAgainOtherwise)
{
    const P<korvo::gui::IRGBAImage> picture = stripedPicture({160, 120}, true);
    const P<korvo::gui::IRGBAImage> other = stripedPicture({160, 120}, true);
    lvx::CScaledPicture scaled;
    korvo::gui::IImage* const first = &scaled.of(*picture, {80, 60});
    EXPECT_EQ(&scaled.of(*picture, {80, 60}), first);
    EXPECT_EQ(scaled.of(*picture, {40, 30}).getSize(), (CSize{40, 30}));
    EXPECT_NE(&scaled.of(*other, {40, 30}), &scaled.of(*picture, {40, 30}));
}

// Pixels changed in place are scaled again once the picture is forgotten.
TEST(ScaledPicture, aForgottenPictureIsScaledAgain)
{
    const P<korvo::gui::IRGBAImage> picture = stripedPicture({160, 120}, true);
    lvx::CScaledPicture scaled;
    scaled.of(*picture, {80, 60});
    std::memset(picture->getFirstRow(), 0x3C, static_cast<size_t>(picture->getStride()) * 120);
    scaled.forget();
    EXPECT_EQ(picturePixels(scaled.of(*picture, {80, 60})), drawnScaled(*picture, {80, 60}));
}
