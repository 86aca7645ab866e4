// Files of coding-ratio rows that no common writer takes to their bound,
// written here, and the reported files: each loads whole through the
// picture tools with the pixels a reference decoder reads from it. LZW at
// the most libtiff's decoder takes shows its row true and tight; the blank
// A4 page in libvips's LZW strips was refused at 455 bytes a byte; the RLE8
// BMP skips its blank areas with moves. Prints a line a file
// (CodingRatioLines.h).
#include "CodingRatioLines.h"
#include "PictureFileBytes.h"
#include "ScreenedCodings.h"
#include "WriterPrograms.h"
#include "lumivex/image/PictureToolsFixture.h"

#include <tiffio.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace picturetest;

class CodingRatiosWrittenHere : public PictureToolsTest {};

// RLE4 codes in ImageMagick's layout of RLE8 (it writes no RLE4): runs of
// 255 pixels of colour 1 and the rest of the row, an end of each row, the
// end of the picture.
std::string rle4OfOneColour(const SReferencePicture& picture)
{
    std::string colourTable = bytesOf({0, 0, 0, 0});
    colourTable += bytesOf({picture.rgba[2], picture.rgba[1], picture.rgba[0], 0});
    colourTable.resize(16 * 4, '\0');
    std::string codes;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t done = 0; done < picture.width; done += 255)
            codes += bytesOf({std::min(picture.width - done, 255), 0x11});
        codes += bytesOf({0, 0});
    }
    codes += bytesOf({0, 1});
    const SBmpForm form = SBmpForm()
                              .withSize(picture.width, picture.height)
                              .withBits(4)
                              .withCompression(2)
                              .withColours(colourTable, 16);
    return bmpFile(form, codes);
}

// Uncompressed YCbCr of one colour, each block of luma samples sharing a
// sample of each chroma; false when libtiff cannot write it.
bool writeSubsampledYCbCr(const std::string& path, const SReferencePicture& picture, uint16_t blockSide)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(picture.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(picture.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, blockSide, blockSide);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(picture.height));
    // The colour of the first pixel, in the coefficients of ITU-R BT.601.
    const double red = picture.rgba[0];
    const double green = picture.rgba[1];
    const double blue = picture.rgba[2];
    const auto luma = static_cast<uint8_t>(std::lround(0.299 * red + 0.587 * green + 0.114 * blue));
    const auto blueChroma = static_cast<uint8_t>(std::lround(128 - 0.168736 * red - 0.331264 * green + 0.5 * blue));
    const auto redChroma = static_cast<uint8_t>(std::lround(128 + 0.5 * red - 0.418688 * green - 0.081312 * blue));
    std::vector<uint8_t> block(size_t{blockSide} * blockSide, luma);
    block.insert(block.end(), {blueChroma, redChroma});
    const size_t blocks =
        static_cast<size_t>(picture.width / blockSide) * static_cast<size_t>(picture.height / blockSide);
    std::vector<uint8_t> strip;
    for (size_t index = 0; index < blocks; ++index)
        strip.insert(strip.end(), block.begin(), block.end());
    const auto size = static_cast<tmsize_t>(strip.size());
    const bool written = TIFFWriteRawStrip(tiff, 0, strip.data(), size) == size;
    TIFFClose(tiff);
    return written;
}

// The densest LZW strip libtiff's decoder takes, of `bytes` bytes of the
// value: after the clear code each code names the longest string the table
// holds (k bytes for the k-th, at most 3,839), 4,862 codes to a clear, the
// codes 9 to 12 bits wide as the table grows.
std::string densestLzw(uint8_t value, uint64_t bytes)
{
    std::string stored;
    uint64_t pending = 0;
    int pendingBits = 0;
    const auto put = [&](uint32_t code, int bits) {
        pending = pending << bits | code;
        for (pendingBits += bits; pendingBits >= 8; pendingBits -= 8)
            stored += static_cast<char>(pending >> (pendingBits - 8) & 0xFF);
        pending &= (uint64_t{1} << pendingBits) - 1;
    };
    constexpr uint32_t clearCode = 256;
    constexpr uint32_t largestCode = 4095;
    uint64_t decoded = 0;
    int clearBits = 9;
    while (decoded < bytes) {
        put(clearCode, clearBits);
        for (uint32_t k = 1; k <= 4862 && decoded < bytes; ++k) {
            // The table's next entry when the code is read.
            const uint32_t next = 256 + std::max(k, 2u);
            const int bits = next <= 510 ? 9 : next <= 1022 ? 10 : next <= 2046 ? 11 : 12;
            put(k == 1 ? value : std::min(256 + k, largestCode), bits);
            decoded += std::min(k, largestCode - 256);
        }
        clearBits = 12;
    }
    if (pendingBits > 0)
        stored += static_cast<char>(pending << (8 - pendingBits) & 0xFF);
    return stored;
}

// A grey picture of the size in one strip of LZW.
std::string greyLzwTiff(uint32_t width, uint32_t height, const std::string& strip)
{
    const std::vector<STiffField> fields = {
        {256, 4, {width}}, {257, 4, {height}}, {258, 3, {8}},
        {259, 3, {5}},     {262, 3, {1}},      {273, 4, {8}},
        {277, 3, {1}},     {278, 4, {height}}, {279, 4, {static_cast<uint32_t>(strip.size())}}};
    return tiffFile(fields, strip);
}

TEST_F(CodingRatiosWrittenHere, theReportedFilesAndFilesWrittenHereLoadWithTheReferencesPixels)
{
    const SReferencePicture oneColour = pictureOfOneColour(1024, 768, {200, 120, 40});
    testsupport::writeText(path("rle4-one-colour.bmp"), rle4OfOneColour(oneColour));
    testsupport::writeText(path("rle4-blank-a4.bmp"),
                           rle4OfOneColour(pictureOfOneColour(2480, 3508, {255, 255, 255})));
    ASSERT_TRUE(writeSubsampledYCbCr(path("ycbcr-2x2.tif"), oneColour, 2));
    ASSERT_TRUE(writeSubsampledYCbCr(path("ycbcr-4x4.tif"), oneColour, 4));
    testsupport::writeText(path("densest-lzw.tif"), greyLzwTiff(3361, 3361, densestLzw(97, uint64_t{3361} * 3361)));
    const std::string data = PICTURE_FORMATS_TEST_DATA_FOLDER;
    const struct {
        const char* label;
        std::string path;
        int32_t width;
        int32_t height;
        bool throughLibtiffRgba;
    } cases[] = {
        {"RLE4 in ImageMagick's layout, written here, one colour", path("rle4-one-colour.bmp"), 1024, 768, false},
        {"RLE4 in ImageMagick's layout, written here, blank A4", path("rle4-blank-a4.bmp"), 2480, 3508, false},
        {"libtiff, YCbCr 2 x 2, written here, one colour", path("ycbcr-2x2.tif"), 1024, 768, true},
        {"libtiff, YCbCr 4 x 4, written here, one colour", path("ycbcr-4x4.tif"), 1024, 768, true},
        {"LZW at libtiff's most, written here, one grey level", path("densest-lzw.tif"), 3361, 3361, false},
        {"lzw-blank-a4-rgb.tif (libvips, the reported file)", data + "/lzw-blank-a4-rgb.tif", 2480, 3508, false},
        {"rle8-moves-640x480.bmp (moves over blank areas)", data + "/rle8-moves-640x480.bmp", 640, 480, false},
    };
    std::vector<SProgramCall> rgbaCalls;
    std::vector<SProgramCall> readCalls;
    for (size_t index = 0; index < std::size(cases); ++index) {
        const std::string rgba = path("case-" + std::to_string(index));
        std::string read = cases[index].path;
        if (cases[index].throughLibtiffRgba) {
            read = rgba + ".tif";
            rgbaCalls.push_back({{"tiff2rgba", cases[index].path, read}, read + ".log"});
        }
        readCalls.push_back(imageMagickRgbaCall(read, rgba + ".rgba"));
    }
    for (const std::optional<std::string>& ran : runPrograms(rgbaCalls))
        ASSERT_FALSE(ran) << *ran;
    runPrograms(readCalls);
    for (size_t index = 0; index < std::size(cases); ++index) {
        const auto& c = cases[index];
        SCOPED_TRACE(c.label);
        std::string failure;
        const std::optional<SReferencePicture> reference =
            readRgbaFile(path("case-" + std::to_string(index) + ".rgba"), c.width, c.height, failure);
        ASSERT_TRUE(reference) << failure;
        const std::optional<SScreenedCoding> screened = screenedCoding(c.path);
        ASSERT_TRUE(screened);
        const korvo::P<korvo::gui::IImage> image =
            tools->loadImage(*korvo::nativePathToURI(testsupport::fromUtf8(c.path)), nullptr);
        const bool whole = image && image->getSize() == korvo::CSize{c.width, c.height};
        const int64_t differing = whole ? pixelsDifferingFrom(*image, *reference) : -1;
        printRatioLine({screened->coding, c.label, std::filesystem::file_size(c.path), screened->width,
                        screened->height, screened->storedBytes, screened->units, image ? "loaded" : "REFUSED",
                        !whole               ? "-"
                            : differing == 0 ? "equal"
                                             : std::to_string(differing) + " differ"});
        EXPECT_TRUE(whole);
        EXPECT_EQ(differing, 0);
    }
}

}
