/*
 * Checks how CWorkingImage takes in a picture, which happens in one of three ways. A picture
 * already in the working format is kept as the same object; one without alpha whose padding is
 * opaque becomes a new image over the same pixels; anything else is converted into a buffer of its
 * own. The tests tell these apart by comparing object pointers and first-row addresses. The rest
 * covers loaded JPEGs, the state without an image or a format, and the shared instance.
 */
#include "PictureToolsFixture.h"

#include "lumivex/image/WorkingImage.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/ImageConversionError.h"

#include <thread>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;
using lvx::CWorkingImage;

// Gives each test a working image of its own, so that formats and pictures set here do not reach
// the shared instance.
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
    // The blue byte at (0, 0) was 0 before the write, so 77 can only come through shared memory.
    EXPECT_EQ(pixelAt(*working->getImage(), 0, 0).blue, 77);
}

TEST_F(WorkingImage, convertsImagesOfOtherFormats)
{
    const P<korvo::gui::IRGBAImage> withoutAlpha = makeImage(3, 2, 0, quarters);
    const auto format24 = korvo::gui::newRGBAPixelFormat(24, 8, 16, 8, 8, 8, 0, 0, 0);
    const P<korvo::gui::IRGBAImage> twentyFour = korvo::gui::newRGBAImageFrom(*withoutAlpha, *format24);
    // The first picture differs from the working format only in its alpha bits, the second also in
    // its pixel size; both must come back as a new object with 8 alpha bits.
    for (IImage* image : {static_cast<IImage*>(withoutAlpha.get()), static_cast<IImage*>(twentyFour.get())}) {
        working->setImage(*image);
        const P<IImage> stored = working->getImage();
        ASSERT_NE(stored.get(), image);
        EXPECT_EQ(alphaBitsOf(*stored), 8);
        EXPECT_EQ(dynamic_cast<korvo::gui::IRGBAImage&>(*stored).getRGBAPixelFormat()->getBitsPerPixel(), 32);
        const SPixel pixel = pixelAt(*stored, 2, 1);
        // Alpha is set to 0 on both sides, so only the colours count here: blue 15, green 35 and
        // red 9 at (2, 1).
        EXPECT_EQ((SPixel{pixel.blue, pixel.green, pixel.red, 0}),
                  (SPixel{quarters(2, 1).blue, quarters(2, 1).green, quarters(2, 1).red, 0}));
    }
}

// Converted pictures were copied into small pages, one page fault per 4 KiB.
TEST_F(WorkingImage, convertsLargePicturesIntoLargeBuffers)
{
    // Padding bytes that are not yet opaque need the copy.
    const P<korvo::gui::IRGBAImage> loaded = makeImage(2048, 1024, 0, [](int32_t x, int32_t y) {
        SPixel pixel = quarters(x, y);
        pixel.alpha = static_cast<uint8_t>(x % 2 == 0 ? 255 : 0);
        return pixel;
    });
    working->setImage(*loaded);
    const P<IImage> stored = working->getImage();
    ASSERT_NE(stored.get(), loaded.get());
    EXPECT_TRUE(isOnAHugePage(dynamic_cast<korvo::gui::IRGBAImage&>(*stored).getData()));
    // Column 2047 is odd, so its padding byte was 0 in the source; quarters expects 255, which
    // shows that the conversion made it opaque.
    EXPECT_EQ(pixelAt(*stored, 2047, 1023), quarters(2047, 1023));
}

// A picture without alpha whose padding already holds the working format's
// opaque alpha (a decoded JPEG) would be copied byte for byte.
TEST_F(WorkingImage, seesAPictureWithOpaquePaddingInTheWorkingFormatWithoutACopy)
{
    const P<korvo::gui::IRGBAImage> loaded = makeImage(5, 3, 0, quarters);
    working->setImage(*loaded);
    const P<IImage> stored = working->getImage();
    auto& storedImage = dynamic_cast<korvo::gui::IRGBAImage&>(*stored);
    EXPECT_EQ(alphaBitsOf(storedImage), 8);
    // Equal row addresses prove that no pixels were copied, although the image object is a new
    // one.
    EXPECT_EQ(storedImage.getFirstRow(), loaded->getFirstRow());
    EXPECT_EQ(pixelAt(storedImage, 4, 2), quarters(4, 2));

    // One padding byte short of opaque: a copy, made opaque.
    loaded->getFirstRow()[4 * 4 + 3] = 0x7F;
    // The changed byte is the padding of pixel (4, 0), the last in the first row, so a check that
    // stops short of the row's end would miss it.
    working->setImage(*loaded);
    auto& copied = dynamic_cast<korvo::gui::IRGBAImage&>(*working->getImage());
    EXPECT_NE(copied.getFirstRow(), loaded->getFirstRow());
    EXPECT_EQ(pixelAt(copied, 4, 0), quarters(4, 0));
    // The view kept the picture it shows.
    EXPECT_EQ(pixelAt(storedImage, 4, 2), quarters(4, 2));
}

// The decoder leaves the padding opaque, so a loaded JPEG is not copied;
// the working picture is opaque in every pixel, also where a cut file's
// data ran out.
TEST_F(PictureToolsTest, workingImageOfALoadedJpegIsTheDecodedPixels)
{
    tools->saveImage(*makeImage(64, 64, 8, quarters), *uri("colour.jpg"), 2, nullptr);
    tools->saveImage(*makeImage(40, 24, 8,
                                [](int32_t x, int32_t) {
                                    const auto level = static_cast<uint8_t>(x * 6);
                                    return SPixel{level, level, level, 255};
                                }),
                     *uri("grey.jpg"), 2, nullptr);
    const std::string colour = testsupport::readText(path("colour.jpg"));
    // Cutting off the last third leaves the header whole, so the file still loads but its lower
    // rows lack data.
    testsupport::writeText(path("cut.jpg"), colour.substr(0, colour.size() * 2 / 3));
    for (const char* name : {"colour.jpg", "grey.jpg", "cut.jpg"}) {
        SCOPED_TRACE(name);
        const P<IImage> loaded = tools->loadImage(*uri(name), nullptr);
        ASSERT_TRUE(loaded);
        // Without this the address check below would prove little, since a picture with 8 alpha
        // bits could be kept as it is.
        ASSERT_EQ(alphaBitsOf(*loaded), 0);
        const P<CWorkingImage> working = korvo::adopt(new CWorkingImage);
        working->setPixelFormat(workingFormat(8).get());
        working->setImage(*loaded);
        IImage& picture = *working->getImage();
        EXPECT_EQ(dynamic_cast<korvo::gui::IRGBAImage&>(picture).getFirstRow(),
                  dynamic_cast<korvo::gui::IRGBAImage&>(*loaded).getFirstRow());
        const korvo::CSize size = picture.getSize();
        // Counting gives one failure with a total instead of one for each pixel.
        int32_t notOpaque = 0;
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x)
                notOpaque += pixelAt(picture, x, y).alpha != 255 ? 1 : 0;
        }
        EXPECT_EQ(notOpaque, 0);
    }
}

TEST_F(WorkingImage, keepsItsFormatAndHasNoImageAtFirst)
{
    EXPECT_FALSE(working->getImage());
    EXPECT_EQ(working->getPixelFormat()->getAlphaShift(), 24);
    working->setPixelFormat(nullptr);
    EXPECT_FALSE(working->getPixelFormat());
    // Conversion needs a format to convert to, so it throws once the format is cleared, even for a
    // picture that would have fitted the earlier one.
    EXPECT_THROW(working->convertToWorkingFormat(*makeImage(2, 2, 8, quarters)), korvo::CInvalidObjectStateError);
}

TEST(WorkingImageInstance, isOneObjectForEveryThread)
{
    const P<CWorkingImage>& first = CWorkingImage::getInstance();
    ASSERT_TRUE(first);
    CWorkingImage* fromThread = nullptr;
    // The join comes before the pointer is read, so the thread's write is complete and visible.
    std::thread([&] { fromThread = CWorkingImage::getInstance().get(); }).join();
    EXPECT_EQ(fromThread, first.get());
    EXPECT_EQ(&CWorkingImage::getInstance(), &first);
}

}
