#include "JpegFiles.h"
#include "JpegWarningFiles.h"

#include "lumivex/image/formats/JpegCodec.h"

#include "support/ExifBlock.h"

#include <array>
#include <turbojpeg.h>

namespace {

using namespace picturetest;
using lvx::EQuarterTurn;

// A picture with edges and shading in every channel.
SPixel turnTestPixel(int32_t x, int32_t y)
{
    return {static_cast<uint8_t>(x * 7 + y * 3), static_cast<uint8_t>(x * y), static_cast<uint8_t>(255 - x * 5 + y),
            255};
}

// An Exif segment whose Exif IFD holds the picture's width and height as
// SHORT numbers, in the byte order.
std::string exifSizeSegment(int32_t width, int32_t height, bool bigEndian)
{
    constexpr uint32_t exifIfdOffset = 8 + 2 + 12 + 4;
    testsupport::CExifWriter tiff(bigEndian);
    tiff.bytes() = bigEndian ? "MM" : "II";
    tiff.put16(42);
    tiff.put32(8);
    tiff.put16(1);
    tiff.entry(0x8769, 4, exifIfdOffset);
    tiff.put32(0);
    tiff.put16(2);
    tiff.entry(0xA002, 3, static_cast<uint32_t>(width));
    tiff.entry(0xA003, 3, static_cast<uint32_t>(height));
    tiff.put32(0);
    return testsupport::exifSegment(tiff.bytes());
}

std::string commentSegment(const std::string& text)
{
    const size_t length = text.size() + 2;
    return std::string{'\xFF', '\xFE', static_cast<char>(length >> 8 & 0xFF), static_cast<char>(length & 0xFF)}
    + text;
}

// libturbojpeg's JFIF segment alone, or an Exif one in either byte order
// before it (the big-endian one with a comment after it).
enum class EMarkers { jfifOnly, exifMM, exifII };

// The file with the markers after its start.
std::string withMarkers(const std::string& jpeg, EMarkers markers, int32_t width, int32_t height)
{
    switch (markers) {
    case EMarkers::jfifOnly:
        return jpeg;
    case EMarkers::exifMM:
        return testsupport::withSegment(jpeg, exifSizeSegment(width, height, true) + commentSegment("a turn test"));
    case EMarkers::exifII:
        return testsupport::withSegment(jpeg, exifSizeSegment(width, height, false));
    }
    return jpeg;
}

// libturbojpeg's own turn of the file, leaving no edge block unturned;
// empty when it refuses.
std::string turnedByTurboJpeg(const std::string& jpeg, EQuarterTurn turn)
{
    tjhandle transformer = tjInitTransform();
    tjtransform transform{};
    transform.op = turn == EQuarterTurn::clockwise ? TJXOP_ROT90
        : turn == EQuarterTurn::half               ? TJXOP_ROT180
                                                   : TJXOP_ROT270;
    transform.options = TJXOPT_PERFECT;
    unsigned char* data = nullptr;
    unsigned long size = 0;
    std::string turned;
    if (tjTransform(transformer, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), 1, &data, &size,
                    &transform, 0)
        == 0)
        turned.assign(reinterpret_cast<const char*>(data), size);
    tjFree(data);
    tjDestroy(transformer);
    return turned;
}

std::string turnedByUs(const std::string& jpeg, EQuarterTurn turn)
{
    const lvx::CJpegBytes turned = lvx::turnJpeg({reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()}, turn);
    return turned.isEmpty() ? std::string()
                            : std::string(reinterpret_cast<const char*>(turned.data()), turned.size());
}

// The turn writes from the read blocks without a turned copy of them, and
// must write the very file libturbojpeg's transform writes: the turned
// blocks, tables, sampling and markers, the Exif size swapped; and refuse
// the turns it refuses, of pictures with a partial MCU along the edge that
// would become the right or bottom one.
TEST(JpegCoefficientTurn, writesTheFileOfLibjpegTurbosOwnTurn)
{
    const struct {
        const char* name;
        int32_t width;
        int32_t height;
        int subsampling;
        EJpegCoding coding;
        EMarkers markers;
        // Clockwise, half and counter-clockwise.
        std::array<bool, 3> taken;
    } cases[] = {
        {"4:2:0", 48, 32, TJSAMP_420, EJpegCoding::baseline, EMarkers::jfifOnly, {true, true, true}},
        {"4:2:0, Exif MM", 64, 48, TJSAMP_420, EJpegCoding::baseline, EMarkers::exifMM, {true, true, true}},
        {"4:2:0, Exif II", 32, 48, TJSAMP_420, EJpegCoding::baseline, EMarkers::exifII, {true, true, true}},
        {"4:2:0, progressive", 48, 32, TJSAMP_420, EJpegCoding::progressive, EMarkers::exifII, {true, true, true}},
        {"4:2:2", 48, 24, TJSAMP_422, EJpegCoding::baseline, EMarkers::jfifOnly, {true, true, true}},
        {"4:4:0", 24, 48, TJSAMP_440, EJpegCoding::baseline, EMarkers::exifMM, {true, true, true}},
        {"4:4:4", 40, 24, TJSAMP_444, EJpegCoding::baseline, EMarkers::jfifOnly, {true, true, true}},
        {"grey", 40, 24, TJSAMP_GRAY, EJpegCoding::progressive, EMarkers::jfifOnly, {true, true, true}},
        // Partial MCUs along one edge or both: only the turns that keep
        // them at the left or top are taken.
        {"4:2:0, cut right", 40, 32, TJSAMP_420, EJpegCoding::baseline, EMarkers::exifII, {true, false, false}},
        {"4:2:0, cut below", 48, 36, TJSAMP_420, EJpegCoding::progressive, EMarkers::jfifOnly, {false, false, true}},
        {"grey, blocks cut", 33, 17, TJSAMP_GRAY, EJpegCoding::baseline, EMarkers::jfifOnly, {false, false, false}},
    };
    const struct {
        const char* name;
        EQuarterTurn turn;
        size_t index;
    } turns[] = {
        {"clockwise", EQuarterTurn::clockwise, 0},
        {"half", EQuarterTurn::half, 1},
        {"counter-clockwise", EQuarterTurn::counterClockwise, 2},
    };
    for (const auto& c : cases) {
        const std::string jpeg = withMarkers(jpegOf(c.width, c.height, turnTestPixel, c.coding, c.subsampling),
                                             c.markers, c.width, c.height);
        ASSERT_FALSE(jpeg.empty()) << c.name;
        for (const auto& t : turns) {
            SCOPED_TRACE(std::string(c.name) + ", " + t.name);
            const std::string expected = turnedByTurboJpeg(jpeg, t.turn);
            const std::string turned = turnedByUs(jpeg, t.turn);
            EXPECT_EQ(expected.empty(), !c.taken[t.index]);
            EXPECT_EQ(turned.empty(), !c.taken[t.index]);
            EXPECT_TRUE(turned == expected);
        }
    }
}

// Guards the fault of a turn written as codes no decoder reads whole:
// arithmetic data may decode to coefficients that the Huffman codes the
// turn writes cannot hold. Such a file is not turned without loss (the
// caller turns its pixels).
TEST(JpegCoefficientTurn, turnsOnlyCoefficientsItsHuffmanCodesHold)
{
    const struct {
        const char* name;
        std::string jpeg;
        bool turns;
    } cases[] = {
        {"arithmetic coding", libjpegFileOf(48, 32, turnTestPixel, {.arithmetic = true}), true},
        // As fuzzing found it: a changed bit of a 48 x 42 picture's data.
        {"arithmetic data decoding to coefficients past 10 bits",
         testsupport::readText(PICTURE_FORMATS_TEST_DATA_FOLDER
                               "/jpg-arithmetic-coefficients-past-huffman-codes.jpg"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.jpeg.empty());
        EXPECT_EQ(turnedByUs(c.jpeg, EQuarterTurn::counterClockwise).empty(), !c.turns);
    }
}

// Guards the fault of a turn of a picture libjpeg cannot show: colours
// sampled in a fractional ratio (3 against 2) decode to coefficients, but
// neither the file nor its turn decodes to pixels.
TEST(JpegCoefficientTurn, turnsOnlyPicturesSampledInWholeRatios)
{
    const struct {
        const char* name;
        std::string jpeg;
        bool turns;
    } cases[] = {
        {"colours sampled by halves", libjpegFileOf(48, 32, turnTestPixel, {.arithmetic = true}), true},
        // As fuzzing found it: a component sampled 1 x 3 beside one of 2 x 2.
        {"a component sampled 3 against 2",
         testsupport::readText(PICTURE_FORMATS_TEST_DATA_FOLDER "/jpg-fractional-sampling.jpg"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.jpeg.empty());
        for (const EQuarterTurn turn : {EQuarterTurn::clockwise, EQuarterTurn::half, EQuarterTurn::counterClockwise})
            EXPECT_EQ(turnedByUs(c.jpeg, turn).empty(), !c.turns);
    }
}

// Four quarter turns give the file's own coefficients again.
TEST(JpegCoefficientTurn, givesThePictureBackAfterFourQuarterTurns)
{
    const std::string jpeg = jpegOf(48, 32, turnTestPixel, EJpegCoding::baseline);
    std::string turned = jpeg;
    for (int quarter = 0; quarter < 4; ++quarter) {
        turned = turnedByUs(turned, EQuarterTurn::clockwise);
        ASSERT_FALSE(turned.empty()) << quarter;
    }
    EXPECT_TRUE(turned == jpeg);
}

}
