// The other side of the coding-ratio table: for every row the picture tools
// screen, a file declaring 16000 x 16000 pixels whose stored bytes reach
// the row's bound is taken by the screen, and one a byte (or a code) below
// it is refused by the screen itself, so that loading it allocates nothing
// of the picture's size. Prints a line a file (CodingRatioLines.h).
#include "CodingRatioLines.h"
#include "JpegFiles.h"
#include "LargestPictureFiles.h"
#include "ScreenedCodings.h"
#include "lumivex/image/PictureToolsFixture.h"

#include "lumivex/image/formats/TiffScreening.h"

#include <filesystem>
#include <tuple>

namespace {

using namespace picturetest;
using codingratios::codingRatio;
using codingratios::ECoding;

class CodingRatiosPastTheirBounds : public PictureToolsTest {};

constexpr uint64_t largestPixels = uint64_t{largestSide} * largestSide;

// The fewest stored bytes the row lets stand for the units.
uint64_t leastStoredBytes(ECoding coding, uint64_t units)
{
    const codingratios::SCodingRatio& ratio = codingRatio(coding);
    return (units * ratio.bytes + ratio.units - 1) / ratio.units;
}

// Whether the screen of the file's format takes it; for run-length BMPs
// that includes the codes' count, which is made before the bitmap.
bool screenTakes(const std::string& path)
{
    const std::string extension = path.substr(path.rfind('.') + 1);
    if (extension == "tif") {
        const std::optional<lvx::STiffFileScreen> screen = lvx::screenTiffFile(path);
        return screen && screen->decoder != lvx::ETiffDecoder::refused;
    }
    if (extension == "png") {
        const std::optional<lvx::SPngFile> png = lvx::readPngFile(path);
        return png && png->fileHoldsPixels();
    }
    if (extension == "tga") {
        const std::optional<lvx::STgaFileHeader> tga = lvx::readTgaFileHeader(path);
        return tga && tga->fileHoldsPixels();
    }
    const std::optional<lvx::SBmpHeader> bmp = lvx::readBmpHeader(path);
    if (!bmp || !bmp->fileHoldsPixels())
        return false;
    lvx::CFileReader file(path);
    return !bmp->runLength || lvx::runLengthCodesCanHoldPicture(file, *bmp);
}

constexpr uint16_t tiffShortType = 3;

// The fields of a 16000 x 16000 TIFF of 8-bit RGB, YCbCr or bilevel pixels
// in the compression, in one strip.
// The head of a baseline JPEG stream, from its start to its first scan's
// data, its frame made 16000 x 16000: a JPEG strip's frame is weighed
// (TiffJpegFrames.h), and the zeros after it are its scan data.
std::string largestJpegStripHead()
{
    std::string jpeg = jpegOf(
        16, 16,
        [](int32_t, int32_t) {
            return SPixel{90, 120, 200, 255};
        },
        EJpegCoding::baseline);
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        const auto marker = static_cast<uint8_t>(jpeg[at + 1]);
        const size_t length = (static_cast<uint8_t>(jpeg[at + 2]) << 8) | static_cast<uint8_t>(jpeg[at + 3]);
        if (marker == 0xC0)
            jpeg.replace(at + 5, 4, std::string("\x3e\x80\x3e\x80", 4));
        if (marker == 0xDA)
            return jpeg.substr(0, at + 2 + length);
        at += length + 2;
    }
    return {};
}

std::vector<STiffField> largestTiffFields(uint32_t compression, uint32_t photometric)
{
    const bool bilevel = photometric == 0;
    std::vector<STiffField> fields = {
        {256, 4, {largestSide}},
        {257, 4, {largestSide}},
        {258, tiffShortType, bilevel ? std::vector<uint32_t>{1} : std::vector<uint32_t>{8, 8, 8}},
        {259, tiffShortType, {compression}},
        {262, tiffShortType, {photometric}},
        {277, tiffShortType, {bilevel ? 1u : 3u}},
        {278, 4, {largestSide}}};
    if (photometric == 6 && compression == 1)
        fields.push_back({530, tiffShortType, {4, 4}});
    return fields;
}

// Run-length codes of a 16000 x 16000 RLE8 BMP of two colours; the codes
// up to the end of the picture.
std::string largestRle8(const std::string& codes)
{
    const std::string colours = bytesOf({0, 0, 0, 0, 255, 255, 255, 0});
    return bmpFile(
        SBmpForm().withSize(largestSide, largestSide).withBits(8).withCompression(1).withColours(colours, 2),
        codes + bytesOf({0, 1}));
}

// Rows painted by runs of 128 pixels (each counts its 2 bytes), then
// `runs` runs of 128 pixels and one of `lastRun`.
std::string paintedRows(int rows, int runs, int lastRun)
{
    std::string row;
    for (uint32_t done = 0; done < largestSide; done += 128)
        row += bytesOf({128, 1});
    row += bytesOf({0, 0});
    std::string codes;
    for (int index = 0; index < rows; ++index)
        codes += row;
    for (int index = 0; index < runs; ++index)
        codes += bytesOf({128, 1});
    return codes + bytesOf({lastRun, 1});
}

std::string repeatedRunCodes(const std::string& codes, int count)
{
    std::string all;
    for (int index = 0; index < count; ++index)
        all += codes;
    return all;
}

struct SPastCase {
    ECoding coding;
    std::string label;
    std::string name;
    bool taken;
};

TEST_F(CodingRatiosPastTheirBounds, theScreensTakeFilesAtTheBoundAndRefuseThoseBelowIt)
{
    std::vector<SPastCase> cases;
    // TIFF: one strip of bytes that the screen never reads, but for a JPEG
    // strip's head.
    const struct {
        ECoding coding;
        const char* name;
        uint32_t compression;
        uint32_t photometric;
    } tiffRows[] = {
        {ECoding::tiffUncompressed, "none", 1, 2},
        {ECoding::tiffUncompressedSubsampled, "none, YCbCr 4 x 4", 1, 6},
        {ECoding::tiffPackBits, "PackBits", 32773, 2},
        {ECoding::tiffLzw, "LZW", 5, 2},
        {ECoding::tiffDeflate, "Deflate", 8, 2},
        {ECoding::tiffDeflate, "Adobe Deflate", 32946, 2},
        {ECoding::tiffCcittRunLength, "CCITT RLE", 2, 0},
        {ECoding::tiffCcittRunLength, "CCITT RLEW", 32771, 0},
        {ECoding::tiffCcittGroup3, "CCITT G3", 3, 0},
        {ECoding::tiffCcittGroup4, "CCITT G4", 4, 0},
        {ECoding::tiffJpeg, "JPEG", 7, 6},
        {ECoding::tiffZstd, "ZSTD", 50000, 2},
        {ECoding::tiffLzma, "LZMA", 34925, 2},
    };
    for (const auto& row : tiffRows) {
        const uint64_t units = codingRatio(row.coding).unit == codingratios::ECodingUnit::rows ? largestSide
            : codingRatio(row.coding).unit == codingratios::ECodingUnit::pixels                ? largestPixels
                                                                                               : largestPixels * 3;
        const uint64_t least = leastStoredBytes(row.coding, units);
        for (const bool atBound : {true, false}) {
            const std::string name = std::string("tiff-") + std::to_string(cases.size()) + ".tif";
            writeTiffOfOneStrip(path(name), largestTiffFields(row.compression, row.photometric),
                                static_cast<uint32_t>(atBound ? least : least - 1),
                                row.coding == ECoding::tiffJpeg ? largestJpegStripHead() : "");
            cases.push_back({row.coding, std::string(row.name) + (atBound ? ", at the bound" : ", a byte below"),
                             name, atBound});
        }
    }
    // No bound: refused however many bytes hold the picture.
    for (const auto& [coding, name, compression] :
         {std::tuple{ECoding::tiffWebp, "WebP", 50001u}, std::tuple{ECoding::tiffLerc, "LERC", 34887u},
          std::tuple{ECoding::tiffOther, "compression 60000", 60000u}}) {
        const std::string file = std::string("tiff-") + std::to_string(cases.size()) + ".tif";
        writeTiffOfOneStrip(path(file), largestTiffFields(compression, 2), static_cast<uint32_t>(largestPixels * 3));
        cases.push_back({coding, std::string(name) + ", a byte a byte", file, false});
    }
    // PNG, of 8-bit RGB: one IDAT chunk.
    const uint64_t leastImageData = leastStoredBytes(ECoding::pngDeflate, largestPixels * 3);
    for (const bool atBound : {true, false}) {
        const std::string name = std::string("png-") + std::to_string(cases.size()) + ".png";
        writePngOfImageData(path(name), largestSide, largestSide, 8, 2,
                            static_cast<uint32_t>(atBound ? leastImageData : leastImageData - 1));
        cases.push_back({ECoding::pngDeflate, atBound ? "RGB, at the bound" : "RGB, a byte below", name, atBound});
    }
    // TGA of 8-bit grey pixels, raw and in packets of 128 pixels.
    for (const bool runLength : {false, true}) {
        const uint64_t least = runLength ? largestPixels / 128 * 2 : largestPixels;
        const std::string header =
            tgaFile(STgaForm().withType(runLength ? 11 : 3, 8).withSize(largestSide, largestSide), "", "");
        for (const bool atBound : {true, false}) {
            const std::string name = std::string("tga-") + std::to_string(cases.size()) + ".tga";
            writeFileOfSize(path(name), header, header.size() + (atBound ? least : least - 1));
            cases.push_back({runLength ? ECoding::tgaRunLength : ECoding::tgaRaw,
                             std::string("8-bit grey") + (atBound ? ", at the bound" : ", a byte below"), name,
                             atBound});
        }
    }
    // BMP of 24-bit rows, and RLE8 codes.
    {
        const std::string header = bmpFile(SBmpForm().withSize(largestSide, largestSide).withBits(24), "");
        const uint64_t least = largestPixels * 3;
        for (const bool atBound : {true, false}) {
            const std::string name = std::string("bmp-") + std::to_string(cases.size()) + ".bmp";
            writeFileOfSize(path(name), header, header.size() + (atBound ? least : least - 1));
            cases.push_back({ECoding::bmpUncompressed, atBound ? "24-bit, at the bound" : "24-bit, a byte below",
                             name, atBound});
        }
    }
    // 256,000,000 pixels want 250,000 counted bytes: 999 rows of 125 runs
    // count 249,750, and the end of the picture 2.
    // Rows of 15,625 moves a pixel across each, which the end of the row
    // ends: 62,500 moves in 4 rows.
    const std::string pixelMovesRow = repeatedRunCodes(bytesOf({0, 2, 1, 0}), 15625) + bytesOf({0, 0});
    const struct {
        const char* label;
        std::string file;
        bool taken;
    } runLengthRows[] = {
        {"RLE8 runs, at the bound", largestRle8(paintedRows(999, 123, 128)), true},
        {"RLE8 runs, a counted byte below", largestRle8(paintedRows(999, 123, 64)), false},
        {"RLE8, an end of picture alone (rle8-16000-eob.bmp)", largestRle8(""), false},
        {"RLE8, 250 KB of moves that move nothing", largestRle8(repeatedRunCodes(bytesOf({0, 2, 0, 0}), 62500)),
         false},
        {"RLE8, 250 KB of moves a pixel across", largestRle8(repeatedRunCodes(pixelMovesRow, 4)), false},
    };
    for (const auto& row : runLengthRows) {
        const std::string name = std::string("bmp-") + std::to_string(cases.size()) + ".bmp";
        testsupport::writeText(path(name), row.file);
        cases.push_back({ECoding::bmpRunLength, row.label, name, row.taken});
    }
    for (const SPastCase& c : cases) {
        SCOPED_TRACE(std::string(codingName(c.coding)) + ", " + c.label);
        const bool taken = screenTakes(path(c.name));
        const std::optional<SScreenedCoding> screened = screenedCoding(path(c.name));
        // A file the screen refuses loads neither as a picture nor as a
        // thumbnail; one it takes is not loaded here: it would cost the
        // gigabytes it declares.
        const bool loads =
            !taken && (tools->loadImage(*uri(c.name), nullptr) || tools->loadThumbnail(*uri(c.name), 80));
        printRatioLine({c.coding, "crafted, " + c.label, std::filesystem::file_size(path(c.name)), largestSide,
                        largestSide, screened ? screened->storedBytes : 0, screened ? screened->units : 0,
                        taken       ? "taken"
                            : loads ? "LOADED"
                                    : "refused",
                        "-"});
        EXPECT_EQ(taken, c.taken);
        EXPECT_FALSE(loads);
    }
}

}
