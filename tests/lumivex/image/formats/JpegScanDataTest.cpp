#include "JpegFiles.h"
#include "PictureFileBytes.h"

#include "lumivex/image/formats/JpegScanData.h"

#include "support/FileText.h"

#include <span>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;

// The offset of the first marker of one of the codes (FF and the code) in
// a file libturbojpeg wrote (see secondScanOf); npos when there is none.
size_t firstMarkerOf(const std::string& jpeg, std::initializer_list<uint8_t> codes)
{
    for (size_t at = 2; at + 1 < jpeg.size(); ++at) {
        if (static_cast<uint8_t>(jpeg[at]) != 0xFF)
            continue;
        for (const uint8_t code : codes) {
            if (static_cast<uint8_t>(jpeg[at + 1]) == code)
                return at;
        }
    }
    return std::string::npos;
}

// The file with its frame declaring the size; its frame marker made
// `frameCode` when that is not 0.
std::string declaring(std::string jpeg, uint16_t width, uint16_t height, uint8_t frameCode = 0)
{
    const size_t frame = firstMarkerOf(jpeg, {0xC0, 0xC2});
    if (frame == std::string::npos)
        return {};
    // FF Cn, the length, the precision, then the height and the width.
    jpeg.replace(frame + 5, 4, bytesOf({height >> 8, height & 0xFF, width >> 8, width & 0xFF}));
    if (frameCode != 0)
        jpeg[frame + 1] = static_cast<char>(frameCode);
    return jpeg;
}

// The file cut `scanBytes` bytes after its first scan's header.
std::string cutInTheFirstScan(const std::string& jpeg, size_t scanBytes)
{
    const size_t scan = firstMarkerOf(jpeg, {0xDA});
    if (scan == std::string::npos)
        return {};
    const size_t length = (static_cast<uint8_t>(jpeg[scan + 2]) << 8) | static_cast<uint8_t>(jpeg[scan + 3]);
    return jpeg.substr(0, scan + 2 + length + scanBytes);
}

bool holdsFirstBlockRow(const std::string& jpeg)
{
    return lvx::jpegHoldsFirstBlockRow(std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()));
}

// Chroma halved both ways: a row of 16000 pixels has 1000 blocks of each
// chroma component, which need 125 bytes.
constexpr size_t leastScanBytesOf16000 = 125;

TEST(JpegScanData, screensOnlyHuffmanScansShorterThanOneRowOfBlocks)
{
    const std::string baseline = jpegOf(64, 64, quarters, EJpegCoding::baseline);
    const std::string progressive = jpegOf(64, 64, quarters, EJpegCoding::progressive);
    ASSERT_FALSE(baseline.empty() || progressive.empty());
    const struct {
        const char* name;
        std::string bytes;
        bool holds;
    } cases[] = {
        {"baseline, whole", baseline, true},
        {"progressive, whole", progressive, true},
        {"baseline, cut after the first row", cutInTheFirstScan(baseline, 200), true},
        {"16000 x 16000, 20 bytes of scan", cutInTheFirstScan(declaring(baseline, 16000, 16000), 20), false},
        {"progressive 16000 x 16000, 20 bytes of scan", cutInTheFirstScan(declaring(progressive, 16000, 16000), 20),
         false},
        {"16000 wide, the bytes of one row",
         cutInTheFirstScan(declaring(baseline, 16000, 64), leastScanBytesOf16000), true},
        {"16000 wide, a byte less than one row",
         cutInTheFirstScan(declaring(baseline, 16000, 64), leastScanBytesOf16000 - 1), false},
        // Arithmetic coding may hold a block in less than a bit.
        {"arithmetic 16000 x 16000, 20 bytes of scan",
         cutInTheFirstScan(declaring(baseline, 16000, 16000, 0xC9), 20), true},
        {"no JPEG", std::string(400, 'x'), true},
        {"no scan", baseline.substr(0, firstMarkerOf(baseline, {0xDA})), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        EXPECT_EQ(holdsFirstBlockRow(c.bytes), c.holds);
    }
}

class JpegScanDataLoad : public PictureToolsTest {};

// Regression: a file of a few hundred bytes cut in its first scan that
// declares 16000 x 16000 pixels loaded, in seconds and a gigabyte, as a
// picture grey all over, and so did its thumbnail. Picture and thumbnail
// agree: neither loads. A file cut after its first rows still loads.
TEST_F(JpegScanDataLoad, refusesPictureAndThumbnailOfAFileWithoutOneRowOfBlocks)
{
    const std::string baseline = jpegOf(64, 64, quarters, EJpegCoding::baseline);
    const std::string progressive = jpegOf(64, 64, quarters, EJpegCoding::progressive);
    const std::string wide = jpegOf(2048, 64, quarters, EJpegCoding::baseline);
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"baseline 16000 x 16000", cutInTheFirstScan(declaring(baseline, 16000, 16000), 20), false},
        {"progressive 16000 x 16000", cutInTheFirstScan(declaring(progressive, 16000, 16000), 20), false},
        {"2048 wide, cut after its first rows", cutInTheFirstScan(wide, 2000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        testsupport::writeText(path("cut.jpg"), c.bytes);
        const P<IImage> picture = tools->loadImage(*uri("cut.jpg"), nullptr);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri("cut.jpg"), 80);
        EXPECT_EQ(picture != nullptr, c.loads);
        EXPECT_EQ(thumbnail != nullptr, c.loads);
        if (picture) {
            EXPECT_EQ(picture->getSize(), (korvo::CSize{2048, 64}));
        }
    }
    EXPECT_TRUE(log->entries.empty());
}

}
