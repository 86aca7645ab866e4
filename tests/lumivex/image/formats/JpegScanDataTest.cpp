#include "JpegFaultFiles.h"
#include "JpegFiles.h"
#include "PictureFileBytes.h"

#include "codingratios/CodingRatios.h"
#include "lumivex/image/formats/JpegPictureScreen.h"
#include "lumivex/image/formats/JpegScanData.h"

#include "support/FileText.h"

#include <optional>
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

// 16 x 16 pixels, left half red, right half blue, no chroma halving, coded
// arithmetically: sequential, progressive.
const uint8_t arithmeticSequential16[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04,
    0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0a, 0x07, 0x07, 0x06, 0x08, 0x0c, 0x0a, 0x0c,
    0x0c, 0x0b, 0x0a, 0x0b, 0x0b, 0x0d, 0x0e, 0x12, 0x10, 0x0d, 0x0e, 0x11, 0x0e, 0x0b, 0x0b, 0x10, 0x16, 0x10,
    0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0c, 0x0f, 0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15, 0x14, 0xff,
    0xdb, 0x00, 0x43, 0x01, 0x03, 0x04, 0x04, 0x05, 0x04, 0x05, 0x09, 0x05, 0x05, 0x09, 0x14, 0x0d, 0x0b, 0x0d,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0xff, 0xc9, 0x00, 0x11,
    0x08, 0x00, 0x10, 0x00, 0x10, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xcc, 0x00,
    0x0a, 0x00, 0x10, 0x10, 0x05, 0x01, 0x10, 0x11, 0x05, 0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11,
    0x03, 0x11, 0x00, 0x3f, 0x00, 0xff, 0x00, 0xd9, 0x49, 0x1c, 0x54, 0x12, 0xa2, 0x77, 0xc2, 0x56, 0xf3, 0xc6,
    0xbd, 0x47, 0x19, 0x23, 0x9e, 0xfb, 0x8f, 0x8f, 0xa9, 0xb8, 0x80, 0xff, 0xd9,
};
const uint8_t arithmeticProgressive16[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
    0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04, 0x03, 0x03,
    0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0a, 0x07, 0x07, 0x06, 0x08, 0x0c, 0x0a, 0x0c, 0x0c, 0x0b, 0x0a,
    0x0b, 0x0b, 0x0d, 0x0e, 0x12, 0x10, 0x0d, 0x0e, 0x11, 0x0e, 0x0b, 0x0b, 0x10, 0x16, 0x10, 0x11, 0x13, 0x14, 0x15,
    0x15, 0x15, 0x0c, 0x0f, 0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15, 0x14, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x03,
    0x04, 0x04, 0x05, 0x04, 0x05, 0x09, 0x05, 0x05, 0x09, 0x14, 0x0d, 0x0b, 0x0d, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0xff, 0xca, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10, 0x03, 0x01, 0x11, 0x00,
    0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xcc, 0x00, 0x06, 0x00, 0x10, 0x01, 0x10, 0xff, 0xda, 0x00, 0x0c, 0x03,
    0x01, 0x00, 0x02, 0x10, 0x03, 0x10, 0x00, 0x00, 0x01, 0xff, 0x00, 0xb2, 0x8f, 0xdb, 0x71, 0x33, 0xef, 0x0c, 0xde,
    0x90, 0xf2, 0xa7, 0x61, 0x7b, 0x3c, 0xcb, 0x6e, 0xab, 0x78, 0xff, 0xcc, 0x00, 0x04, 0x10, 0x05, 0xff, 0xda, 0x00,
    0x08, 0x01, 0x01, 0x00, 0x01, 0x05, 0x02, 0xc0, 0xff, 0xcc, 0x00, 0x04, 0x11, 0x05, 0xff, 0xda, 0x00, 0x08, 0x01,
    0x03, 0x01, 0x01, 0x3f, 0x01, 0xc0, 0xff, 0xcc, 0x00, 0x04, 0x11, 0x05, 0xff, 0xda, 0x00, 0x08, 0x01, 0x02, 0x01,
    0x01, 0x3f, 0x01, 0xc0, 0xff, 0xcc, 0x00, 0x04, 0x10, 0x05, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x06, 0x3f,
    0x02, 0xc0, 0xff, 0xcc, 0x00, 0x04, 0x10, 0x05, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3f, 0x21, 0xc0,
    0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x10, 0xf1, 0xb0, 0xff, 0xcc, 0x00,
    0x04, 0x11, 0x05, 0xff, 0xda, 0x00, 0x08, 0x01, 0x03, 0x01, 0x01, 0x3f, 0x10, 0xc0, 0xff, 0xcc, 0x00, 0x04, 0x11,
    0x05, 0xff, 0xda, 0x00, 0x08, 0x01, 0x02, 0x01, 0x01, 0x3f, 0x10, 0xc0, 0xff, 0xcc, 0x00, 0x04, 0x10, 0x05, 0xff,
    0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3f, 0x10, 0xc0, 0xff, 0xd9,
};
// The file with the bytes put after its start of image.
std::string withSegmentFirst(const std::string& jpeg, const std::string& segment)
{
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

bool canFill(const std::string& jpeg)
{
    return lvx::jpegFileCanFillPicture(std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()));
}

// The file's segments before its first scan, then for each count a copy of
// its first scan's header followed by that many bytes of scan data, then
// the end of the image.
std::string withScans(const std::string& jpeg, std::initializer_list<size_t> scanBytes)
{
    const size_t scan = firstMarkerOf(jpeg, {0xDA});
    if (scan == std::string::npos)
        return {};
    const size_t length = (static_cast<uint8_t>(jpeg[scan + 2]) << 8) | static_cast<uint8_t>(jpeg[scan + 3]);
    const std::string header = jpeg.substr(scan, 2 + length);
    std::string file = jpeg.substr(0, scan);
    for (const size_t bytes : scanBytes)
        file += header + std::string(bytes, '\x11');
    return file + bytesOf({0xFF, 0xD9});
}

// `count` copies of the file's first scan header without data.
std::string withEmptyScans(const std::string& jpeg, size_t count)
{
    const size_t scan = firstMarkerOf(jpeg, {0xDA});
    if (scan == std::string::npos)
        return {};
    const size_t length = (static_cast<uint8_t>(jpeg[scan + 2]) << 8) | static_cast<uint8_t>(jpeg[scan + 3]);
    std::string file = jpeg.substr(0, scan);
    for (size_t index = 0; index < count; ++index)
        file += jpeg.substr(scan, 2 + length);
    return file + bytesOf({0xFF, 0xD9});
}

// The bytes put before the file's second scan.
std::string withBeforeSecondScan(const std::string& jpeg, const std::string& bytes)
{
    const size_t first = firstMarkerOf(jpeg, {0xDA});
    if (first == std::string::npos)
        return {};
    const size_t second = jpeg.find(bytesOf({0xFF, 0xDA}), first + 2);
    return second == std::string::npos ? std::string() : std::string(jpeg).insert(second, bytes);
}

// The file's second scan header a byte longer than its components take,
// the byte taken from its data.
std::string withSecondScanHeaderLonger(std::string jpeg)
{
    const size_t first = firstMarkerOf(jpeg, {0xDA});
    const size_t second = first == std::string::npos ? first : jpeg.find(bytesOf({0xFF, 0xDA}), first + 2);
    if (second == std::string::npos)
        return {};
    ++jpeg[second + 3];
    return jpeg;
}

std::string fileOf(const uint8_t* bytes, size_t size)
{
    return {reinterpret_cast<const char*>(bytes), size};
}

// Chroma halved both ways: 16000 x 64 pixels have 16000 blocks of luma and
// 4000 of each chroma component, 24000 blocks, which need 3000 bytes at 8
// blocks a byte, 6000 at 4, and 1500 blocks, a sixteenth of them, 375
// bytes at 4; 16000 x 16000 pixels have 6,000,000 blocks, which need 23
// bytes at 262,144 blocks a byte.
constexpr size_t leastScanBytesOfASixteenthOf16000By64 = 375;
constexpr size_t leastScanBytesOf16000By64 = 3000;
constexpr size_t leastArithmeticScanBytesOf16000 = 23;

// Regression: progressive and arithmetic files of a few hundred bytes that
// declare 16000 x 16000 pixels cost gigabytes (the decoder keeps every
// block's coefficients) and showed a picture that is not in them: their
// scans were asked for one row of blocks, and later scans' headers counted
// as their data. So did a sequential file whose first scan leaves out a
// component, asked for one row of blocks as if decoded row by row; a file
// decoded row by row is asked for a sixteenth of its blocks.
TEST(JpegScanData, asksEachCodingForTheBlocksItMustHold)
{
    const std::string baseline = jpegOf(64, 64, quarters, EJpegCoding::baseline);
    const std::string progressive = jpegOf(64, 64, quarters, EJpegCoding::progressive);
    ASSERT_FALSE(baseline.empty() || progressive.empty());
    const std::string wideBaseline = declaring(baseline, 16000, 64);
    const std::string wideProgressive = declaring(progressive, 16000, 64);
    const std::string hugeArithmetic = declaring(baseline, 16000, 16000, 0xC9);
    const std::string hugeArithmeticProgressive = declaring(progressive, 16000, 16000, 0xCA);
    // A stray byte, a restart marker, a line count of length 0.
    const std::string strayMarkers = bytesOf({0x00, 0xFF, 0xD0, 0xFF, 0xDC, 0x00, 0x00});
    const std::string everyBlockInTwoScans = withScans(wideProgressive, {1000, leastScanBytesOf16000By64 - 1000});
    const struct {
        const char* name;
        std::string bytes;
        bool canFill;
    } cases[] = {
        {"baseline, whole", baseline, true},
        {"progressive, whole", progressive, true},
        {"baseline, cut after the first row", cutInTheFirstScan(baseline, 200), true},
        {"16000 x 16000, 20 bytes of scan", cutInTheFirstScan(declaring(baseline, 16000, 16000), 20), false},
        {"sequential 16000 x 16000, a first scan of one component of three, as met in use",
         jpegFaultFile(sequentialOneScanPerComponent16000), false},
        {"baseline 16000 wide, the bytes of a sixteenth",
         withScans(wideBaseline, {leastScanBytesOfASixteenthOf16000By64}), true},
        {"baseline 16000 wide, a byte less than a sixteenth",
         withScans(wideBaseline, {leastScanBytesOfASixteenthOf16000By64 - 1}), false},
        {"progressive 16000 wide, the bytes of a sixteenth",
         withScans(wideProgressive, {leastScanBytesOfASixteenthOf16000By64}), false},
        {"progressive 16000 wide, the bytes of every block in two scans", everyBlockInTwoScans, true},
        {"progressive 16000 wide, a byte less", withScans(wideProgressive, {1000, leastScanBytesOf16000By64 - 1001}),
         false},
        {"progressive 16000 x 16000, 300 scans without data",
         withEmptyScans(declaring(progressive, 16000, 16000), 300), false},
        // Its bytes reach the coding's bound (below), but rows decoded from
        // them are not of one colour.
        {"arithmetic 16000 x 16000, the bytes of every block",
         withScans(hugeArithmetic, {leastArithmeticScanBytesOf16000}), false},
        {"arithmetic 16000 x 16000, a byte less", withScans(hugeArithmetic, {leastArithmeticScanBytesOf16000 - 1}),
         false},
        {"arithmetic progressive 16000 x 16000, a byte less than every block",
         withScans(hugeArithmeticProgressive, {leastArithmeticScanBytesOf16000 - 1}), false},
        {"arithmetic progressive 16000 x 16000, as met in use", jpegFaultFile(arithmeticProgressive16000With10Bytes),
         false},
        {"arithmetic, whole", fileOf(arithmeticSequential16, sizeof arithmeticSequential16), true},
        {"arithmetic progressive, whole", fileOf(arithmeticProgressive16, sizeof arithmeticProgressive16), true},
        // The decoder goes on past an application segment or a comment too
        // short to hold its length (a fuzzed file cost 25 s and 700 MB).
        {"progressive 16000 x 16000 after a comment of length 1",
         withSegmentFirst(cutInTheFirstScan(declaring(progressive, 16000, 16000), 20),
                          bytesOf({0xFF, 0xFE, 0x00, 0x01})),
         false},
        {"progressive 16000 x 16000 after an application segment of length 0",
         withSegmentFirst(cutInTheFirstScan(declaring(progressive, 16000, 16000), 20),
                          bytesOf({0xFF, 0xE1, 0x00, 0x00})),
         false},
        {"progressive 16000 x 16000, a second scan header without its component count",
         cutInTheFirstScan(declaring(progressive, 16000, 16000), 20) + bytesOf({0xFF, 0xDA, 0x00, 0x02}), false},
        {"baseline, whole, after a comment of length 1",
         withSegmentFirst(baseline, bytesOf({0xFF, 0xFE, 0x00, 0x01})), true},
        // The decoder also reads on past a stray byte, a restart marker and
        // a line count too short to hold its length before the frame (a
        // fuzzed file of 606 bytes cost 500 MB).
        {"progressive 16000 x 16000 after a stray byte, a restart and a line count of length 0, as met in use",
         testsupport::readText(PICTURE_FORMATS_TEST_DATA_FOLDER "/jpg-progressive-16000-after-empty-line-count.jpg"),
         false},
        {"the same, longer, as met in use",
         testsupport::readText(PICTURE_FORMATS_TEST_DATA_FOLDER
                               "/jpg-progressive-16000-after-empty-line-count-longer.jpg"),
         false},
        {"progressive 16000 x 16000 after the same markers",
         withSegmentFirst(cutInTheFirstScan(declaring(progressive, 16000, 16000), 20), strayMarkers), false},
        {"baseline 16000 x 16000 after the same markers",
         withSegmentFirst(cutInTheFirstScan(declaring(baseline, 16000, 16000), 20), strayMarkers), false},
        {"arithmetic 16000 x 16000 after the same markers",
         withSegmentFirst(withScans(hugeArithmetic, {leastArithmeticScanBytesOf16000 - 1}), strayMarkers), false},
        {"progressive 16000 x 16000 after a line count of length 1",
         withSegmentFirst(cutInTheFirstScan(declaring(progressive, 16000, 16000), 20),
                          bytesOf({0xFF, 0xDC, 0x00, 0x01})),
         false},
        {"baseline, whole, after the same markers", withSegmentFirst(baseline, strayMarkers), true},
        {"progressive, whole, after the same markers", withSegmentFirst(progressive, strayMarkers), true},
        // The decoder stops for good at a code it does not know, a second
        // start of image or a scan header whose length is not that of its
        // components: later scans hold nothing it decodes.
        {"progressive 16000 wide, the second scan after a code the decoder does not know",
         withBeforeSecondScan(everyBlockInTwoScans, bytesOf({0xFF, 0x02, 0x00, 0x02})), false},
        {"progressive 16000 wide, the second scan after a second start of image",
         withBeforeSecondScan(everyBlockInTwoScans, bytesOf({0xFF, 0xD8, 0x00, 0x04, 0x00, 0x00})), false},
        {"progressive 16000 wide, a byte to spare, the second scan's header a byte longer",
         withSecondScanHeaderLonger(withScans(wideProgressive, {1000, leastScanBytesOf16000By64 - 999})), false},
        {"progressive 16000 wide, the second scan after a comment",
         withBeforeSecondScan(everyBlockInTwoScans, bytesOf({0xFF, 0xFE, 0x00, 0x02})), true},
        {"lossless", declaring(baseline, 64, 64, 0xC3), false},
        {"no JPEG", std::string(400, 'x'), true},
        {"no scan", baseline.substr(0, firstMarkerOf(baseline, {0xDA})), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        EXPECT_EQ(canFill(c.bytes), c.canFill);
    }
    // The arithmetic bound itself: the bytes of every block reach it, a byte
    // less does not.
    for (const size_t scanBytes : {leastArithmeticScanBytesOf16000, leastArithmeticScanBytesOf16000 - 1}) {
        SCOPED_TRACE(scanBytes);
        const std::string jpeg = withScans(hugeArithmetic, {scanBytes});
        const std::optional<lvx::SJpegScanDemand> demand = lvx::jpegScanDemandOf(
            std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()), lvx::EJpegReading::pixels);
        ASSERT_TRUE(demand);
        EXPECT_EQ(codingratios::codingCanHold(demand->coding, demand->scanBytes, demand->demandedBlocks),
                  scanBytes == leastArithmeticScanBytesOf16000);
    }
}

// The file's segments before its first scan, then `beforeScan`, its first
// scan's header, `data` and `after` (where a file's end is wanted, none).
std::string withScanData(const std::string& jpeg, const std::string& beforeScan, const std::string& data,
                         const std::string& after)
{
    const size_t scan = firstMarkerOf(jpeg, {0xDA});
    if (scan == std::string::npos)
        return {};
    const size_t length = (static_cast<uint8_t>(jpeg[scan + 2]) << 8) | static_cast<uint8_t>(jpeg[scan + 3]);
    return jpeg.substr(0, scan) + beforeScan + jpeg.substr(scan, 2 + length) + data + after;
}

// The scan data ends at the first marker that is neither a stuffed zero, a
// restart nor a fill byte, wherever its FF lies; junk before a marker is
// skipped as the decoder skips it.
TEST(JpegScanData, countsTheScanDataUpToTheMarkerThatEndsIt)
{
    const std::string baseline = jpegOf(64, 64, quarters, EJpegCoding::baseline);
    const std::string end = bytesOf({0xFF, 0xD9});
    const std::string plain(10, '\x11');
    const struct {
        const char* name;
        std::string bytes;
        uint64_t scanBytes;
    } cases[] = {
        {"plain bytes, then the end", withScanData(baseline, "", plain, end), 10},
        {"no scan data", withScanData(baseline, "", "", end), 0},
        {"a stuffed zero", withScanData(baseline, "", plain + bytesOf({0xFF, 0x00}) + plain, end), 22},
        {"restarts 0 and 7",
         withScanData(baseline, "", plain + bytesOf({0xFF, 0xD0}) + plain + bytesOf({0xFF, 0xD7}), end), 24},
        {"fill bytes before the end", withScanData(baseline, "", plain + bytesOf({0xFF, 0xFF}), end), 12},
        {"a marker byte first", withScanData(baseline, "", bytesOf({0xFF, 0x00}) + plain, end), 12},
        {"cut in the scan data", withScanData(baseline, "", plain, ""), 10},
        {"cut after a marker byte", withScanData(baseline, "", plain + bytesOf({0xFF}), ""), 11},
        {"another segment after it", withScanData(baseline, "", plain, bytesOf({0xFF, 0xFE, 0x00, 0x02}) + end), 10},
        {"junk before the scan's marker", withScanData(baseline, std::string(300, '\x22'), plain, end), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const std::optional<lvx::SJpegScanDemand> demand = lvx::jpegScanDemandOf(
            std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), lvx::EJpegReading::pixels);
        ASSERT_TRUE(demand.has_value());
        EXPECT_EQ(demand->scanBytes, c.scanBytes);
    }
}

class JpegScanDataLoad : public PictureToolsTest {};

// Regression: a file of a few hundred bytes cut in its first scan that
// declares 16000 x 16000 pixels loaded, in seconds and a gigabyte, as a
// picture grey all over, and so did its thumbnail; so did progressive and
// arithmetic files whose scans cannot hold every block, also after markers
// the decoder reads on past. Picture and thumbnail agree: neither loads. A
// file cut after its first rows still loads.
TEST_F(JpegScanDataLoad, refusesPictureAndThumbnailOfAFileThatCannotFillIt)
{
    const std::string baseline = jpegOf(64, 64, quarters, EJpegCoding::baseline);
    const std::string progressive = jpegOf(64, 64, quarters, EJpegCoding::progressive);
    const std::string wide = jpegOf(2048, 64, quarters, EJpegCoding::baseline);
    const struct {
        const char* name;
        std::string bytes;
        korvo::CSize loaded;
    } cases[] = {
        {"baseline 16000 x 16000", cutInTheFirstScan(declaring(baseline, 16000, 16000), 20), {}},
        {"progressive 16000 x 16000", cutInTheFirstScan(declaring(progressive, 16000, 16000), 20), {}},
        {"progressive 16000 x 16000 after a stray byte, a restart and a line count of length 0",
         withSegmentFirst(cutInTheFirstScan(declaring(progressive, 16000, 16000), 20),
                          bytesOf({0x00, 0xFF, 0xD0, 0xFF, 0xDC, 0x00, 0x00})),
         {}},
        {"arithmetic progressive 16000 x 16000, as met in use",
         jpegFaultFile(arithmeticProgressive16000With10Bytes),
         {}},
        {"2048 wide, cut after its first rows", cutInTheFirstScan(wide, 2000), {2048, 64}},
        {"arithmetic progressive, whole", fileOf(arithmeticProgressive16, sizeof arithmeticProgressive16), {16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        testsupport::writeText(path("cut.jpg"), c.bytes);
        const P<IImage> picture = tools->loadImage(*uri("cut.jpg"), nullptr);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri("cut.jpg"), 80);
        const bool loads = c.loaded.width > 0;
        EXPECT_EQ(picture != nullptr, loads);
        EXPECT_EQ(thumbnail != nullptr, loads);
        if (picture) {
            EXPECT_EQ(picture->getSize(), c.loaded);
        }
    }
    EXPECT_TRUE(log->entries.empty());
}

}
