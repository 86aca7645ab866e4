#include "MappedPages.h"
#include "PictureToolsFixture.h"

#include "lumivex/image/LargeBuffer.h"
#include "lumivex/image/PictureImage.h"

#include "korvo/Errors.h"

#include <cstring>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IRGBAImage;

constexpr size_t hugePageBytes = size_t{2} << 20;

// Every alpha byte differs from 255, so that a copy which keeps, drops or
// fills them shows it.
SPixel withStrayAlpha(int32_t x, int32_t y)
{
    return {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + 30), static_cast<uint8_t>((x + y) * 3),
            static_cast<uint8_t>((x * 11 + y * 3) % 255)};
}

// The pixel bytes row by row, top row first, whatever the stride.
std::vector<uint8_t> rowBytesOf(const IRGBAImage& image)
{
    std::vector<uint8_t> bytes;
    const korvo::CSize size = image.getSize();
    const int32_t pixelBytes = image.getRGBAPixelFormat()->getBitsPerPixel() / 8;
    const auto rowBytes = static_cast<size_t>(size.width) * static_cast<size_t>(pixelBytes);
    for (int32_t y = 0; y < size.height; ++y) {
        const uint8_t* row = image.getFirstRow() + int64_t{y} * image.getStride();
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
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

TEST(PictureImage, copiesAnImageIntoAFormatAsTheConvertersDo)
{
    const auto working = workingFormat(8);
    const auto sameLayoutNoAlpha = workingFormat(0);
    const auto twentyFour = korvo::gui::newRGBAPixelFormat(24, 8, 16, 8, 8, 8, 0, 0, 0);
    const auto alphaFirst = korvo::gui::newRGBAPixelFormat(32, 8, 24, 8, 16, 8, 8, 8, 0);
    const auto fourAlphaBits = korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 4, 24);
    const struct {
        const char* name;
        int32_t width;
        int32_t height;
        int32_t sourceAlphaBits;
        const korvo::gui::IRGBAPixelFormat* format;
        bool upwardRows;
        bool large;
    } cases[] = {
        {"same format", 5, 3, 8, working.get(), false, false},
        {"alpha filled in", 5, 3, 0, working.get(), false, false},
        {"alpha filled in, rows upwards", 5, 3, 0, working.get(), true, false},
        {"alpha filled in, large", 2048, 1024, 0, working.get(), false, true},
        {"four alpha bits filled in, the others cleared", 5, 3, 0, fourAlphaBits.get(), false, false},
        {"alpha dropped", 5, 3, 8, sameLayoutNoAlpha.get(), false, false},
        {"24 bits", 5, 3, 0, twentyFour.get(), false, false},
        {"channels moved", 5, 3, 0, alphaFirst.get(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const P<IRGBAImage> source = makeImage(c.width, c.height, c.sourceAlphaBits, withStrayAlpha);
        if (c.upwardRows)
            source->flipVertical();
        const P<IRGBAImage> expected = korvo::gui::newRGBAImageFrom(*source, *c.format);
        const P<IRGBAImage> copy = lvx::newPictureImageFrom(*source, *c.format);
        ASSERT_EQ(copy->getSize(), source->getSize());
        EXPECT_TRUE(korvo::gui::CRGBAPixelFormat(*c.format).equals(copy->getRGBAPixelFormat().get()));
        EXPECT_EQ(copy->isOpaque(), expected->isOpaque());
        EXPECT_EQ(isOnAHugePage(copy->getData()), c.large);
        EXPECT_EQ(rowBytesOf(*copy), rowBytesOf(*expected));
        // A copy of its own.
        EXPECT_NE(copy->getData(), source->getData());
        source->getFirstRow()[0] ^= 0xFF;
        EXPECT_EQ(rowBytesOf(*copy), rowBytesOf(*expected));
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

// Sizes above those of the other tests' pictures, whose buffers may still
// be in use (the limit of what is kept).
constexpr size_t pictureBytes = 24 * hugePageBytes;

// Earlier tests may have left a buffer kept.
void giveBackTheKeptBuffer()
{
    lvx::releaseUnusedLargeBuffer();
    lvx::releaseUnusedLargeBuffer();
}

void touch(const lvx::ULargeBuffer& buffer, size_t bytes)
{
    std::memset(buffer.get(), 1, bytes);
}

// Regression: the two buffers freed last were kept, whatever their size.
TEST(LargeBuffer, keepsTheLargerFreedBufferForTheNextOfAboutItsSize)
{
    giveBackTheKeptBuffer();
    const lvx::ULargeBuffer picture = lvx::allocateLargeBuffer(pictureBytes);
    uint8_t* larger = nullptr;
    {
        lvx::ULargeBuffer copy = lvx::allocateLargeBuffer(pictureBytes);
        lvx::ULargeBuffer smaller = lvx::allocateLargeBuffer(pictureBytes / 2);
        touch(copy, pictureBytes);
        larger = copy.get();
        copy = nullptr;
        EXPECT_EQ(lvx::keptLargeBufferBytes(), pictureBytes);
        // The smaller one is given back when freed.
        smaller = nullptr;
        EXPECT_EQ(lvx::keptLargeBufferBytes(), pictureBytes);
    }
    // A quarter of its size gets a buffer of its own and leaves it kept;
    // half of its size and more take it.
    const lvx::ULargeBuffer quarter = lvx::allocateLargeBuffer(pictureBytes / 4);
    EXPECT_NE(quarter.get(), larger);
    EXPECT_EQ(lvx::keptLargeBufferBytes(), pictureBytes);
    const lvx::ULargeBuffer next = lvx::allocateLargeBuffer(pictureBytes / 2 + 1);
    EXPECT_EQ(next.get(), larger);
    EXPECT_EQ(lvx::keptLargeBufferBytes(), 0u);
    touch(next, pictureBytes / 2 + 1);
}

// Regression: a picture that took the kept buffer of one up to twice its
// size held all of it for as long as it was shown.
TEST(LargeBuffer, givesBackThePagesOfAKeptBufferPastWhatIsAskedFor)
{
    giveBackTheKeptBuffer();
    uint8_t* kept = nullptr;
    {
        const lvx::ULargeBuffer larger = lvx::allocateLargeBuffer(2 * pictureBytes);
        touch(larger, 2 * pictureBytes);
        kept = larger.get();
    }
    ASSERT_EQ(lvx::keptLargeBufferBytes(), 2 * pictureBytes);
    const lvx::ULargeBuffer picture = lvx::allocateLargeBuffer(pictureBytes + 1);
    ASSERT_EQ(picture.get(), kept);
    const size_t held = pictureBytes + hugePageBytes;
    EXPECT_EQ(picture.get_deleter().bytes, held);
    EXPECT_EQ(mappedPageCount(picture.get() + held, 2 * pictureBytes - held), 0u);
    EXPECT_EQ(mappedPageCount(picture.get(), held), held / systemPageBytes());
    touch(picture, held);
}

// Regression: a buffer of a larger picture stayed kept beside smaller ones.
TEST(LargeBuffer, keepsNoBufferLargerThanTheLargestInUse)
{
    giveBackTheKeptBuffer();
    lvx::ULargeBuffer picture = lvx::allocateLargeBuffer(pictureBytes);
    lvx::ULargeBuffer largerPicture = lvx::allocateLargeBuffer(2 * pictureBytes);
    touch(largerPicture, 2 * pictureBytes);
    // Freed while a smaller one is in use: given back.
    largerPicture = nullptr;
    EXPECT_EQ(lvx::keptLargeBufferBytes(), 0u);
    // Freed last, it is kept; the next in use, smaller than half of it,
    // makes it go.
    picture = nullptr;
    EXPECT_EQ(lvx::keptLargeBufferBytes(), pictureBytes);
    const lvx::ULargeBuffer smallPicture = lvx::allocateLargeBuffer(pictureBytes / 3);
    EXPECT_EQ(lvx::keptLargeBufferBytes(), 0u);
    touch(smallPicture, pictureBytes / 3);
}

TEST(LargeBuffer, givesTheKeptBufferBackWhenUnusedBetweenTwoChecks)
{
    giveBackTheKeptBuffer();
    const lvx::ULargeBuffer picture = lvx::allocateLargeBuffer(pictureBytes);
    // Asked for and freed: kept.
    lvx::allocateLargeBuffer(pictureBytes);
    ASSERT_EQ(lvx::keptLargeBufferBytes(), pictureBytes);
    // Used since the last check.
    lvx::releaseUnusedLargeBuffer();
    EXPECT_EQ(lvx::keptLargeBufferBytes(), pictureBytes);
    // Taken and freed again between two checks: still in use.
    lvx::allocateLargeBuffer(pictureBytes);
    lvx::releaseUnusedLargeBuffer();
    EXPECT_EQ(lvx::keptLargeBufferBytes(), pictureBytes);
    lvx::releaseUnusedLargeBuffer();
    EXPECT_EQ(lvx::keptLargeBufferBytes(), 0u);
    // A buffer asked for later is a new one and works.
    const lvx::ULargeBuffer next = lvx::allocateLargeBuffer(pictureBytes);
    touch(next, pictureBytes);
}

}
