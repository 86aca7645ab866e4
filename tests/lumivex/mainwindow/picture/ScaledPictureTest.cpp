/*
 * Checks lvx::CScaledPicture byte for byte against the scaling a drawing context does. Each test
 * builds a striped 32-bit picture, has it scaled through of, partOf or partHolding, reads the
 * result back through a scan and compares it with the bytes of createScalingScan over the same
 * picture. Addresses of the returned images tell a kept image from a new one. Both sides are read
 * in the one format of pictureFormat, so a difference in bytes is a difference in pixels.
 */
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
    // Made on the first call and shared from then on, by the pictures as well as by the scans that
    // read them.
    static const P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return format;
}

// Fills the buffer with i * 37 % 251, so neighbouring bytes differ and the pattern does not line
// up with the four-byte pixels. With opaque, the fourth byte of each pixel is 255 instead: byte 4
// is 148, and byte 7 is 8 or, when opaque, 255.
P<korvo::gui::IRGBAImage> stripedPicture(CSize size, bool opaque)
{
    const P<korvo::gui::IRGBAImage> picture = korvo::gui::newRGBAImage(size, *pictureFormat());
    uint8_t* bytes = picture->getFirstRow();
    // Runs over whole strides, so padding is filled too. The alpha place is counted from the start
    // of the buffer, which needs a positive stride that is a multiple of 4.
    for (size_t i = 0; i < static_cast<size_t>(picture->getStride()) * static_cast<size_t>(size.height); ++i)
        bytes[i] = static_cast<uint8_t>(i % 4 == 3 && opaque ? 255 : i * 37 % 251);
    picture->setOpaque(opaque);
    return picture;
}

// Uses the scan up: nextLine has to come before the first getLine, and a second call on the same
// scan would find no lines. Taking width * 4 bytes per line leaves any padding out, so the result
// is tightly packed.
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
    // A new scan on each call reads the picture as it is now, so expected bytes follow changes
    // made to the pixels in place.
    const P<korvo::gui::IImageScan> scan =
        korvo::gui::createScalingScan(picture.mustCreateScan(pictureFormat().get(), nullptr, nullptr), size);
    return bytesOf(*scan, size);
}

}

TEST(ScaledPicture, holdsTheBytesOfTheDrawingsScalingAndThePicturesOpacity)
{
    // One size shrinks by a ratio that is not whole (160 to 67), the other enlarges by a different
    // ratio each way (16 to 122, 64 to 103).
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
    // Same size and flag as the first picture, so the two differ in their pixels alone. Alpha
    // becomes 0x3C as well, which both sides of the comparison see.
    std::memset(other->getFirstRow(), 0x3C, static_cast<size_t>(other->getStride()) * 120);
    lvx::CScaledPicture scaled;
    korvo::gui::IImage* const first = &scaled.of(*picture, {80, 60});
    EXPECT_EQ(&scaled.of(*picture, {80, 60}), first);
    // From here on the address in first is not used again, since the kept image gives way to the
    // new size.
    EXPECT_EQ(scaled.of(*picture, {40, 30}).getSize(), (CSize{40, 30}));
    EXPECT_EQ(picturePixels(scaled.of(*other, {40, 30})), drawnScaled(*other, {40, 30}));
    // Going back to the first picture must not answer with the other one's pixels, although the
    // size is the same.
    EXPECT_EQ(picturePixels(scaled.of(*picture, {40, 30})), drawnScaled(*picture, {40, 30}));
}

// Pixels changed in place are scaled again once the picture is forgotten.
TEST(ScaledPicture, aForgottenPictureIsScaledAgain)
{
    const P<korvo::gui::IRGBAImage> picture = stripedPicture({160, 120}, true);
    lvx::CScaledPicture scaled;
    scaled.of(*picture, {80, 60});
    std::memset(picture->getFirstRow(), 0x3C, static_cast<size_t>(picture->getStride()) * 120);
    // Without this the picture and the size still match the kept image, whose bytes date from
    // before the memset.
    scaled.forget();
    EXPECT_EQ(picturePixels(scaled.of(*picture, {80, 60})), drawnScaled(*picture, {80, 60}));
}

namespace {

// The part's lines out of the bytes of an image of the width.
std::vector<uint8_t> partOfBytes(const std::vector<uint8_t>& bytes, int32_t width, const korvo::CRect& part)
{
    std::vector<uint8_t> cut;
    for (int32_t y = part.y; y < part.y + part.height; ++y) {
        // Relies on the packed lines of bytesOf. For width 320 and a part at 37,11 the first byte
        // is (11 * 320 + 37) * 4 = 14228.
        const auto begin = bytes.begin() + (static_cast<ptrdiff_t>(y) * width + part.x) * 4;
        cut.insert(cut.end(), begin, begin + static_cast<ptrdiff_t>(part.width) * 4);
    }
    return cut;
}

}

// The part of a zoomed picture in view is scaled alone, with the bytes of
// that part of the whole picture scaled.
TEST(ScaledPicture, aPartHoldsTheBytesOfThatPartOfTheWholeScaled)
{
    const P<korvo::gui::IRGBAImage> picture = stripedPicture({400, 300}, true);
    // The whole picture, a part inside it, one ending exactly at the right and bottom edges (200 +
    // 120 and 150 + 90), the last line alone and the last column alone.
    const struct {
        CSize size;
        korvo::CRect part;
    } cases[] = {
        {{320, 240}, {0, 0, 320, 240}}, {{320, 240}, {37, 11, 150, 90}}, {{320, 240}, {200, 150, 120, 90}},
        {{399, 299}, {1, 298, 398, 1}}, {{133, 100}, {132, 0, 1, 100}},
    };
    for (const auto& entry : cases) {
        lvx::CScaledPicture scaled;
        korvo::gui::IImage& part = scaled.partOf(*picture, entry.size, entry.part);
        EXPECT_EQ(part.getSize(), (CSize{entry.part.width, entry.part.height}));
        EXPECT_TRUE(part.isOpaque());
        EXPECT_EQ(picturePixels(part), partOfBytes(drawnScaled(*picture, entry.size), entry.size.width, entry.part))
            << entry.part.x << "," << entry.part.y << " " << entry.part.width << "x" << entry.part.height;
    }
}

// A kept part that holds the part asked for is answered with its origin; a
// part outside it, another size or picture is scaled again.
TEST(ScaledPicture, aKeptPartHoldingThePartIsAnsweredAgain)
{
    const P<korvo::gui::IRGBAImage> picture = stripedPicture({400, 300}, true);
    lvx::CScaledPicture scaled;
    korvo::CPoint origin;
    korvo::gui::IImage* const kept = &scaled.partHolding(*picture, {320, 240}, {40, 30, 200, 150}, origin);
    EXPECT_EQ(origin, (korvo::CPoint{40, 30}));
    // This part spans 50 to 150 and 40 to 140, inside the kept 40 to 240 and 30 to 180. The origin
    // stays that of the kept part, so the caller finds its own part at 10,10 in the image.
    EXPECT_EQ(&scaled.partHolding(*picture, {320, 240}, {50, 40, 100, 100}, origin), kept);
    EXPECT_EQ(origin, (korvo::CPoint{40, 30}));
    // The first starts left of 40, the second reaches 250 across and 200 down, past 240 and 180,
    // and the third names another scaled size.
    const struct {
        CSize size;
        korvo::CRect part;
    } others[] = {
        {{320, 240}, {30, 30, 100, 100}},
        {{320, 240}, {100, 100, 150, 100}},
        {{321, 241}, {50, 40, 100, 100}},
    };
    for (const auto& other : others) {
        korvo::gui::IImage& part = scaled.partHolding(*picture, other.size, other.part, origin);
        EXPECT_EQ(origin, (korvo::CPoint{other.part.x, other.part.y}));
        EXPECT_EQ(picturePixels(part), partOfBytes(drawnScaled(*picture, other.size), other.size.width, other.part));
    }
}

// Scrolling or zooming keeps the part's size: the kept image is written
// again when nobody else holds it, and a new one is made while somebody
// does.
TEST(ScaledPicture, aPartOfTheSameSizeIsWrittenIntoTheKeptImageOnlyWhileNobodyElseHoldsIt)
{
    const P<korvo::gui::IRGBAImage> picture = stripedPicture({400, 300}, true);
    lvx::CScaledPicture scaled;
    korvo::gui::IImage* const first = &scaled.partOf(*picture, {320, 240}, {0, 0, 100, 80});
    korvo::gui::IImage& again = scaled.partOf(*picture, {320, 240}, {100, 80, 100, 80});
    EXPECT_EQ(&again, first);
    EXPECT_EQ(picturePixels(again), partOfBytes(drawnScaled(*picture, {320, 240}), 320, {100, 80, 100, 80}));
    const P<korvo::gui::IImage> held(&again);
    // Copied before the next call, so that writing into the held image would show as a difference.
    const std::vector<uint8_t> heldBytes = picturePixels(*held);
    korvo::gui::IImage& other = scaled.partOf(*picture, {320, 240}, {200, 160, 100, 80});
    EXPECT_NE(&other, held.get());
    EXPECT_EQ(picturePixels(*held), heldBytes);
    EXPECT_EQ(picturePixels(other), partOfBytes(drawnScaled(*picture, {320, 240}), 320, {200, 160, 100, 80}));
}

// A picture not flagged opaque whose alpha is full everywhere scales into
// an image flagged opaque (drawn by copying: the same bytes as blending);
// one alpha below full keeps it unflagged.
TEST(ScaledPicture, isFlaggedOpaqueWhenEveryScaledPixelIs)
{
    const P<korvo::gui::IRGBAImage> picture = stripedPicture({160, 120}, true);
    picture->setOpaque(false);
    lvx::CScaledPicture scaled;
    EXPECT_TRUE(scaled.of(*picture, {80, 60}).isOpaque());
    // The alpha byte of the pixel at 80,60, in the middle of the picture: 60 strides down, 80
    // pixels of 4 bytes along, then 3.
    picture->getFirstRow()[int64_t{60} * picture->getStride() + 80 * 4 + 3] = 254;
    scaled.forget();
    EXPECT_FALSE(scaled.of(*picture, {80, 60}).isOpaque());
}
