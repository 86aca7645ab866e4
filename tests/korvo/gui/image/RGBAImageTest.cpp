/*
 * Covers the in-memory RGBA image: how it lays out and owns its pixels, fills them, changes their
 * alpha, mirrors and flips them, and hands them out as scans. Whether an image is opaque is a
 * stored flag: fill, setAlpha and setOpaque set it, and updateOpaque works it out again from the
 * pixels. A flip moves no bytes but changes the first row and the sign of the stride, so rows must
 * be reached through those two and not through getData. Copies pass through a scan of the source,
 * and a differing format needs a converter manager, which ScopedConverterManager supplies, or a
 * factory given by the caller.
 */
#include "korvo/gui/image/RGBAImage.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/ImageConversionError.h"
#include "korvo/gui/image/RGBAImageScan.h"
#include "korvo/gui/image/RGBAImageScanConverter.h"

#include "korvo/LiveObjectCounter.h"
#include "korvo/gui/image/ImageTestSupport.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvo;
using namespace korvo::gui;
using namespace imagetest;

TEST(RGBAImage, packsRowsWithoutPaddingInABufferOfItsOwn)
{
    const P<IRGBAImage> image = newRGBAImage({3, 2}, *rgbFormat());
    EXPECT_EQ(image->getSize(), (CSize{3, 2}));
    // 3 pixels of 3 bytes make 9, not rounded up to a multiple of 4; two such rows make the 18
    // bytes below.
    EXPECT_EQ(image->getStride(), 9);
    EXPECT_EQ(image->getDataSize(), 18);
    EXPECT_NE(image->getData(), nullptr);
    EXPECT_EQ(image->getFirstRow(), image->getData());
    // A new image does not count as opaque even in a format without alpha bits, because the flag
    // changes only when something sets or updates it.
    EXPECT_FALSE(image->isOpaque());
    EXPECT_TRUE(rgbFormat()->equals(image->getPixelFormat().get()));
    EXPECT_FALSE(image->getAttachment());
}

TEST(RGBAImage, worksOnAnExternalBufferWithoutOwningIt)
{
    // The filler 0x11 occurs nowhere in the expected pixels, so a byte that fill missed would
    // show. The image is gone before the buffer is compared, which also shows that its destruction
    // leaves the caller's memory alone.
    Bytes buffer(2 * 2 * 4, 0x11);
    {
        const P<IRGBAImage> image = adopt<IRGBAImage>(new CRGBAImage(*workingFormat(), {2, 2}, buffer.data()));
        EXPECT_EQ(image->getData(), buffer.data());
        image->fill(CColor::fromRGB(0xFF, 0, 0), 1.0);
    }
    EXPECT_EQ(buffer, (Bytes{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}));
}

TEST(RGBAImage, withoutPixelsHasNoBufferAndIgnoresPixelOperations)
{
    // Even when the caller passes a buffer, an image without pixels must report none, so that code
    // testing getData or getFirstRow for null covers both kinds of image.
    Bytes external(4);
    for (const CSize size : {CSize{0, 5}, CSize{5, 0}, CSize{0, 0}}) {
        for (const P<IRGBAImage>& image :
             {newRGBAImage(size, *workingFormat()),
              adopt<IRGBAImage>(new CRGBAImage(*workingFormat(), size, external.data()))}) {
            EXPECT_EQ(image->getData(), nullptr) << size.width << "x" << size.height;
            EXPECT_EQ(image->getFirstRow(), nullptr);
            EXPECT_EQ(image->getDataSize(), 0);
            image->fill(CColor(0xFFFFFF), 0.5);
            image->setAlpha(0.0);
            image->mirror();
            image->flipVertical();
            EXPECT_EQ(image->getFirstRow(), nullptr);
            // With no pixel to fall short of full alpha, the update yields opaque, although
            // setAlpha(0.0) came before it.
            image->updateOpaque();
            EXPECT_TRUE(image->isOpaque());
        }
    }
}

// Sizes were multiplied in 32 bits: large or negative sizes wrapped around
// into small buffers that the pixel loops then overran.
TEST(RGBAImage, refusesSizesBeyond2GiBOrBelowZeroBeforeAllocating)
{
    const P<CRGBAPixelFormat> bytes1 = newRGBAPixelFormat(8, 8, 0, 0, 0, 0, 0, 0, 0);
    const P<CRGBAPixelFormat> bytes4 = workingFormat();
    // The sizes sit around the int32_t limit of 2147483647 bytes. At 1 byte per pixel, 2^30 x 2 is
    // 2147483648, one too many, and 46341 x 46341 is 2147488281, while 65535 x 65535 is
    // 4294836225, which wraps to a negative number in 32 bits.
    const struct {
        CSize size;
        const CRGBAPixelFormat* format;
    } cases[] = {
        {{-1, 5}, bytes4.get()},
        {{5, -1}, bytes4.get()},
        {{65535, 65535}, bytes4.get()},
        {{65535, 65535}, bytes1.get()},
        {{std::numeric_limits<int32_t>::max(), 1}, bytes4.get()},
        {{1 << 30, 2}, bytes1.get()},
        {{46341, 46341}, bytes1.get()},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(newRGBAImage(c.size, *c.format), CInvalidArgError) << c.size.width << "x" << c.size.height;
        // The constructor for an external buffer has to refuse the same sizes, since the pixel
        // loops rely on them no matter who owns the memory.
        EXPECT_THROW(adopt(new CRGBAImage(*c.format, c.size, nullptr)), CInvalidArgError);
    }
    // Here the size is fine and the format's negative bit count is the reason for the refusal.
    EXPECT_THROW(newRGBAImage({1, 1}, *newRGBAPixelFormat(-9, 8, 0, 8, 8, 8, 16, 0, 0)), CInvalidArgError);
}

TEST(RGBAImage, acceptsADataSizeOfExactly2GiBLess1)
{
    // One byte poses as a buffer of 2^31 - 1 bytes, so constructing and destroying the image must
    // not touch any pixel.
    uint8_t untouched = 0;
    const P<IRGBAImage> image = adopt<IRGBAImage>(new CRGBAImage(
        *newRGBAPixelFormat(8, 8, 0, 0, 0, 0, 0, 0, 0), {std::numeric_limits<int32_t>::max(), 1}, &untouched));
    EXPECT_EQ(image->getDataSize(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(image->getStride(), std::numeric_limits<int32_t>::max());
}

namespace {

// One fill and its outcome: pixel holds the bytes of a single pixel in memory order, lowest byte
// first, and opaque is the flag expected after the fill.
struct SFillCase {
    P<CRGBAPixelFormat> format;
    CColor color;
    double opacity;
    Bytes pixel;
    bool opaque;
};

// Fills a 3 x 2 image and compares it with the expected pixel repeated 6 times, so a loop that
// stops short of a row's or the image's end is noticed.
void expectFilled(const SFillCase& c)
{
    const P<IRGBAImage> image = newRGBAImage({3, 2}, *c.format);
    image->fill(c.color, c.opacity);
    Bytes expected;
    for (int i = 0; i < 6; ++i)
        expected.insert(expected.end(), c.pixel.begin(), c.pixel.end());
    EXPECT_EQ(bytesOf(*image), expected) << testsupport::utf8(c.format->toString()) << " " << c.opacity;
    EXPECT_EQ(image->isOpaque(), c.opaque);
}

}

TEST(RGBAImage, fillsEveryPixelWithTheColourAndTheOpacityAsAlpha)
{
    // Alpha is truncated, not rounded: 0.5 x 255 = 127.5 gives 0x7F. In the 16-bit case red 31 <<
    // 10, green 1 << 5 and the alpha bit 0x8000 add up to 0xFC20, stored as 0x20, 0xFC. Where a
    // format has no alpha bits, the opacity still decides the flag.
    const SFillCase cases[] = {
        {workingFormat(), CColor::fromRGB(255, 0, 0), 0.5, {0x00, 0x00, 0xFF, 0x7F}, false},
        {workingFormat(), CColor::fromRGB(255, 0, 0), 1.0, {0x00, 0x00, 0xFF, 0xFF}, true},
        {workingFormat(), CColor::fromRGB(1, 2, 3), 0.0, {0x03, 0x02, 0x01, 0x00}, false},
        {rgbFormat(), CColor::fromRGB(1, 2, 3), 0.25, {0x01, 0x02, 0x03}, false},
        // 5 bits take the colour's top 5 bits: 0xF8 >> 3 = 31, 0x08 >> 3 = 1.
        {tgaFormat16(), CColor::fromRGB(0xF8, 0x08, 0x00), 1.0, {0x20, 0xFC}, true},
        {format565(), CColor::fromRGB(0xFF, 0xFF, 0xFF), 1.0, {0xFF, 0xFF}, true},
    };
    for (const SFillCase& c : cases)
        expectFilled(c);
}

// Channels of more than 8 bits shifted the colour by a negative count, and a
// 32-bit alpha made its maximum by shifting 1 by 32.
TEST(RGBAImage, fillHandlesChannelsWiderThan8Bits)
{
    const P<CRGBAPixelFormat> alphaOnly32 = newRGBAPixelFormat(32, 0, 0, 0, 0, 0, 0, 32, 0);
    // Green is 128 x 1023 / 255 = 513.5, cut to 513. The first pixel is then 3 << 30 | 1023 << 20
    // | 513 << 10 = 0xFFF80400, stored lowest byte first.
    const SFillCase cases[] = {
        // Stretched over the wider range: red 255 -> 1023, green 128 -> 513;
        // alpha 3.
        {newRGBAPixelFormat(32, 10, 20, 10, 10, 10, 0, 2, 30),
         CColor::fromRGB(0xFF, 0x80, 0x00),
         1.0,
         {0x00, 0x04, 0xF8, 0xFF},
         true},
        // trunc(0xFFFFFFFF x 0.5).
        {alphaOnly32, CColor(0), 0.5, {0xFF, 0xFF, 0xFF, 0x7F}, false},
        {alphaOnly32, CColor(0), 1.0, {0xFF, 0xFF, 0xFF, 0xFF}, true},
    };
    for (const SFillCase& c : cases)
        expectFilled(c);
}

// Opacities outside 0 to 1 used to be converted to alpha values that do not
// fit the channel (undefined for the 32-bit conversion).
TEST(RGBAImage, takesOpacitiesOutside0To1AsTheNearestEnd)
{
    const P<IRGBAImage> image = newRGBAImage({1, 1}, *workingFormat());
    // 1e300 fits no integer type, so the opacity must be limited before it is scaled and
    // converted. Byte 3 of a working-format pixel is its alpha.
    const std::pair<double, uint8_t> cases[] = {{2.0, 0xFF}, {-1.0, 0x00}, {1e300, 0xFF}};
    for (const auto& [opacity, alpha] : cases) {
        image->fill(CColor(0), opacity);
        EXPECT_EQ(image->getData()[3], alpha) << "fill " << opacity;
        image->setAlpha(opacity);
        EXPECT_EQ(image->getData()[3], alpha) << "setAlpha " << opacity;
    }
}

TEST(RGBAImage, setAlphaChangesOnlyTheAlphaBits)
{
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    const P<IRGBAImage> image = imageOf(*workingFormat(), {2, 1}, pixels);
    // The flag starts as true so that its clearing by setAlpha can be seen; updateOpaque then
    // reaches the same answer from the pixels.
    image->setOpaque(true);
    image->setAlpha(0.0);
    EXPECT_EQ(bytesOf(*image), (Bytes{1, 2, 3, 0, 5, 6, 7, 0}));
    EXPECT_FALSE(image->isOpaque());
    image->updateOpaque();
    EXPECT_FALSE(image->isOpaque());
    image->setAlpha(1.0);
    EXPECT_EQ(bytesOf(*image), (Bytes{1, 2, 3, 0xFF, 5, 6, 7, 0xFF}));
    EXPECT_TRUE(image->isOpaque());

    // The alpha bit of a 16-bit format.
    const P<IRGBAImage> tga = imageOf(*tgaFormat16(), {1, 1}, {0xFF, 0x7F});
    tga->setAlpha(1.0);
    EXPECT_EQ(bytesOf(*tga), (Bytes{0xFF, 0xFF}));
    // A single alpha bit has the maximum 1, and 0.9 x 1 truncates to 0, so the bit is set at full
    // opacity alone. The 15 colour bits stay as they were.
    tga->setAlpha(0.9);
    EXPECT_EQ(bytesOf(*tga), (Bytes{0xFF, 0x7F}));
}

TEST(RGBAImage, setAlphaWithoutAlphaBitsChangesNoPixelButTheFlag)
{
    const Bytes pixels = {1, 2, 3, 4, 5, 6};
    const P<IRGBAImage> image = imageOf(*rgbFormat(), {2, 1}, pixels);
    // Set beforehand because a new image is not opaque, and the change made by setAlpha would
    // otherwise go unnoticed.
    image->setOpaque(true);
    image->setAlpha(0.5);
    EXPECT_EQ(bytesOf(*image), pixels);
    EXPECT_FALSE(image->isOpaque());
}

// A 32-bit alpha channel made its mask by shifting 1 by 32.
TEST(RGBAImage, handlesAnAlphaChannelOf32Bits)
{
    const P<CRGBAPixelFormat> alphaOnly32 = newRGBAPixelFormat(32, 0, 0, 0, 0, 0, 0, 32, 0);
    const P<IRGBAImage> image = imageOf(*alphaOnly32, {2, 1}, {1, 2, 3, 4, 5, 6, 7, 8});
    // Alpha takes up the whole pixel here, so setAlpha replaces all four bytes and no colour bits
    // remain to be kept.
    image->setAlpha(0.0);
    EXPECT_EQ(bytesOf(*image), Bytes(8, 0));
    image->updateOpaque();
    EXPECT_FALSE(image->isOpaque());
    image->setAlpha(1.0);
    EXPECT_EQ(bytesOf(*image), Bytes(8, 0xFF));
    // setAlpha(1.0) has already set the flag, so it is cleared to make updateOpaque find the full
    // alpha by itself.
    image->setOpaque(false);
    image->updateOpaque();
    EXPECT_TRUE(image->isOpaque());
}

TEST(RGBAImage, isOpaqueAfterUpdateOnlyWhenEveryAlphaIsFull)
{
    // In the cases that are not opaque the first pixel has full alpha and the second falls short,
    // so the check must go on past the first. In the 16-bit format alpha is the top bit, 0x80 of
    // the second byte.
    const struct {
        P<CRGBAPixelFormat> format;
        Bytes pixels;
        bool opaque;
    } cases[] = {
        {workingFormat(), {0, 0, 0, 0xFF, 9, 9, 9, 0xFF}, true},
        {workingFormat(), {0, 0, 0, 0xFF, 9, 9, 9, 0xFE}, false},
        {tgaFormat16(), {0x00, 0x80, 0x12, 0x80}, true},
        {tgaFormat16(), {0x00, 0x80, 0x12, 0x00}, false},
        {rgbFormat(), {0, 0, 0, 0, 0, 0}, true},
        // An alpha shift beyond the pixel: no alpha to look at.
        {newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 40), {0, 0, 0, 0, 0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        const P<IRGBAImage> image = imageOf(*c.format, {2, 1}, c.pixels);
        image->updateOpaque();
        EXPECT_EQ(image->isOpaque(), c.opaque) << testsupport::utf8(c.format->toString());
    }
}

TEST(RGBAImage, mirrorReversesEveryRowWholePixelByWholePixel)
{
    const struct {
        int32_t bitsPerPixel;
        int32_t width;
    } cases[] = {{8, 4}, {8, 3}, {16, 2}, {24, 4}, {24, 3}, {32, 4}, {32, 3}, {32, 2}, {32, 1}, {48, 3}};
    // Odd widths have a middle pixel that stays in place, width 1 has nothing to swap, and 48 bits
    // covers a pixel size beyond the usual 1 to 4 bytes.
    for (const auto& c : cases) {
        const P<CRGBAPixelFormat> format = newRGBAPixelFormat(c.bitsPerPixel, 8, 0, 0, 0, 0, 0, 0, 0);
        const int32_t pixelBytes = bytesPerPixel(c.bitsPerPixel);
        // Two rows; every byte of pixel x of row y is 16 * y + x.
        Bytes pixels;
        Bytes mirrored;
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                pixels.insert(pixels.end(), size_t(pixelBytes), static_cast<uint8_t>(16 * y + x));
                // Position x receives the value of pixel width - 1 - x: with width 3, row 1 goes
                // from 16 17 18 to 18 17 16. The row number in the upper half of the byte shows
                // pixels that end up in the wrong row.
                mirrored.insert(mirrored.end(), size_t(pixelBytes), static_cast<uint8_t>(16 * y + c.width - 1 - x));
            }
        }
        const P<IRGBAImage> image = imageOf(*format, {c.width, 2}, pixels);
        image->mirror();
        EXPECT_EQ(bytesOf(*image), mirrored) << c.bitsPerPixel << " bits, width " << c.width;
    }
}

TEST(RGBAImage, mirrorTwiceAndFlipTwiceAreTheIdentity)
{
    for (const int32_t bits : {8, 16, 24, 32}) {
        const P<CRGBAPixelFormat> format = newRGBAPixelFormat(bits, 8, 0, 0, 0, 0, 0, 0, 0);
        const Bytes pixels = randomBytes(size_t(7 * 5 * bytesPerPixel(bits)), uint32_t(bits));
        const P<IRGBAImage> image = imageOf(*format, {7, 5}, pixels);
        image->mirror();
        // Without this check a mirror that does nothing would pass as its own inverse.
        EXPECT_NE(bytesOf(*image), pixels);
        image->mirror();
        EXPECT_EQ(bytesOf(*image), pixels) << bits << " bits";
        image->flipVertical();
        image->flipVertical();
        EXPECT_EQ(bytesOf(*image), pixels);
        EXPECT_EQ(image->getFirstRow(), image->getData());
    }
}

TEST(RGBAImage, flipVerticalTurnsTheAddressingAround)
{
    const P<IRGBAImage> image = imageOf(*rgbFormat(), {1, 3}, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    const uint8_t* data = image->getData();
    image->flipVertical();
    EXPECT_EQ(image->getData(), data);
    // The last of three 3-byte rows starts at offset 2 x 3 = 6, and a stride of -3 walks from
    // there back to the start of the buffer.
    EXPECT_EQ(image->getFirstRow(), data + 6);
    EXPECT_EQ(image->getStride(), -3);
    EXPECT_EQ(bytesOf(*image), (Bytes{3, 3, 3, 2, 2, 2, 1, 1, 1}));
    image->flipVertical();
    EXPECT_EQ(image->getFirstRow(), data);
    EXPECT_EQ(image->getStride(), 3);
}

TEST(RGBAImage, holdsItsAttachmentUntilReplacedOrGone)
{
    using korvotest::CCounted;
    const int aliveBefore = CCounted::alive;
    {
        const P<IRGBAImage> image = newRGBAImage({1, 1}, *workingFormat());
        // The temporary pointer is gone at the end of this statement, so the object stays alive
        // only if the image holds a reference of its own.
        image->setAttachment(adopt(new CCounted).get());
        EXPECT_EQ(CCounted::alive, aliveBefore + 1);
        EXPECT_TRUE(image->getAttachment());
        image->setAttachment(nullptr);
        EXPECT_EQ(CCounted::alive, aliveBefore);
        // This attachment is left in place so that the image's destruction has to release it.
        image->setAttachment(adopt(new CCounted).get());
    }
    EXPECT_EQ(CCounted::alive, aliveBefore);
}

TEST(RGBAImage, createScanGivesThePlainScanAConverterOrNull)
{
    const ScopedConverterManager converters;
    const P<IRGBAImage> image = newRGBAImage({2, 2}, *workingFormat());
    EXPECT_TRUE(dynamic_cast<CRGBAImageScan*>(image->createScan(workingFormat().get(), nullptr, nullptr).get()));
    EXPECT_TRUE(
        dynamic_cast<CRGBAImageScanConverter*>(image->createScan(rgbFormat().get(), nullptr, nullptr).get()));
    // Without a target format createScan answers null, while mustCreateScan turns the same case
    // into an exception, so callers of the latter need no null check.
    EXPECT_FALSE(image->createScan(nullptr, nullptr, nullptr));
    EXPECT_THROW(image->mustCreateScan(nullptr, nullptr, nullptr), CImageConversionError);
}

TEST(RGBAImage, createScanAsksTheGivenFactoryInsteadOfTheManager)
{
    // No global manager: only the factory can answer.
    const P<IRGBAImage> image = newRGBAImage({2, 2}, *workingFormat());
    const P<CRGBAImageScanConverterFactory> factory = adopt(new CRGBAImageScanConverterFactory);
    // The area is one pixel wide, so a converted line has 3 bytes; 4 would mean unconverted pixels
    // and 6 an ignored area.
    const CRect area{1, 0, 1, 2};
    const P<IImageScan> scan = image->mustCreateScan(rgbFormat().get(), &area, factory.get());
    EXPECT_EQ(scan->getRect(), area);
    EXPECT_EQ(scan->getLineSize(0), 3);
}

TEST(RGBAImage, conversionWithoutAConverterManagerIsAClearError)
{
    const P<IRGBAImage> image = newRGBAImage({2, 2}, *workingFormat());
    EXPECT_EQ(testsupport::errorText<CError>([&] { image->createScan(rgbFormat().get(), nullptr, nullptr); }),
              "Image scan converters are not available.");
}

TEST(RGBAImage, copiesAnotherImageConvertedToItsFormat)
{
    const ScopedConverterManager converters;
    const P<IRGBAImage> source = imageOf(*workingFormat(), {2, 1}, {1, 2, 3, 4, 5, 6, 7, 8});
    // With a single row the flip leaves the pixel order alone but makes the stride negative, which
    // the copy must cope with.
    source->flipVertical();
    const P<IRGBAImage> copy = newRGBAImageFrom(*source, *rgbFormat());
    EXPECT_TRUE(rgbFormat()->equals(copy->getPixelFormat().get()));
    // The source stores blue, green, red, alpha and the copy red, green, blue: 1 2 3 4 becomes 3 2
    // 1, and the alpha is dropped.
    EXPECT_EQ(bytesOf(*copy), (Bytes{3, 2, 1, 7, 6, 5}));
    EXPECT_EQ(bytesOf(*newRGBAImageFrom(*source, *workingFormat())), bytesOf(*source));
}

TEST(RGBAImage, readsAScanThroughAConverter)
{
    const ScopedConverterManager converters;
    const P<IImageScan> scan =
        adopt<IImageScan>(new CListScan(rgbFormat(), {0, 0, 2, 2}, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}));
    const P<IRGBAImage> image = createRGBAImageFromScan(scan, *workingFormat());
    EXPECT_EQ(image->getSize(), (CSize{2, 2}));
    // Red and blue change places, and since the source has no alpha, each pixel is given 255.
    EXPECT_EQ(bytesOf(*image), (Bytes{3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255}));
}

// Rows were copied without asking whether the scan still had a line, reading
// past its end.
TEST(RGBAImage, refusesAScanThatEndsBeforeItsArea)
{
    const ScopedConverterManager converters;
    // The area promises 3 lines but the list holds 2, so the copy has to check each step to the
    // next line.
    const P<IImageScan> scan = adopt<IImageScan>(new CListScan(rgbFormat(), {0, 0, 1, 3}, {{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(
        testsupport::errorText<CImageConversionError>([&] { createRGBAImageFromScan(scan, *workingFormat()); }),
        "Error converting image data (the scan ended after 2 of 3 lines).");
}

namespace {

// An image whose scans deliver the given scan.
class CScanningImage : public CObject, public IImage {
public:
    CScanningImage(CSize size, P<IImageScan> scan) : m_size(size), m_scan(std::move(scan)) {}
    CSize getSize() const override { return m_size; }
    bool isOpaque() const override { return false; }
    P<IPixelFormat> getPixelFormat() const override { return m_scan->getPixelFormat(); }
    // Ignores its arguments and returns the one held scan at whatever line it has reached, so the
    // image is good for a single pass. A copy thereby meets exactly the lines the test wrote.
    P<IImageScan> createScan(const IPixelFormat*, const CRect*, IImageScanConverterFactory*) override
    {
        return m_scan;
    }
    P<IImageScan> mustCreateScan(const IPixelFormat*, const CRect*, IImageScanConverterFactory*) override
    {
        return m_scan;
    }
    void setAttachment(IBase*) override {}
    P<IBase> getAttachment() const override { return nullptr; }

private:
    CSize m_size;
    P<IImageScan> m_scan;
};

}

TEST(RGBAImage, refusesACopyFromAScanWhoseLinesAreShorterThanItsRows)
{
    // Two 3-byte pixels need 6 bytes per row, but the line has 3, so copying a full row would read
    // beyond it.
    const P<IImageScan> scan = adopt<IImageScan>(new CListScan(rgbFormat(), {0, 0, 2, 1}, {{1, 2, 3}}));
    const P<CScanningImage> image = adopt(new CScanningImage({2, 1}, scan));
    EXPECT_EQ(testsupport::errorText<CImageConversionError>([&] { newRGBAImageFrom(*image, *rgbFormat()); }),
              "Error converting image data (the scan's lines are shorter than the image's rows).");
}
