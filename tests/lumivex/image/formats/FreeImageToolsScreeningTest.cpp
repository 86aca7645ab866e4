#include "JpegFiles.h"
#include "JpegWarningFiles.h"
#include "PictureFormFixture.h"
#include "lumivex/image/PictureToolsFixture.h"

#include "lumivex/image/formats/TiffScreening.h"

#include <tiffio.h>

namespace {

using namespace picturetest;

class FreeImageToolsScreening : public PictureFormTest {};

constexpr uint16_t tiffShort = 3;
constexpr uint32_t rgbPhotometric = 2;

// The fields of an RGB picture of 8-bit samples, before its strips or tiles.
std::vector<STiffField> rgbFields(uint32_t width, uint32_t height, uint32_t compression)
{
    return {{256, 4, {width}},
            {257, 4, {height}},
            {258, tiffShort, {8, 8, 8}},
            {259, tiffShort, {compression}},
            {262, tiffShort, {rgbPhotometric}}};
}

// The RGB strips of the 4 x 4 picture whose rows are red, green, blue and
// dark blue, one strip a row from byte 8 on.
std::string rgbRows()
{
    std::string rows;
    for (const SPixel pixel : {pureRed, pureGreen, pureBlue, darkBlue})
        for (int x = 0; x < 4; ++x)
            rows += bytesOf({pixel.red, pixel.green, pixel.blue});
    return rows;
}

std::vector<STiffField> rowStrips(std::vector<uint32_t> offsets, std::vector<uint32_t> byteCounts)
{
    std::vector<STiffField> fields = rgbFields(4, 4, 1);
    fields.push_back({273, 4, std::move(offsets)});
    fields.push_back({277, tiffShort, {3}});
    fields.push_back({278, 4, {1}});
    if (!byteCounts.empty())
        fields.push_back({279, 4, std::move(byteCounts)});
    return fields;
}

Pixels rowColours()
{
    Pixels pixels;
    for (const SPixel pixel : {pureRed, pureGreen, pureBlue, darkBlue})
        pixels.insert(pixels.end(), 4, pixel);
    return pixels;
}

// A 32 x 32 picture of 16 x 16 tiles, red, green, blue and dark blue; the
// tiles' offsets as given, their byte counts all theirs.
std::string tiledTiff(const std::vector<uint32_t>& offsets)
{
    std::string tiles;
    for (const SPixel pixel : {pureRed, pureGreen, pureBlue, darkBlue})
        for (int index = 0; index < 16 * 16; ++index)
            tiles += bytesOf({pixel.red, pixel.green, pixel.blue});
    std::vector<STiffField> fields = rgbFields(32, 32, 1);
    fields.push_back({277, tiffShort, {3}});
    fields.push_back({322, tiffShort, {16}});
    fields.push_back({323, tiffShort, {16}});
    fields.push_back({324, 4, offsets});
    fields.push_back({325, 4, {768, 768, 768, 768}});
    return tiffFile(fields, tiles);
}

Pixels tileColours()
{
    Pixels pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels.push_back(y < 16 ? (x < 16 ? pureRed : pureGreen) : (x < 16 ? pureBlue : darkBlue));
    return pixels;
}

// A strip-based picture of 16000 x 16000 pixels with one strip.
std::string hugeTiff(uint32_t compression, uint32_t stripBytes, const std::string& data)
{
    std::vector<STiffField> fields = rgbFields(16000, 16000, compression);
    fields.push_back({273, 4, {8}});
    fields.push_back({277, tiffShort, {3}});
    fields.push_back({278, 4, {16000}});
    fields.push_back({279, 4, {stripBytes}});
    return tiffFile(fields, data);
}

std::string repeated(const std::string& bytes, int count)
{
    std::string all;
    for (int index = 0; index < count; ++index)
        all += bytes;
    return all;
}

// Packets of 128 pixels of the colour.
std::string tgaRunLengthPackets(int count, SPixel pixel)
{
    return repeated(bytesOf({0xFF}) + bgr(pixel), count);
}

// Regression: a file of a few bytes that declares 16000 x 16000 pixels was
// decoded at full size (seconds and a gigabyte each) into a black picture
// and thumbnail reported as a success.
TEST_F(FreeImageToolsScreening, refusesFilesThatCannotHoldThePixelsTheyDeclare)
{
    const std::string rows24 = bmpRows({bgr(pureRed) + bgr(pureGreen), bgr(pureBlue) + bgr(darkBlue)}, 2);
    const std::string table2 = bgra(pureRed, 0) + bgra(pureGreen, 0);
    const std::string rgbTiffRows = rgbRows();
    const STgaForm hugeTga = STgaForm().withType(2, 32).withSize(16000, 16000);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a.bmp", bmpFile(SBmpForm().withSize(16000, 16000).withBits(32), "")},
        {"a.bmp", bmpFile(SBmpForm().withBits(24), rows24.substr(0, rows24.size() - 3))},
        {"a.bmp",
         bmpFile(SBmpForm().withSize(16000, 16000).withBits(8).withCompression(1).withColours(table2, 2),
                 std::string(100, '\0'))},
        {"a.tga", tgaFile(hugeTga, "", "")},
        {"a.tga", tgaFile(STgaForm(), "", std::string(11, '\x40'))},
        {"a.tga", tgaFile(STgaForm(hugeTga).withType(10, 32), "", std::string(1000, '\xFF'))},
        {"a.tif", hugeTiff(1, 768000000, "")},
        {"a.tif", hugeTiff(5, 100, std::string(100, '\0'))},
        {"a.tif", tiffFile(rowStrips({8, 20, 32, 44}, {12, 12, 12, 11}), rgbTiffRows.substr(0, 47))},
        {"a.tif", tiffFile(rowStrips({8, 20}, {12, 12}), rgbTiffRows)},
        {"a.tif", tiffFile(rowStrips({8, 20, 32, 44}, {12, 12, 0, 12}), rgbTiffRows)},
        {"a.tif", tiffFile(rowStrips({8, 20, 32, 4000}, {12, 12, 12, 12}), rgbTiffRows)},
        {"a.tif", tiledTiff({8, 776, 1544, 2312 + 4000})},
        {"a.tif", tiffFile(rowStrips({8, 20, 32, 44}, {}), rgbTiffRows)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " of " << c.bytes.size() << " bytes");
        expectRefused(c.name, c.bytes);
    }
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(FreeImageToolsScreening, loadsFilesThatJustHoldTheirPixels)
{
    const Pixels fourColours = {pureRed, pureGreen, pureBlue, darkBlue};
    const std::string rows24 = bmpRows({bgr(pureRed) + bgr(pureGreen), bgr(pureBlue) + bgr(darkBlue)}, 2);
    Pixels halves(128, pureRed);
    halves.insert(halves.end(), 128, pureBlue);
    const std::string rows = rgbRows();
    // Planes of red, green and blue samples, one strip each.
    std::string planes;
    for (const auto sample : {&SPixel::red, &SPixel::green, &SPixel::blue})
        for (const SPixel pixel : rowColours())
            planes += static_cast<char>(pixel.*sample);
    std::vector<STiffField> planar = rgbFields(4, 4, 1);
    planar.push_back({273, 4, {8, 24, 40}});
    planar.push_back({277, tiffShort, {3}});
    planar.push_back({278, 4, {4}});
    planar.push_back({279, 4, {16, 16, 16}});
    planar.push_back({284, tiffShort, {2}});
    const struct {
        const char* name;
        std::string bytes;
        Pixels expected;
        int32_t width;
    } cases[] = {
        // The last row in the file, the top one, without its padding.
        {"a.bmp", bmpFile(SBmpForm().withBits(24), rows24.substr(0, rows24.size() - 2)), fourColours, 2},
        {"a.tga", tgaFile(STgaForm(), "", bgr(pureRed) + bgr(pureGreen) + bgr(pureBlue) + bgr(darkBlue)),
         fourColours, 2},
        {"a.tga",
         tgaFile(STgaForm().withType(10, 24).withSize(128, 2), "",
                 tgaRunLengthPackets(1, pureRed) + tgaRunLengthPackets(1, pureBlue)),
         halves, 128},
        {"a.tga",
         tgaFile(STgaForm().withType(10, 24).withSize(16, 16), "",
                 tgaRunLengthPackets(1, pureRed) + tgaRunLengthPackets(1, pureBlue)),
         halves, 16},
        {"a.tga",
         tgaFile(STgaForm().withType(9, 8).withSize(16, 16).withColourMap(0, 2, 24), bgr(pureRed) + bgr(pureBlue),
                 repeated(bytesOf({0x8F, 0}), 8) + repeated(bytesOf({0x8F, 1}), 8)),
         halves, 16},
        {"a.tif", tiffFile(rowStrips({8, 20, 32, 44}, {12, 12, 12, 12}), rows), rowColours(), 4},
        {"a.tif", tiffFile(rowStrips({8, 20, 32, 44}, {12, 12, 12, 12}), rows, true), rowColours(), 4},
        {"a.tif", tiledTiff({8, 776, 1544, 2312}), tileColours(), 32},
        {"a.tif", tiffFile(planar, planes), rowColours(), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " of " << c.bytes.size() << " bytes");
        expectLoads(c.name, c.bytes, 0, c.expected, c.width);
    }
    EXPECT_TRUE(log->entries.empty());
}

// The bounds on what a stored byte can stand for hold for pictures of one
// colour, which each compression packs tightest.
TEST_F(FreeImageToolsScreening, loadsPicturesOfOneColourInEveryTiffCompression)
{
    const Bitmap white = makeBitmap(1024, 1024, 24, [](int32_t, int32_t) { return SPixel{255, 255, 255, 255}; });
    const Bitmap bilevel(FreeImage_Threshold(white.get(), 128));
    const struct {
        const char* name;
        FIBITMAP* bitmap;
        int flags;
    } cases[] = {
        {"none", white.get(), TIFF_NONE},
        {"PackBits", white.get(), TIFF_PACKBITS},
        {"LZW", white.get(), TIFF_LZW},
        {"Deflate", white.get(), TIFF_DEFLATE},
        {"Adobe Deflate", white.get(), TIFF_ADOBE_DEFLATE},
        {"JPEG", white.get(), TIFF_JPEG},
        {"CCITT group 3", bilevel.get(), TIFF_CCITTFAX3},
        {"CCITT group 4", bilevel.get(), TIFF_CCITTFAX4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveWithFreeImage(c.bitmap, FIF_TIFF, "white.tif", c.flags);
        const korvo::P<korvo::gui::IImage> image = tools->loadImage(*uri("white.tif"), nullptr);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getSize(), (korvo::CSize{1024, 1024}));
        EXPECT_EQ(pixelAt(*image, 1023, 1023), (SPixel{255, 255, 255, 255}));
        EXPECT_TRUE(tools->loadThumbnail(*uri("white.tif"), 80));
    }
}

// Regression: FreeImage stopped the program on an assertion for a TIFF of
// separate planes of samples under a byte; the same picture in one plane
// loads. The refusal says why in the log.
TEST_F(FreeImageToolsScreening, refusesSeparatePlanesOfSamplesUnderAByte)
{
    for (const uint32_t bits : {1u, 4u}) {
        SCOPED_TRACE(bits);
        // 8 x 2 grey pixels.
        const uint32_t byteCount = 2 * bits;
        const auto tiff = [&](uint32_t planar) {
            return tiffFile({{256, 4, {8}},
                             {257, 4, {2}},
                             {258, tiffShort, {bits}},
                             {259, tiffShort, {1}},
                             {262, tiffShort, {1}},
                             {273, 4, {8}},
                             {277, tiffShort, {1}},
                             {278, 4, {2}},
                             {279, 4, {byteCount}},
                             {284, tiffShort, {planar}}},
                            std::string(byteCount, '\x5A'));
        };
        testsupport::writeText(path("a.tif"), tiff(1));
        EXPECT_TRUE(tools->loadImage(*uri("a.tif"), nullptr));
        EXPECT_TRUE(log->entries.empty());
        expectRefused("a.tif", tiff(2));
        // Why, once for the picture and once for the thumbnail.
        ASSERT_EQ(log->entries.size(), 2u);
        for (const std::string& entry : log->entries)
            EXPECT_NE(entry.find(", in separate planes, in strips"), std::string::npos) << entry;
        log->entries.clear();
    }
}

// A white RGB picture in the compression, written with libtiff in one
// strip; false when libtiff cannot write it.
bool writeWhiteTiff(const std::string& path, uint32_t side, uint16_t compression)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, side);
    const bool written = TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression) == 1 && [&] {
        const std::vector<uint8_t> pixels(size_t{side} * side * 3, 0xFF);
        const auto size = static_cast<tmsize_t>(pixels.size());
        return TIFFWriteEncodedStrip(tiff, 0, const_cast<uint8_t*>(pixels.data()), size) == size;
    }();
    TIFFClose(tiff);
    return written;
}

// A 4 x 4 RGB picture in the compression whose one strip has a byte for
// each byte of the picture.
std::string smallTiff(uint32_t compression)
{
    std::vector<STiffField> fields = rgbFields(4, 4, compression);
    fields.push_back({273, 4, {8}});
    fields.push_back({277, tiffShort, {3}});
    fields.push_back({278, 4, {4}});
    fields.push_back({279, 4, {48}});
    return tiffFile(fields, rgbRows());
}

// The strip's data: bytes that need not decode, the screen reads none.
std::string stripOf(size_t bytes)
{
    return std::string(bytes, '\x5A');
}

// Regression: TIFFs of a few kilobytes declaring 16000 x 16000 pixels
// opened black at 2.8 GB or were refused only after 1.5 GB: CCITT coding
// was granted one bit a row for any layout, and a compression the screen
// did not list 65,536 bytes a byte; and G3 and RLE were granted G4's bit a
// row, where they spend an end of line or a byte on each. Each
// compression's bound is its best ratio (CodingRatios.h), CCITT codes
// bilevel pictures only, and one with no bound is refused.
TEST_F(FreeImageToolsScreening, boundsEveryTiffCompressionByItsBestRatio)
{
    // 16000 x 16000 bilevel pixels in the compression, in one strip.
    const auto bilevel = [](uint32_t compression, uint32_t stripBytes) {
        const std::vector<STiffField> fields = {
            {256, 4, {16000}},     {257, 4, {16000}}, {258, tiffShort, {1}}, {259, tiffShort, {compression}},
            {262, tiffShort, {0}}, {273, 4, {8}},     {277, tiffShort, {1}}, {278, 4, {16000}},
            {279, 4, {stripBytes}}};
        return tiffFile(fields, stripOf(stripBytes));
    };
    // 1600 x 1600 uncompressed YCbCr, 4 x 4 luma samples to a sample of
    // each chroma: 7,680,000 bytes of samples in 2,880,000 stored bytes.
    const auto subsampled = [](uint32_t stripBytes) {
        const std::vector<STiffField> fields = {
            {256, 4, {1600}},       {257, 4, {1600}},        {258, tiffShort, {8, 8, 8}}, {259, tiffShort, {1}},
            {262, tiffShort, {6}},  {273, 4, {8}},           {277, tiffShort, {3}},       {278, 4, {1600}},
            {279, 4, {stripBytes}}, {530, tiffShort, {4, 4}}};
        return tiffFile(fields, stripOf(stripBytes));
    };
    // 16000 x 16000 RGB pixels are 768,000,000 bytes: ZSTD packs at most
    // 32,768 of them in a byte, LZMA 7,100, LZW 1,628.
    const struct {
        const char* name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"CCITT G4 on 8-bit RGB, 2,140 bytes", hugeTiff(4, 2140, stripOf(2140)), false},
        {"CCITT G3 on 8-bit RGB", hugeTiff(3, 2140, stripOf(2140)), false},
        {"CCITT RLE on 8-bit RGB", hugeTiff(2, 2140, stripOf(2140)), false},
        {"CCITT G4 bilevel, a bit a row", bilevel(4, 2000), true},
        {"CCITT G4 bilevel, a byte less", bilevel(4, 1999), false},
        {"CCITT G3 bilevel, 12 bits a row", bilevel(3, 24000), true},
        {"CCITT G3 bilevel, a byte less", bilevel(3, 23999), false},
        {"CCITT G3 bilevel, a bit a row", bilevel(3, 2000), false},
        {"CCITT RLE bilevel, a byte a row", bilevel(2, 16000), true},
        {"CCITT RLE bilevel, a byte less", bilevel(2, 15999), false},
        {"CCITT RLEW bilevel, a bit a row", bilevel(32771, 2000), false},
        {"LZW, a byte less than the bound", hugeTiff(5, 471744, stripOf(471744)), false},
        {"LZW, the bound", hugeTiff(5, 471745, stripOf(471745)), true},
        {"ZSTD, 12,140 bytes", hugeTiff(50000, 12140, stripOf(12140)), false},
        {"ZSTD, a byte less than the bound", hugeTiff(50000, 23437, stripOf(23437)), false},
        {"ZSTD, the bound", hugeTiff(50000, 23438, stripOf(23438)), true},
        {"LZMA, 90,000 bytes", hugeTiff(34925, 90000, stripOf(90000)), false},
        {"YCbCr 4 x 4, a byte less than the bound", subsampled(2879999), false},
        {"YCbCr 4 x 4, the bound", subsampled(2880000), true},
        {"LZMA, a byte less than the bound", hugeTiff(34925, 108169, stripOf(108169)), false},
        {"LZMA, the bound", hugeTiff(34925, 108170, stripOf(108170)), true},
        {"compression 60000, 7,960 bytes", hugeTiff(60000, 7960, stripOf(7960)), false},
        {"WebP, a byte a byte", smallTiff(50001), false},
        {"LERC, a byte a byte", smallTiff(34887), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("a.tif"), c.bytes);
        const std::optional<lvx::STiffFileScreen> screen = lvx::screenTiffFile(path("a.tif"));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->decoder != lvx::ETiffDecoder::refused, c.taken);
    }
}

// A side x side RGB picture of 8-bit samples in `blocks` strips, or tiles
// of a side a `blocks` share when tiled, each of `blockBytes` bytes, the
// first at byte 8 and each next one `step` bytes on: 0 shares the bytes,
// `blockBytes` gives each its own.
std::string blocksOfBytes(uint32_t side, uint32_t compression, uint32_t blocks, uint32_t blockBytes, uint32_t step,
                          bool tiled = false)
{
    const uint32_t count = tiled ? blocks * blocks : blocks;
    std::vector<uint32_t> offsets;
    for (uint32_t block = 0; block < count; ++block)
        offsets.push_back(8 + block * step);
    std::vector<STiffField> fields = rgbFields(side, side, compression);
    if (!tiled)
        fields.push_back({273, 4, offsets});
    fields.push_back({277, tiffShort, {3}});
    if (!tiled) {
        fields.push_back({278, 4, {side / blocks}});
        fields.push_back({279, 4, std::vector<uint32_t>(count, blockBytes)});
    } else {
        fields.push_back({322, 4, {side / blocks}});
        fields.push_back({323, 4, {side / blocks}});
        fields.push_back({324, 4, offsets});
        fields.push_back({325, 4, std::vector<uint32_t>(count, blockBytes)});
    }
    return tiffFile(fields, stripOf(size_t{count - 1} * step + blockBytes));
}

// Regression: 100 strips pointing at one ZSTD frame of 254 bytes passed
// the screen as 25,400 bytes and cost a gigabyte and a minute: a byte
// shared by several strips or tiles is in the file once, and only the
// bytes under them count, in every compression. Regression: strips
// pointing at one whole blank strip, as honest small files do, were
// refused: blocks that share their bytes are taken when each range of
// bytes holds a block's rows, in a picture of at most 16 million pixels.
TEST_F(FreeImageToolsScreening, countsBytesSharedByStripsOrTilesOnce)
{
    // Each row's blocks together reach the compression's bound
    // (boundsEveryTiffCompressionByItsBestRatio) when each has its own
    // bytes; shared, those of 16000 x 16000 pixels are past the 16 million
    // pixels a picture of shared blocks may have.
    const struct {
        const char* name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"the reported file: ZSTD, 100 strips at one frame",
         testsupport::readText(std::string(PICTURE_FORMATS_TEST_DATA_FOLDER)
                               + "/tif-zstd-16000-strips-share-bytes.tif"),
         false},
        {"ZSTD, strips of their own", blocksOfBytes(16000, 50000, 100, 254, 254), true},
        {"ZSTD, strips sharing", blocksOfBytes(16000, 50000, 100, 254, 0), false},
        {"ZSTD, strips overlapping", blocksOfBytes(16000, 50000, 100, 254, 10), false},
        {"ZSTD, tiles of their own", blocksOfBytes(16000, 50000, 16, 100, 100, true), true},
        {"ZSTD, tiles sharing", blocksOfBytes(16000, 50000, 16, 100, 0, true), false},
        {"Deflate, strips of their own", blocksOfBytes(16000, 8, 100, 7500, 7500), true},
        {"Deflate, strips sharing", blocksOfBytes(16000, 8, 100, 7500, 0), false},
        {"Adobe Deflate, strips sharing", blocksOfBytes(16000, 32946, 100, 7500, 0), false},
        {"LZW, strips of their own", blocksOfBytes(16000, 5, 100, 4800, 4800), true},
        {"LZW, strips sharing", blocksOfBytes(16000, 5, 100, 4800, 0), false},
        {"LZMA, strips of their own", blocksOfBytes(16000, 34925, 100, 1100, 1100), true},
        {"LZMA, strips sharing", blocksOfBytes(16000, 34925, 100, 1100, 0), false},
        {"PackBits, strips of their own", blocksOfBytes(1600, 32773, 100, 1200, 1200), true},
        {"PackBits, strips sharing", blocksOfBytes(1600, 32773, 100, 1200, 0), true},
        {"PackBits, strips sharing a byte short of a strip", blocksOfBytes(1600, 32773, 100, 1199, 0), false},
        {"PackBits, strips overlapping", blocksOfBytes(1600, 32773, 100, 1200, 10), false},
        {"uncompressed, strips of their own", blocksOfBytes(800, 1, 100, 19200, 19200), true},
        {"uncompressed, strips sharing", blocksOfBytes(800, 1, 100, 19200, 0), true},
        {"uncompressed, strips sharing a byte short of a strip", blocksOfBytes(800, 1, 100, 19199, 0), false},
        // 4000 x 4000 pixels, 16,000,000, in strips of 40 rows.
        {"Deflate, 16 million pixels, strips sharing", blocksOfBytes(4000, 8, 100, 466, 0), true},
        {"Deflate, 16 million pixels, strips sharing a byte short", blocksOfBytes(4000, 8, 100, 465, 0), false},
        // 4100 x 4100 pixels, 16,810,000, in strips of 41 rows.
        {"Deflate, 16.8 million pixels, strips of their own", blocksOfBytes(4100, 8, 100, 489, 489), true},
        {"Deflate, 16.8 million pixels, strips sharing", blocksOfBytes(4100, 8, 100, 489, 0), false},
        // 3840 x 3840 pixels in tiles of 256.
        {"Deflate, tiles sharing", blocksOfBytes(3840, 8, 15, 191, 0, true), true},
        {"Deflate, tiles sharing a byte short of a tile", blocksOfBytes(3840, 8, 15, 190, 0, true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("a.tif"), c.bytes);
        const std::optional<lvx::STiffFileScreen> screen = lvx::screenTiffFile(path("a.tif"));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->decoder != lvx::ETiffDecoder::refused, c.taken);
    }
}

// A width x height RGB picture of 8-bit samples in tiles of tileWidth x
// tileLength, each of its own `tileBytes` bytes, the first at byte 8.
std::string tilesOfBytes(uint32_t width, uint32_t height, uint32_t tileWidth, uint32_t tileLength,
                         uint32_t compression, uint32_t tileBytes)
{
    const uint32_t count = (width + tileWidth - 1) / tileWidth * ((height + tileLength - 1) / tileLength);
    std::vector<uint32_t> offsets;
    for (uint32_t tile = 0; tile < count; ++tile)
        offsets.push_back(8 + tile * tileBytes);
    std::vector<STiffField> fields = rgbFields(width, height, compression);
    fields.push_back({277, tiffShort, {3}});
    fields.push_back({322, 4, {tileWidth}});
    fields.push_back({323, 4, {tileLength}});
    fields.push_back({324, 4, offsets});
    fields.push_back({325, 4, std::vector<uint32_t>(count, tileBytes)});
    return tiffFile(fields, stripOf(size_t{count} * tileBytes));
}

// ZSTD tiles each of enough bytes to hold their decoded bytes, margins and
// all (boundsEveryTiffCompressionByItsBestRatio).
std::string zstdTiles(uint32_t width, uint32_t height, uint32_t tileWidth, uint32_t tileLength)
{
    return tilesOfBytes(width, height, tileWidth, tileLength, 50000, tileWidth * tileLength * 3 / 16384 + 1);
}

// Regression: a 16 x 16 picture in one 16384 x 16384 ZSTD tile of zeros,
// a file of 25 KB, cost a gigabyte and 20 seconds for its picture and as
// much for its thumbnail: the tile's bytes could hold the tile, and
// nothing weighed the tile against the picture. A tile may reach past the
// picture's edge by at most its side rounded up to 16, or 1024.
TEST_F(FreeImageToolsScreening, refusesTilesReachingFarPastThePicture)
{
    const auto reported = [](const char* file) {
        return testsupport::readText(std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/" + file);
    };
    const struct {
        const char* name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"the reported file: 16 x 16 RGB in a ZSTD tile of 16384", reported("tif-zstd-rgb-16-in-tile-16384.tif"),
         false},
        {"the reported file: 16 x 16 32-bit grey in a ZSTD tile of 16384",
         reported("tif-zstd-grey32u-16-in-tile-16384.tif"), false},
        {"the reported file: 16 x 16 floating-point grey in a ZSTD tile of 16384",
         reported("tif-zstd-grey32f-16-in-tile-16384.tif"), false},
        {"the reported file: 16000 x 16 grey in a ZSTD tile of 16384",
         reported("tif-zstd-grey-16000x16-in-tile-16384.tif"), false},
        {"16000 x 16 RGB in a Deflate tile of 16384, as reported",
         tilesOfBytes(16000, 16, 16384, 16384, 8, 16384 * 16384 * 3 / 1000 + 1), false},
        {"16 x 16 in a tile of 16384 x 16", zstdTiles(16, 16, 16384, 16), false},
        {"16 x 16 in a tile of 16 x 16384", zstdTiles(16, 16, 16, 16384), false},
        {"16 x 16 in a tile of 1040", zstdTiles(16, 16, 1040, 1040), false},
        {"1100 x 1100 in a tile of 1120", zstdTiles(1100, 1100, 1120, 1120), false},
        {"16 x 16 in a tile of 256", zstdTiles(16, 16, 256, 256), true},
        {"16 x 16 in a tile of 512", zstdTiles(16, 16, 512, 512), true},
        {"16 x 16 in a tile of 1024", zstdTiles(16, 16, 1024, 1024), true},
        {"1100 x 1100 in a tile of 1104", zstdTiles(1100, 1100, 1104, 1104), true},
        {"16000 x 16 in tiles of 1024", zstdTiles(16000, 16, 1024, 1024), true},
        {"16000 x 16 in a tile of 16000 x 16", zstdTiles(16000, 16, 16000, 16), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("a.tif"), c.bytes);
        const std::optional<lvx::STiffFileScreen> screen = lvx::screenTiffFile(path("a.tif"));
        ASSERT_TRUE(screen);
        // Stops at the first row wrongly taken: loading it would cost the
        // gigabyte.
        ASSERT_EQ(screen->decoder != lvx::ETiffDecoder::refused, c.taken);
        if (!c.taken)
            expectRefused("a.tif", c.bytes);
    }
}

// Small files of strips that all point at one blank strip, which tiffcp
// and vips read, load black, and so do their thumbnails.
TEST_F(FreeImageToolsScreening, loadsPicturesWhoseStripsShareOneWholeStrip)
{
    const struct {
        const char* file;
        korvo::CSize size;
    } cases[] = {
        {"tif-hs-share-deflate-1000.tif", {1000, 1000}},
        {"tif-hs-share-none-1000.tif", {1000, 1000}},
        {"tif-hs-share-deflate-rgb-1000.tif", {1000, 1000}},
        {"tif-hs-share-deflate-rgb-4000x3000.tif", {4000, 3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        expectLoadsLarge(
            "a.tif", testsupport::readText(std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/" + c.file), 0,
            [](int32_t, int32_t) {
                return SPixel{0, 0, 0, 255};
            },
            c.size);
    }
}

// A width x height YCbCr picture, chroma halved both ways, of JPEG strips
// of `rows` rows, or of tiles of `tileSide` when given, each block holding
// its stream whole.
std::string jpegBlocksTiff(uint32_t width, uint32_t height, uint32_t rows, const std::vector<std::string>& streams,
                           uint32_t tileSide = 0)
{
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> byteCounts;
    std::string data;
    for (const std::string& stream : streams) {
        offsets.push_back(static_cast<uint32_t>(8 + data.size()));
        byteCounts.push_back(static_cast<uint32_t>(stream.size()));
        data += stream;
    }
    std::vector<STiffField> fields = {{256, 4, {width}},
                                      {257, 4, {height}},
                                      {258, tiffShort, {8, 8, 8}},
                                      {259, tiffShort, {7}},
                                      {262, tiffShort, {6}}};
    if (tileSide == 0) {
        fields.push_back({273, 4, offsets});
        fields.push_back({277, tiffShort, {3}});
        fields.push_back({278, 4, {rows}});
        fields.push_back({279, 4, byteCounts});
    } else {
        fields.push_back({277, tiffShort, {3}});
        fields.push_back({322, 4, {tileSide}});
        fields.push_back({323, 4, {tileSide}});
        fields.push_back({324, 4, offsets});
        fields.push_back({325, 4, byteCounts});
    }
    fields.push_back({530, tiffShort, {2, 2}});
    return tiffFile(fields, data);
}

// Regression: a strip of 16 rows holding a progressive frame of 65,500
// rows cost two gigabytes and two minutes, for the picture and for its
// thumbnail: libtiff takes a taller frame in the last strip, and libjpeg
// keeps the coefficients of a whole progressive frame, or of a sequential
// one of a scan a component. Each block's frame is weighed before any is
// decoded.
TEST_F(FreeImageToolsScreening, refusesJpegStripsOrTilesWhoseFrameOutgrowsThem)
{
    const PixelFunction gradient = [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 3), 90, 255};
    };
    const auto baseline = [&](int32_t width, int32_t height) {
        return jpegOf(width, height, gradient, EJpegCoding::baseline);
    };
    const auto progressive = [&](int32_t width, int32_t height) {
        return jpegOf(width, height, gradient, EJpegCoding::progressive);
    };
    const auto scanPerComponent = [&](int32_t width, int32_t height) {
        SLibjpegForm form;
        form.scanPerComponent = true;
        return libjpegFileOf(width, height, gradient, form);
    };
    const struct {
        const char* name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"the reported file: 16 rows, a progressive frame of 65,500",
         testsupport::readText(std::string(PICTURE_FORMATS_TEST_DATA_FOLDER)
                               + "/tif-jpeg-strip-frame-taller-than-strip.tif"),
         false},
        {"a progressive frame taller than its strip", jpegBlocksTiff(64, 16, 16, {progressive(64, 64)}), false},
        {"a frame of a scan a component taller than its strip",
         jpegBlocksTiff(64, 16, 16, {scanPerComponent(64, 64)}), false},
        {"a baseline frame taller than its strip", jpegBlocksTiff(64, 16, 16, {baseline(64, 64)}), false},
        {"a frame wider than its strip", jpegBlocksTiff(64, 16, 16, {progressive(128, 16)}), false},
        {"a first strip's frame taller than the strip",
         jpegBlocksTiff(64, 32, 16, {progressive(64, 32), progressive(64, 16)}), false},
        {"a progressive frame taller than its tile", jpegBlocksTiff(16, 16, 0, {progressive(16, 64)}, 16), false},
        {"a frame of a scan a component wider than its tile",
         jpegBlocksTiff(16, 16, 0, {scanPerComponent(64, 16)}, 16), false},
        {"frames of their strips", jpegBlocksTiff(64, 32, 16, {progressive(64, 16), scanPerComponent(64, 16)}),
         true},
        {"a last strip's frame as tall as a whole strip",
         jpegBlocksTiff(64, 24, 16, {baseline(64, 16), baseline(64, 16)}), true},
        {"a frame of its tile", jpegBlocksTiff(16, 16, 0, {progressive(16, 16)}, 16), true},
        {"one strip of the picture's rows", jpegBlocksTiff(64, 20, 20, {baseline(64, 20)}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("a.tif"), c.bytes);
        const std::optional<lvx::STiffFileScreen> screen = lvx::screenTiffFile(path("a.tif"));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->decoder != lvx::ETiffDecoder::refused, c.taken);
        EXPECT_EQ(static_cast<bool>(tools->loadImage(*uri("a.tif"), nullptr)), c.taken);
    }
}

// The JPEG stream with the sides of its baseline frame set.
std::string withFrameSides(std::string jpeg, uint16_t width, uint16_t height)
{
    const size_t at = jpegMarkerAt(jpeg, 0xC0);
    if (at == std::string::npos)
        return {};
    // The marker, the length and the precision; then the height and the
    // width, big-endian.
    jpeg.replace(at + 5, 4, bytesOf({height >> 8, height & 0xFF, width >> 8, width & 0xFF}));
    return jpeg;
}

// Where an old-style JPEG-compressed TIFF keeps its JPEG stream's markers.
enum class EOldJpegForm {
    // The interchange format entry points at the markers up to the scan,
    // one strip holds the scan's data.
    interchangeAndStrip,
    // One strip holds the whole stream, without an interchange format.
    wholeStrip,
    // As interchangeAndStrip, with one tile of the picture's height.
    interchangeAndTile,
};

// A YCbCr picture, chroma halved both ways, old-style JPEG-compressed, its
// JPEG stream at byte 8 kept in the form. libtiff writes no such file.
std::string oldJpegTiff(uint32_t width, uint32_t height, const std::string& jpeg, EOldJpegForm form)
{
    const size_t scan = jpegSegmentEnd(jpeg, jpegMarkerAt(jpeg, 0xDA));
    const bool wholeStrip = form == EOldJpegForm::wholeStrip;
    const auto blockOffset = static_cast<uint32_t>(8 + (wholeStrip ? 0 : scan));
    const auto blockBytes = static_cast<uint32_t>(jpeg.size() - (wholeStrip ? 0 : scan));
    std::vector<STiffField> fields = {{256, 4, {width}},
                                      {257, 4, {height}},
                                      {258, tiffShort, {8, 8, 8}},
                                      {259, tiffShort, {6}},
                                      {262, tiffShort, {6}}};
    if (form == EOldJpegForm::interchangeAndTile) {
        fields.push_back({277, tiffShort, {3}});
        fields.push_back({322, 4, {width}});
        fields.push_back({323, 4, {height}});
        fields.push_back({324, 4, {blockOffset}});
        fields.push_back({325, 4, {blockBytes}});
    } else {
        fields.push_back({273, 4, {blockOffset}});
        fields.push_back({277, tiffShort, {3}});
        fields.push_back({278, 4, {height}});
        fields.push_back({279, 4, {blockBytes}});
    }
    // Baseline coding.
    fields.push_back({512, tiffShort, {1}});
    if (!wholeStrip) {
        fields.push_back({513, 4, {8}});
        fields.push_back({514, 4, {static_cast<uint32_t>(scan)}});
    }
    fields.push_back({530, tiffShort, {2, 2}});
    return tiffFile(fields, jpeg);
}

// Regression: an old-style JPEG-compressed TIFF's frame was not weighed.
// libtiff's old-style decoder hands libjpeg the frame its markers declare,
// however much taller than the picture, and makes one of its own where
// they declare none. The frame is weighed before any road decodes it; the
// pictures whose frame fits load.
TEST_F(FreeImageToolsScreening, refusesOldStyleJpegWhoseFrameOutgrowsThePicture)
{
    const PixelFunction gradient = [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 3), 90, 255};
    };
    const auto baseline = [&](int32_t width, int32_t height) {
        return jpegOf(width, height, gradient, EJpegCoding::baseline);
    };
    const auto withComment = [](std::string jpeg) { return jpeg.insert(2, bytesOf({0xFF, 0xFE, 0, 4, 'a', 'b'})); };
    constexpr EOldJpegForm interchange = EOldJpegForm::interchangeAndStrip;
    const struct {
        const char* name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"a 16000 x 16 picture, a frame of 16000 x 65,500",
         oldJpegTiff(16000, 16, withFrameSides(baseline(16000, 16), 16000, 65500), interchange), false},
        {"a frame taller than the picture", oldJpegTiff(64, 16, baseline(64, 64), interchange), false},
        {"a frame taller than the picture, after a comment",
         oldJpegTiff(64, 16, withComment(baseline(64, 64)), interchange), false},
        {"a frame taller than the picture in its strip",
         oldJpegTiff(64, 16, baseline(64, 64), EOldJpegForm::wholeStrip), false},
        {"a frame taller than the picture's tile",
         oldJpegTiff(64, 16, baseline(64, 64), EOldJpegForm::interchangeAndTile), false},
        {"the picture's frame", oldJpegTiff(64, 16, baseline(64, 16), interchange), true},
        {"the picture's frame, after a comment", oldJpegTiff(64, 16, withComment(baseline(64, 16)), interchange),
         true},
        {"the picture's frame in its strip", oldJpegTiff(64, 16, baseline(64, 16), EOldJpegForm::wholeStrip), true},
        {"a frame of the picture's rows rounded up to whole blocks",
         oldJpegTiff(64, 20, baseline(64, 32), interchange), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("a.tif"), c.bytes);
        const std::optional<lvx::STiffFileScreen> screen = lvx::screenTiffFile(path("a.tif"));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->decoder != lvx::ETiffDecoder::refused, c.taken);
        EXPECT_EQ(static_cast<bool>(tools->loadImage(*uri("a.tif"), nullptr)), c.taken);
        EXPECT_EQ(static_cast<bool>(tools->loadThumbnail(*uri("a.tif"), thumbnailSize)), c.taken);
    }
}

// The bounds hold for pictures of one colour, which each compression packs
// tightest.
TEST_F(FreeImageToolsScreening, loadsPicturesOfOneColourInTheCompressionsFreeImageDoesNotWrite)
{
    for (const uint16_t compression : {uint16_t{COMPRESSION_ZSTD}, uint16_t{COMPRESSION_LZMA}}) {
        SCOPED_TRACE(compression);
        ASSERT_TRUE(writeWhiteTiff(path("white.tif"), 1024, compression));
        const korvo::P<korvo::gui::IImage> image = tools->loadImage(*uri("white.tif"), nullptr);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getSize(), (korvo::CSize{1024, 1024}));
        EXPECT_EQ(pixelAt(*image, 1023, 1023), (SPixel{255, 255, 255, 255}));
    }
}

// Regression: LZW pictures of a blank page or of one colour, as libvips,
// ImageMagick and tiffcp write them (460 to 1,300 bytes a byte), were
// refused: the screen granted 4096 bytes for every 9 stored bytes, where a
// strip reaches 1,627 a byte.
TEST_F(FreeImageToolsScreening, loadsLzwPicturesOfABlankPage)
{
    ASSERT_TRUE(writeWhiteTiff(path("one-strip.tif"), 2048, COMPRESSION_LZW));
    const struct {
        const char* name;
        std::string path;
        korvo::CSize size;
    } cases[] = {
        // Written by libvips's tiffsave with LZW: strips of 128 rows.
        {"a blank RGB page of A4 at 300 dpi, 460 bytes a byte",
         std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/lzw-blank-a4-rgb.tif",
         {2480, 3508}},
        {"white 2048 x 2048 RGB in one strip", path("one-strip.tif"), {2048, 2048}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const korvo::P<korvo::gui::IImage> image =
            tools->loadImage(*korvo::nativePathToURI(testsupport::fromUtf8(c.path)), nullptr);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getSize(), c.size);
        EXPECT_EQ(pixelAt(*image, 0, 0), (SPixel{255, 255, 255, 255}));
        EXPECT_EQ(pixelAt(*image, c.size.width - 1, c.size.height - 1), (SPixel{255, 255, 255, 255}));
    }
}

}
