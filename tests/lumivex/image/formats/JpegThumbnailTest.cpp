/*
 * Builds JPEG files out of pixel functions and damaged byte strings, then checks what
 * loadThumbnail makes of them. The first test measures each thumbnail against the fully decoded
 * picture shrunk by FreeImage. The second gives a blue picture red Exif thumbnails, so the colour
 * of one pixel tells which of the two was used. The third cuts or edits a file and checks whether
 * a thumbnail is made at all. The files are written under fixed names and loaded back by those
 * names through the fixture, so a file must be written before its name is loaded.
 */
#include "JpegFiles.h"
#include "JpegWarningFiles.h"
#include "PictureFileBytes.h"
#include "lumivex/image/PictureToolsFixture.h"

#include "lumivex/image/formats/BitmapConversion.h"

#include "support/ExifBlock.h"

#include <cstdlib>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;

// Shading with hard edges and a fine pattern, the harder case for a
// thumbnail made from a reduced decoding.
SPixel photo(int32_t x, int32_t y)
{
    // Cells of 150 by 100 pixels alternate like a chessboard: (0, 0) gives 0 and is an edge cell,
    // (150, 0) gives 1 and is not.
    const bool edge = (x / 150 + y / 100) % 2 == 0;
    // Columns 3 pixels wide, in rows below 600 only, so a picture 480 high has none.
    const bool stripe = (x / 3) % 2 == 0 && y > 600;
    // The channels run blue, green, red, alpha. Blue reaches 254 at x = 1199 and would wrap past
    // 255 from x = 1205 on, so wider pictures get another jump there.
    return {static_cast<uint8_t>(x * 255 / 1200), static_cast<uint8_t>(edge ? 200 : 40 + y / 8),
            static_cast<uint8_t>(stripe ? 250 : (x + y) % 256), 255};
}

SPixel greyPhoto(int32_t x, int32_t y)
{
    const SPixel colour = photo(x, y);
    // The sum is taken as int, so three bytes cannot overflow before the division.
    const auto grey = static_cast<uint8_t>((colour.blue + colour.green + colour.red) / 3);
    return {grey, grey, grey, 255};
}

// The mean of the differences of blue, green and red over the pixels.
double meanDifference(IImage& image, FIBITMAP* reference)
{
    const korvo::CSize size = image.getSize();
    // 3 bytes a pixel for a 24-bit reference, 1 for an 8-bit one, whose single value then stands
    // for all three channels below.
    const unsigned step = FreeImage_GetBPP(reference) / 8;
    int64_t total = 0;
    for (int32_t y = 0; y < size.height; ++y) {
        // FreeImage stores the bottom row first, so row y from the top is scan line height - 1 -
        // y. The reference must be at least as large as the image, whose size bounds both loops.
        const BYTE* line = FreeImage_GetScanLine(reference, size.height - 1 - y);
        for (int32_t x = 0; x < size.width; ++x) {
            const SPixel got = pixelAt(image, x, y);
            const BYTE* want = line + x * step;
            const int blue = want[0];
            const int green = step == 1 ? want[0] : want[1];
            const int red = step == 1 ? want[0] : want[2];
            total += std::abs(got.blue - blue) + std::abs(got.green - green) + std::abs(got.red - red);
        }
    }
    return static_cast<double>(total) / (3.0 * size.width * size.height);
}

class JpegThumbnail : public PictureToolsTest {
protected:
    // Goes through a file called `name`, which a later call with the same name overwrites; the
    // returned string keeps its own copy of the bytes.
    std::string jpegBytes(int32_t width, int32_t height, const PixelFunction& pixel, const std::string& name)
    {
        const Bitmap bitmap = makeBitmap(width, height, 24, pixel);
        return testsupport::readText(saveWithFreeImage(bitmap.get(), FIF_JPEG, name, JPEG_QUALITYSUPERB));
    }
};

TEST_F(JpegThumbnail, looksLikeTheWholePictureDecodedAndResampled)
{
    const Bitmap colour = makeBitmap(1200, 800, 24, photo);
    // An 8-bit grey bitmap is saved as a JPEG of one component, which takes the decoder down
    // another path than the three of colour.jpg.
    const Bitmap grey(FreeImage_ConvertToGreyscale(makeBitmap(1200, 800, 24, greyPhoto).get()));
    saveWithFreeImage(colour.get(), FIF_JPEG, "colour.jpg", JPEG_QUALITYSUPERB);
    saveWithFreeImage(grey.get(), FIF_JPEG, "grey.jpg", JPEG_QUALITYSUPERB);
    // The size asked bounds the longer side and the other is rounded: 800 * 40 / 1200 = 26.7 gives
    // 27, and 80 gives 53.3, so 53. Asking for 5000 keeps 1200 x 800, as nothing is enlarged.
    const struct {
        const char* name;
        int32_t size;
        korvo::CSize expected;
    } cases[] = {
        {"colour.jpg", 40, {40, 27}},    {"colour.jpg", 80, {80, 53}},    {"colour.jpg", 160, {160, 107}},
        {"colour.jpg", 333, {333, 222}}, {"colour.jpg", 700, {700, 467}}, {"colour.jpg", 5000, {1200, 800}},
        {"grey.jpg", 160, {160, 107}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.size);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri(c.name), c.size);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->getSize(), c.expected);
        EXPECT_EQ(alphaBitsOf(*thumbnail), 0);
        const P<IImage> picture = tools->loadImage(*uri(c.name), nullptr);
        ASSERT_TRUE(picture);
        const Bitmap whole(FreeImage_ConvertTo24Bits(lvx::fromRGBAImage(*picture).get()));
        const Bitmap reference(FreeImage_MakeThumbnail(whole.get(), c.size, TRUE));
        ASSERT_EQ(FreeImage_GetWidth(reference.get()), static_cast<unsigned>(c.expected.width));
        // In levels out of 255, averaged over channels and pixels, so small differences at the
        // hard edges pass while a shifted or wrongly coloured picture does not.
        EXPECT_LT(meanDifference(*thumbnail, reference.get()), 1.5);
    }
}

TEST_F(JpegThumbnail, usesTheExifThumbnailOnlyWhenItIsWholeAndAtLeastAsLarge)
{
    const SPixel blue{220, 40, 30, 255};
    const SPixel red{30, 40, 220, 255};
    const std::string picture = jpegBytes(
        1200, 900, [&](int32_t, int32_t) { return blue; }, "picture.jpg");
    const auto redJpeg = [&](int32_t width, int32_t height) {
        return jpegBytes(
            width, height, [&](int32_t, int32_t) { return red; }, "exif.jpg");
    };
    const std::string exif = redJpeg(160, 120);
    const auto withTiff = [&](const testsupport::CExifWriter& tiff) {
        testsupport::CExifWriter copy = tiff;
        // A segment's length is 16 bits and counts itself, so it ends at 65535; the limit leaves
        // room for the Exif identifier.
        EXPECT_LE(copy.bytes().size(), 65000u) << "more than an APP1 segment holds";
        return testsupport::withSegment(picture, testsupport::exifSegment(copy.bytes()));
    };
    testsupport::CExifWriter offsetPastEnd = testsupport::exifTiff(exif);
    // 1048576 lies beyond anything a segment of at most 64 KB can hold.
    offsetPastEnd.patch32(testsupport::exifThumbnailOffsetValue, 1u << 20);
    // Orientation 6 (turn clockwise to show) is not applied, to the Exif
    // thumbnail or to the picture, as the whole picture is shown unturned.
    testsupport::CExifWriter turned = testsupport::exifTiff(exif, true);
    turned.patch16(testsupport::exifOrientationValue, 6);
    testsupport::CExifWriter turnedWithoutThumbnail = turned;
    // A zero pointer ends the chain of directories, so the one describing the thumbnail is never
    // reached. The copy was taken after the orientation was patched and keeps it.
    turnedWithoutThumbnail.patch32(testsupport::exifSecondIfdPointer, 0);
    // A progressive thumbnail whose frame declares the picture's size, its
    // scans those of 160 x 120 pixels.
    std::string overstated = jpegOf(
        160, 120, [&](int32_t, int32_t) { return red; }, EJpegCoding::progressive);
    const size_t frame = overstated.find("\xFF\xC2");
    ASSERT_NE(frame, std::string::npos);
    // Marker, length and precision take 5 bytes, then come height and width, high byte first: 900
    // is 03 84 and 1200 is 04 B0.
    overstated.replace(frame + 5, 4, bytesOf({900 >> 8, 900 & 0xFF, 1200 >> 8, 1200 & 0xFF}));
    // The picture is 4:3, so 161 asks for 161 x 121 (120.75 rounded), one pixel more than the 160
    // x 120 Exif thumbnail has. Where the expected size is the same from either source, `exifUsed`
    // alone tells them apart.
    const struct {
        const char* name;
        std::string file;
        int32_t size;
        korvo::CSize expected;
        bool exifUsed;
    } cases[] = {
        {"as large as asked", withTiff(testsupport::exifTiff(exif)), 160, {160, 120}, true},
        {"larger than asked", withTiff(testsupport::exifTiff(exif)), 80, {80, 60}, true},
        {"big-endian", withTiff(testsupport::exifTiff(exif, true)), 160, {160, 120}, true},
        {"smaller than asked", withTiff(testsupport::exifTiff(exif)), 161, {161, 121}, false},
        {"of another shape", withTiff(testsupport::exifTiff(redJpeg(200, 120))), 160, {160, 120}, false},
        {"cut short", withTiff(testsupport::exifTiff(exif.substr(0, exif.size() / 2))), 160, {160, 120}, false},
        {"with a bad Huffman code",
         withTiff(testsupport::exifTiff(withBadHuffmanCode(exif))),
         160,
         {160, 120},
         false},
        // Whole, though libjpeg warns of it.
        {"with stray bytes before its tables",
         withTiff(testsupport::exifTiff(withBytesBefore(exif, 0xDB, std::string("\0\0", 2)))),
         160,
         {160, 120},
         true},
        {"without its end marker",
         withTiff(testsupport::exifTiff(exif.substr(0, exif.size() - 2))),
         160,
         {160, 120},
         true},
        {"not a JPEG", withTiff(testsupport::exifTiff(std::string(600, 'x'))), 160, {160, 120}, false},
        {"past the block's end", withTiff(offsetPastEnd), 160, {160, 120}, false},
        {"larger than the picture", withTiff(testsupport::exifTiff(redJpeg(1240, 930))), 160, {160, 120}, false},
        {"turned, used", withTiff(turned), 160, {160, 120}, true},
        {"turned, none", withTiff(turnedWithoutThumbnail), 160, {160, 120}, false},
        // Refused before the decoder takes memory for its coefficients.
        {"declaring more than its data can fill",
         withTiff(testsupport::exifTiff(overstated)),
         160,
         {160, 120},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("camera.jpg"), c.file);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri("camera.jpg"), c.size);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->getSize(), c.expected);
        const SPixel middle = pixelAt(*thumbnail, c.expected.width / 2, c.expected.height / 2);
        const SPixel want = c.exifUsed ? red : blue;
        // Green is 40 in both colours and proves nothing; blue and red differ by 190, far more
        // than the 6 allowed for coding loss.
        EXPECT_NEAR(middle.blue, want.blue, 6);
        EXPECT_NEAR(middle.red, want.red, 6);
    }
    // Checked after the loop, so it covers every case: neither a refused Exif thumbnail nor one
    // with warnings may leave a log entry.
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(JpegThumbnail, givesNoneOfABrokenFileButKeepsOneThatEndsEarly)
{
    const std::string whole = jpegBytes(640, 480, photo, "whole.jpg");
    const std::string progressive = jpegOf(640, 480, photo, EJpegCoding::progressive);
    // An empty result would flow into the last case, which expects no thumbnail and could then
    // pass without testing the scan.
    ASSERT_FALSE(withSecondScanPastTheCoefficients(progressive).empty());
    const struct {
        const char* name;
        std::string bytes;
        bool made;
    } cases[] = {
        {"empty", "", false},
        {"start of image only", whole.substr(0, 2), false},
        {"header cut", whole.substr(0, 120), false},
        {"not JPEG after the start", whole.substr(0, 2) + std::string(4000, 'x'), false},
        {"ending early", whole.substr(0, whole.size() * 2 / 3), true},
        {"a stray byte before a scan", withStrayByteBeforeSecondScan(progressive), true},
        // Regression: taken as a picture that decodes with a warning.
        {"a stray byte, then a scan that stops the decoder",
         withStrayByteBeforeSecondScan(withSecondScanPastTheCoefficients(progressive)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("broken.jpg"), c.bytes);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri("broken.jpg"), 80);
        // Null is the expected result for some cases, so this must not stop the test; the size is
        // looked at only when there is a thumbnail.
        EXPECT_EQ(thumbnail != nullptr, c.made);
        if (thumbnail) {
            // The file that ends early must also give the full 80 x 60, not a height cut to the
            // rows it still holds.
            EXPECT_EQ(thumbnail->getSize(), (korvo::CSize{80, 60}));
        }
    }
}

}
