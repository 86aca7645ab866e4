#include "PictureToolsFixture.h"

#include "lumivex/image/LargeBuffer.h"
#include "lumivex/image/PictureImage.h"

#include "korvo/Errors.h"

#include <cstring>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IRGBAImage;

constexpr uintptr_t hugePageBytes = uintptr_t{2} << 20;

bool isOnAHugePage(const void* address)
{
    return reinterpret_cast<uintptr_t>(address) % hugePageBytes == 0;
}

TEST(PictureImage, holdsEveryPixelOfSmallAndLargePictures)
{
    const struct {
        int32_t width;
        int32_t height;
        bool large;
    } cases[] = {
        {1, 1, false},
        {300, 200, false},
        // 8 MiB, the smallest large buffer.
        {2048, 1024, true},
        // Not a whole number of huge pages.
        {3001, 1007, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const P<IRGBAImage> image = lvx::newPictureImage({c.width, c.height}, *workingFormat(8));
        ASSERT_EQ(image->getSize(), (korvo::CSize{c.width, c.height}));
        EXPECT_EQ(image->getRGBAPixelFormat()->getBitsPerPixel(), 32);
        EXPECT_EQ(alphaBitsOf(*image), 8);
        EXPECT_EQ(image->getStride(), c.width * 4);
        ASSERT_EQ(image->getDataSize(), c.width * c.height * 4);
        EXPECT_EQ(isOnAHugePage(image->getData()), c.large);
        // Every byte is the image's to write.
        std::memset(image->getData(), 0x5A, static_cast<size_t>(image->getDataSize()));
        image->getFirstRow()[image->getDataSize() - 1] = 0xA5;
        EXPECT_EQ(pixelAt(*image, c.width - 1, c.height - 1), (SPixel{0x5A, 0x5A, 0x5A, 0xA5}));
    }
}

TEST(PictureImage, refusesTheSizesOfAnyOtherImage)
{
    EXPECT_THROW(lvx::newPictureImage({-1, 10}, *workingFormat(8)), korvo::CInvalidArgError);
    EXPECT_THROW(lvx::newPictureImage({50000, 50000}, *workingFormat(8)), korvo::CInvalidArgError);
    EXPECT_EQ(lvx::newPictureImage({0, 10}, *workingFormat(8))->getData(), nullptr);
}

TEST(LargeBuffer, isAlignedToHugePagesWhateverItsSize)
{
    for (const size_t bytes : {size_t{0}, size_t{1}, size_t{hugePageBytes}, size_t{hugePageBytes + 1}}) {
        SCOPED_TRACE(bytes);
        const lvx::ULargeBuffer buffer = lvx::allocateLargeBuffer(bytes);
        ASSERT_TRUE(buffer);
        EXPECT_TRUE(isOnAHugePage(buffer.get()));
        if (bytes > 0)
            std::memset(buffer.get(), 1, bytes);
    }
}

}
