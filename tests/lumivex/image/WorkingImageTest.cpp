#include "PictureToolsFixture.h"

#include "lumivex/image/WorkingImage.h"

#include "korvo/Errors.h"
#include "korvo/gui/ImageConversionError.h"

#include <thread>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;
using lvx::CWorkingImage;

class WorkingImage : public testing::Test {
protected:
    WorkingImage() { working->setPixelFormat(workingFormat(8).get()); }

    P<CWorkingImage> working = korvo::adopt(new CWorkingImage);
};

TEST_F(WorkingImage, keepsAnImageAlreadyInTheWorkingFormat)
{
    const P<korvo::gui::IRGBAImage> image = makeImage(3, 2, 8, quarters);
    working->setImage(*image);
    ASSERT_EQ(working->getImage().get(), image.get());
    // The caller's pixels are the working pixels.
    image->getFirstRow()[0] = 77;
    EXPECT_EQ(pixelAt(*working->getImage(), 0, 0).blue, 77);
}

TEST_F(WorkingImage, convertsImagesOfOtherFormats)
{
    const P<korvo::gui::IRGBAImage> withoutAlpha = makeImage(3, 2, 0, quarters);
    const auto format24 = korvo::gui::newRGBAPixelFormat(24, 8, 16, 8, 8, 8, 0, 0, 0);
    const P<korvo::gui::IRGBAImage> twentyFour = korvo::gui::newRGBAImageFrom(*withoutAlpha, *format24);
    for (IImage* image : {static_cast<IImage*>(withoutAlpha.get()), static_cast<IImage*>(twentyFour.get())}) {
        working->setImage(*image);
        const P<IImage> stored = working->getImage();
        ASSERT_NE(stored.get(), image);
        EXPECT_EQ(alphaBitsOf(*stored), 8);
        EXPECT_EQ(dynamic_cast<korvo::gui::IRGBAImage&>(*stored).getRGBAPixelFormat()->getBitsPerPixel(), 32);
        const SPixel pixel = pixelAt(*stored, 2, 1);
        EXPECT_EQ((SPixel{pixel.blue, pixel.green, pixel.red, 0}), (SPixel{quarters(2, 1).blue, quarters(2, 1).green,
                                                                          quarters(2, 1).red, 0}));
    }
}

// Converted pictures were copied into small pages, one page fault per 4 KiB.
TEST_F(WorkingImage, convertsLargePicturesIntoLargeBuffers)
{
    const P<korvo::gui::IRGBAImage> loaded = makeImage(2048, 1024, 0, quarters);
    working->setImage(*loaded);
    const P<IImage> stored = working->getImage();
    ASSERT_NE(stored.get(), loaded.get());
    EXPECT_TRUE(isOnAHugePage(dynamic_cast<korvo::gui::IRGBAImage&>(*stored).getData()));
    EXPECT_EQ(pixelAt(*stored, 2047, 1023), quarters(2047, 1023));
}

TEST_F(WorkingImage, keepsItsFormatAndHasNoImageAtFirst)
{
    EXPECT_FALSE(working->getImage());
    EXPECT_EQ(working->getPixelFormat()->getAlphaShift(), 24);
    working->setPixelFormat(nullptr);
    EXPECT_FALSE(working->getPixelFormat());
    EXPECT_THROW(working->convertToWorkingFormat(*makeImage(2, 2, 8, quarters)), korvo::CInvalidObjectStateError);
}

TEST(WorkingImageInstance, isOneObjectForEveryThread)
{
    const P<CWorkingImage>& first = CWorkingImage::getInstance();
    ASSERT_TRUE(first);
    CWorkingImage* fromThread = nullptr;
    std::thread([&] { fromThread = CWorkingImage::getInstance().get(); }).join();
    EXPECT_EQ(fromThread, first.get());
    EXPECT_EQ(&CWorkingImage::getInstance(), &first);
}

}
