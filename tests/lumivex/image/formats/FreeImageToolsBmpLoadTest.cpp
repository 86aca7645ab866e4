/*
 * Checks what the picture tools make of BMP files built in memory: forms that must load with exact
 * colours and alpha, forms that must be refused, and run-length files whose codes are too few for
 * the pixels they declare. A case pairs a header description with pixel rows or run-length codes;
 * bmpFile joins them, the bytes are written to a file, and the tools load it as an image, a
 * thumbnail or both. Several tests end by requiring an empty log, so neither a load nor a refusal
 * there may report anything.
 */
#include "PictureFormFixture.h"
#include "lumivex/image/PictureToolsFixture.h"

namespace {

using namespace picturetest;

// Masks go in the order red, green, blue, and then alpha where there is a fourth.
const std::vector<uint32_t> masks888 = {0xFF0000, 0x00FF00, 0x0000FF};
const std::vector<uint32_t> masks8888 = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};

class FreeImageToolsBmpLoad : public PictureFormTest {};

std::string repeatedBgra(SPixel pixel, int fourth, int count)
{
    std::string bytes;
    for (int index = 0; index < count; ++index)
        bytes += bgra(pixel, fourth);
    return bytes;
}

// Regression: a 32-bit BMP whose unused fourth byte is 0 loaded fully
// transparent (a black box and a blank thumbnail); masks other than 8-8-8
// gave wrong colours and stray transparency; info headers of 52 to 124
// bytes were refused.
TEST_F(FreeImageToolsBmpLoad, readsEveryFormWithItsColoursAndAlphaOnlyWhereDeclared)
{
    // Expected pixels run from the top left, row by row, whatever order the file stores its rows
    // in.
    const Pixels opaque = {pureRed, pureGreen, pureBlue, darkBlue};
    // SPixel lists blue, green, red, alpha, so {0, 255, 0} is green and {255, 0, 0} is blue. Only
    // two corners take an alpha; red and dark blue stay at 255.
    const auto withAlpha = [](uint8_t topRight, uint8_t bottomLeft) {
        return Pixels{pureRed, SPixel{0, 255, 0, topRight}, SPixel{255, 0, 0, bottomLeft}, darkBlue};
    };
    // Colour table entries are 4 bytes, blue first, with a fourth byte of 0 that must not make the
    // colour transparent. Indexes 0 to 3 are red, green, blue and dark blue.
    const std::string table4 = bgra(pureRed, 0) + bgra(pureGreen, 0) + bgra(pureBlue, 0) + bgra(darkBlue, 0);
    const std::vector<std::string> indexRows = {bytesOf({0, 1}), bytesOf({2, 3})};
    // 10-10-10 and 11-11-10 samples of the dark blue (about 10, 20, 30).
    const auto word1010 = [](uint32_t r, uint32_t g, uint32_t b) { return littleEndian(r << 20 | g << 10 | b, 4); };
    const auto word111110 = [](uint32_t r, uint32_t g, uint32_t b) {
        return littleEndian(r << 21 | g << 10 | b, 4);
    };
    // The green sample has 6 bits here, so full green is 63 while full red and blue are 31.
    const auto word565 = [](uint32_t r, uint32_t g, uint32_t b) { return littleEndian(r << 11 | g << 5 | b, 2); };
    const auto word555 = [](uint32_t r, uint32_t g, uint32_t b) { return littleEndian(r << 10 | g << 5 | b, 2); };
    const auto word4444 = [](uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
        return littleEndian(a << 12 | r << 8 | g << 4 | b, 2);
    };
    // A sample of n bits scales to 8 by 255 / (2^n - 1), rounded. For 5-6-5, blue 4 gives 4 * 255
    // / 31 = 33, green 16 gives 16 * 255 / 63 = 65 and red 8 gives 66. These coarse samples cannot
    // reach the dark blue itself, so each layout has its own expected colour.
    const SPixel darkBlue565{33, 65, 66, 255};
    const SPixel darkBlue555{33, 66, 66, 255};
    // With 4 bits the scale is a plain factor of 17: 2, 8 and 4 give 34, 136 and 68.
    const SPixel darkBlue444{34, 136, 68, 255};
    const std::vector<std::string> rows24 = {bgr(pureRed) + bgr(pureGreen), bgr(pureBlue) + bgr(darkBlue)};
    // The fourth byte is 0 in every pixel, which must read as unused and not as a fully
    // transparent picture.
    const std::vector<std::string> rowsZeroFourth = {bgra(pureRed, 0) + bgra(pureGreen, 0),
                                                     bgra(pureBlue, 0) + bgra(darkBlue, 0)};
    // Here the fourth bytes differ, and one of them is 0. A single transparent pixel among others
    // must stay transparent, so the choice between alpha and unused belongs to the whole picture,
    // not to a pixel.
    const std::vector<std::string> rowsAlpha = {bgra(pureRed, 255) + bgra(pureGreen, 128),
                                                bgra(pureBlue, 0) + bgra(darkBlue, 255)};
    // Alpha counts when a mask declares it, or when a 32-bit file without masks has a fourth byte
    // that is not 0. Given 8-8-8 masks without an alpha mask, fourth bytes of 0x55 are ignored;
    // given an alpha mask whose samples are all 0, the picture is opaque all the same.
    const struct {
        const char* name;
        SBmpForm form;
        // Rows are listed from the top. Indexes pack from the high bits down: at 2 bits, 0x10
        // holds 0 and 1 and 0xB0 holds 2 and 3; at 1 bit, 0x40 holds 0 and 1 and 0x80 holds 1 and
        // 0.
        std::vector<std::string> rows;
        // 8 where the fourth byte must come back as alpha, 0 where the image must declare none.
        int32_t alphaBits;
        // The core header has no field for the number of colours, so its 8-bit table must be
        // complete: 4 colours used and 252 fillers make 256 entries of 3 bytes.
        Pixels expected;
    } cases[] = {
        {"24 bits", SBmpForm().withBits(24), rows24, 0, opaque},
        {"32 bits, fourth byte 0", SBmpForm().withBits(32), rowsZeroFourth, 0, opaque},
        {"32 bits, alpha in the fourth byte", SBmpForm().withBits(32), rowsAlpha, 8, withAlpha(128, 0)},
        {"32 bits, 8-8-8 masks, fourth byte not alpha",
         SBmpForm().withBits(32).withMasks(masks888),
         {bgra(pureRed, 0x55) + bgra(pureGreen, 0x55), bgra(pureBlue, 0) + bgra(darkBlue, 0x55)},
         0,
         opaque},
        {"32 bits, 10-10-10 masks",
         SBmpForm().withBits(32).withMasks({0x3FF00000, 0x000FFC00, 0x000003FF}),
         {word1010(1023, 0, 0) + word1010(0, 1023, 0), word1010(0, 0, 1023) + word1010(40, 80, 120)},
         0,
         opaque},
        {"32 bits, 11-11-10 masks",
         SBmpForm().withBits(32).withMasks({0xFFE00000, 0x001FFC00, 0x000003FF}),
         {word111110(2047, 0, 0) + word111110(0, 2047, 0), word111110(0, 0, 1023) + word111110(80, 161, 120)},
         0,
         opaque},
        {"16 bits, 5-6-5 masks",
         SBmpForm().withBits(16).withMasks({0xF800, 0x07E0, 0x001F}),
         {word565(31, 0, 0) + word565(0, 63, 0), word565(0, 0, 31) + word565(8, 16, 4)},
         0,
         {pureRed, pureGreen, pureBlue, darkBlue565}},
        {"16 bits, 5-5-5 uncompressed",
         SBmpForm().withBits(16),
         {word555(31, 0, 0) + word555(0, 31, 0), word555(0, 0, 31) + word555(8, 8, 4)},
         0,
         {pureRed, pureGreen, pureBlue, darkBlue555}},
        {"16 bits, 4-4-4 masks, top bits not alpha",
         SBmpForm().withBits(16).withMasks({0x0F00, 0x00F0, 0x000F}),
         {word4444(15, 15, 0, 0) + word4444(15, 0, 15, 0), word4444(0, 0, 0, 15) + word4444(15, 4, 8, 2)},
         0,
         {pureRed, pureGreen, pureBlue, darkBlue444}},
        {"16 bits, 4-4-4-4 masks in a 56-byte header",
         SBmpForm().withHeader(56).withBits(16).withMasks({0x0F00, 0x00F0, 0x000F, 0xF000}),
         {word4444(15, 15, 0, 0) + word4444(8, 0, 15, 0), word4444(0, 0, 0, 15) + word4444(15, 4, 8, 2)},
         8,
         {pureRed, SPixel{0, 255, 0, 136}, SPixel{255, 0, 0, 0}, darkBlue444}},
        {"32 bits, alpha mask in a 108-byte header", SBmpForm().withHeader(108).withBits(32).withMasks(masks8888),
         rowsAlpha, 8, withAlpha(128, 0)},
        {"32 bits, alpha mask in a 124-byte header, every alpha 0",
         SBmpForm().withHeader(124).withBits(32).withMasks(masks8888), rowsZeroFourth, 0, opaque},
        {"32 bits, alpha bit fields after a 40-byte header", SBmpForm().withBits(32).withMasks(masks8888, 6),
         rowsAlpha, 8, withAlpha(128, 0)},
        {"24 bits, 124-byte header", SBmpForm().withHeader(124).withBits(24), rows24, 0, opaque},
        {"24 bits, rows from the top", SBmpForm().withSize(2, -2).withBits(24), rows24, 0, opaque},
        {"8-bit colour table", SBmpForm().withBits(8).withColours(table4, 4), indexRows, 0, opaque},
        {"8-bit colour table, 124-byte header", SBmpForm().withHeader(124).withBits(8).withColours(table4, 4),
         indexRows, 0, opaque},
        {"4-bit colour table",
         SBmpForm().withBits(4).withColours(table4, 4),
         {bytesOf({0x01}), bytesOf({0x23})},
         0,
         opaque},
        {"2-bit colour table",
         SBmpForm().withBits(2).withColours(table4, 4),
         {bytesOf({0x10}), bytesOf({0xB0})},
         0,
         opaque},
        {"1-bit colour table",
         SBmpForm().withBits(1).withColours(bgra(pureRed, 0) + bgra(pureGreen, 0), 2),
         {bytesOf({0x40}), bytesOf({0x80})},
         0,
         {pureRed, pureGreen, pureGreen, pureRed}},
        {"24 bits, core header", SBmpForm().withHeader(12).withBits(24), rows24, 0, opaque},
        {"8-bit colour table of 3-byte entries, core header",
         SBmpForm().withHeader(12).withBits(8).withColours(
             bgr(pureRed) + bgr(pureGreen) + bgr(pureBlue) + bgr(darkBlue) + std::string(3 * 252, '\0'), 0),
         indexRows, 0, opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The form's height is handed to bmpRows with its sign, so the rows are laid out in the
        // order the header declares: a negative height means from the top.
        expectLoads("a.bmp", bmpFile(c.form, bmpRows(c.rows, c.form.height)), c.alphaBits, c.expected);
    }
    EXPECT_TRUE(log->entries.empty());
}

// Regression: the thumbnail of a 32-bit BMP whose fourth byte is 0 was
// blank, scaled down as when shown in the thumbnail list.
TEST_F(FreeImageToolsBmpLoad, scalesAThumbnailOfAZeroFourthByteOpaque)
{
    // One colour fills the picture, so scaling cannot blend it with another and the middle pixel
    // can be compared exactly.
    const SPixel teal{90, 160, 20, 255};
    const std::string row = repeatedBgra(teal, 0, 200);
    testsupport::writeText(
        path("a.bmp"),
        bmpFile(SBmpForm().withSize(200, 100).withBits(32), bmpRows(std::vector<std::string>(100, row), 100)));
    // The longer side is brought to 80 and the shape kept: 200 x 100 becomes 80 x 40.
    const korvo::P<korvo::gui::IImage> thumbnail = tools->loadThumbnail(*uri("a.bmp"), 80);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->getSize(), (korvo::CSize{80, 40}));
    EXPECT_EQ(alphaBitsOf(*thumbnail), 0);
    const SPixel middle = pixelAt(*thumbnail, 40, 20);
    // With no alpha bits the fourth byte means nothing, so it is set to 255 before the comparison.
    EXPECT_EQ((SPixel{middle.blue, middle.green, middle.red, 255}), teal);
}

// Regression: FreeImage refused RLE8 pixels whose last row ends with an
// end-of-row code, and run-length pixels after info headers of 52 to 124
// bytes.
TEST_F(FreeImageToolsBmpLoad, readsRunLengthCodesAfterEveryInfoHeader)
{
    const std::string table4 = bgra(pureRed, 0) + bgra(pureGreen, 0) + bgra(pureBlue, 0) + bgra(darkBlue, 0);
    // Rows from the bottom: blue and dark blue, then red and green.
    const std::string runs8 = bytesOf({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1});
    // A 4-bit run alternates between the two indexes of its byte: 2, 0x23 paints index 2 and then
    // index 3.
    const std::string runs4 = bytesOf({2, 0x23, 0, 0, 2, 0x01, 0, 0, 0, 1});
    // A literal of 3 one-byte indexes takes a padding byte to end on an even count; at 4 bits the
    // indexes 1, 2, 3 fill 0x12 and 0x30, which is even already. In the move case, a blue pixel is
    // painted at the bottom left, 0, 2, 0, 1 goes straight up a row, and dark blue lands at the
    // top right; the two pixels passed over show index 0, red.
    const struct {
        const char* name;
        SBmpForm form;
        std::string codes;
        Pixels expected;
    } cases[] = {
        {"RLE8, 40-byte header",
         SBmpForm().withBits(8).withCompression(1).withColours(table4, 4),
         runs8,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"RLE8, 124-byte header",
         SBmpForm().withHeader(124).withBits(8).withCompression(1).withColours(table4, 4),
         runs8,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"RLE4, 40-byte header",
         SBmpForm().withBits(4).withCompression(2).withColours(table4, 4),
         runs4,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"RLE4, 108-byte header",
         SBmpForm().withHeader(108).withBits(4).withCompression(2).withColours(table4, 4),
         runs4,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"RLE8 literal indexes, an odd count padded",
         SBmpForm().withSize(3, 1).withBits(8).withCompression(1).withColours(table4, 4),
         bytesOf({0, 3, 1, 2, 3, 0, 0, 1}),
         {pureGreen, pureBlue, darkBlue}},
        {"RLE4 literal indexes",
         SBmpForm().withSize(3, 1).withBits(4).withCompression(2).withColours(table4, 4),
         bytesOf({0, 3, 0x12, 0x30, 0, 1}),
         {pureGreen, pureBlue, darkBlue}},
        {"a move and an early end leave index 0",
         SBmpForm().withBits(8).withCompression(1).withColours(table4, 4),
         bytesOf({1, 2, 0, 2, 0, 1, 1, 3, 0, 1}),
         {pureRed, darkBlue, pureBlue, pureRed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The width is passed because the two literal cases are 3 x 1, not 2 x 2 like the others.
        expectLoads("a.bmp", bmpFile(c.form, c.codes), 0, c.expected, c.form.width);
    }
}

TEST_F(FreeImageToolsBmpLoad, refusesFormsItCannotDecodeRight)
{
    // 8 bytes a row are two 32-bit pixels, and also two 24-bit pixels padded to a multiple of 4,
    // so these rows fill the picture in either depth and a refusal comes from the header.
    const std::string rows32 = bmpRows({std::string(8, '\x40'), std::string(8, '\x40')}, 2);
    const std::string rows16 = bmpRows({std::string(4, '\x40'), std::string(4, '\x40')}, 2);
    const std::string table2 = bgra(pureRed, 0) + bgra(pureGreen, 0);
    const SBmpForm rle8 = SBmpForm().withBits(8).withCompression(1).withColours(table2, 2);
    std::string pixelsInHeader = bmpFile(SBmpForm().withBits(32), rows32);
    // The pixel offset is the 4 bytes at position 10. 20 falls inside the headers, which take 14 +
    // 40 = 54 bytes.
    pixelsInHeader.replace(10, 4, littleEndian(20, 4));
    const std::string emptyTable = bmpFile(SBmpForm().withBits(8), bmpRows({bytesOf({0, 1}), bytesOf({1, 0})}, 2));
    // Among the masks, 0xFF00FF00 is two separate groups of bits, 0xFFFF0000 shares bits with
    // 0x00FF0000, an alpha of 0xFFFF covers green and blue, and 0x1F0000 lies above the 16 bits of
    // a pixel.
    const struct {
        const char* name;
        // The run-length cases break a 2 x 2 picture: a run of 3 and a literal of 3 in a row of 2,
        // and a move up by 3 rows. The last case paints all four pixels, but its codes stop with
        // neither an end of row nor an end of picture after the top row.
        std::string bytes;
    } cases[] = {
        {"a mask with a gap",
         bmpFile(SBmpForm().withBits(32).withMasks({0xFF00FF00, 0x00FF0000, 0x000000FF}), rows32)},
        {"overlapping masks",
         bmpFile(SBmpForm().withBits(32).withMasks({0xFFFF0000, 0x00FF0000, 0x000000FF}), rows32)},
        {"an alpha mask over a colour",
         bmpFile(SBmpForm().withHeader(56).withBits(32).withMasks({0xFF0000, 0xFF00, 0xFF, 0xFFFF}), rows32)},
        {"a mask past 16 bits", bmpFile(SBmpForm().withBits(16).withMasks({0x1F0000, 0x07E0, 0x001F}), rows16)},
        {"no colour mask", bmpFile(SBmpForm().withHeader(56).withBits(32).withMasks({0, 0, 0, 0xFF000000}), rows32)},
        {"alpha bit fields in a 52-byte header",
         bmpFile(SBmpForm().withHeader(52).withBits(32).withMasks(masks888, 6), rows32)},
        {"24-bit bit fields", bmpFile(SBmpForm().withBits(24).withMasks(masks888), rows32)},
        {"JPEG pixels", bmpFile(SBmpForm().withBits(24).withCompression(4), rows32)},
        {"a 64-byte header", bmpFile(SBmpForm().withHeader(64).withBits(24), rows32)},
        {"a negative width", bmpFile(SBmpForm().withSize(-2, 2).withBits(24), rows32)},
        {"rows from the top, run-length coded",
         bmpFile(SBmpForm().withSize(2, -2).withBits(8).withCompression(1).withColours(table2, 2),
                 bytesOf({2, 0, 0, 1}))},
        {"RLE8 of 4-bit pixels",
         bmpFile(SBmpForm().withBits(4).withCompression(1).withColours(table2, 2), bytesOf({2, 0, 0, 1}))},
        {"pixels inside the headers", pixelsInHeader},
        {"no colour table", emptyTable},
        {"not a BMP", "BA" + bmpFile(SBmpForm().withBits(24), rows32).substr(2)},
        {"a run past the row's end", bmpFile(rle8, bytesOf({3, 1, 0, 0, 2, 1, 0, 1}))},
        {"literal indexes past the row's end", bmpFile(rle8, bytesOf({0, 3, 1, 1, 1, 0, 0, 1}))},
        {"a move past the top", bmpFile(rle8, bytesOf({0, 2, 0, 3, 0, 1}))},
        {"codes that end before the picture", bmpFile(rle8, bytesOf({2, 1, 0, 0, 2, 1}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused("a.bmp", c.bytes);
    }
    EXPECT_TRUE(log->entries.empty());
}

// Regression: a BMP whose pixel offset is 0 was refused; the pixels follow
// the headers, the masks and the colour table.
TEST_F(FreeImageToolsBmpLoad, readsPixelsAfterTheHeadersWhenTheirOffsetIs0)
{
    const Pixels opaque = {pureRed, pureGreen, pureBlue, darkBlue};
    const std::string table4 = bgra(pureRed, 0) + bgra(pureGreen, 0) + bgra(pureBlue, 0) + bgra(darkBlue, 0);
    // A colour count of 0 stands for the full table, 16 entries at 4 bits. The 12 unused ones are
    // filled so that the table has its whole 64 bytes before the pixels.
    const std::string table16 = table4 + std::string(4 * 12, '\x7F');
    const std::vector<std::string> indexRows = {bytesOf({0, 1}), bytesOf({2, 3})};
    const std::vector<std::string> rows24 = {bgr(pureRed) + bgr(pureGreen), bgr(pureBlue) + bgr(darkBlue)};
    const std::vector<std::string> rowsAlpha = {bgra(pureRed, 255) + bgra(pureGreen, 128),
                                                bgra(pureBlue, 0) + bgra(darkBlue, 255)};
    // The start of the pixels has to be worked out from what precedes them. Plain 24 bits start at
    // 14 + 40 = 54 and a 124-byte header puts them at 138. Four masks after a 40-byte header, or 4
    // table colours, add 16 bytes and give 70; the core header with 256 entries of 3 bytes gives
    // 14 + 12 + 768 = 794. A wrong sum would read header or table bytes as colours.
    const struct {
        const char* name;
        SBmpForm form;
        std::string pixels;
        int32_t alphaBits;
        Pixels expected;
    } cases[] = {
        {"24 bits", SBmpForm().withBits(24).withPixelOffsetZero(), bmpRows(rows24, 2), 0, opaque},
        {"24 bits, 124-byte header", SBmpForm().withHeader(124).withBits(24).withPixelOffsetZero(),
         bmpRows(rows24, 2), 0, opaque},
        {"24 bits after an optional colour table of 4 colours",
         SBmpForm().withBits(24).withColours(table4, 4).withPixelOffsetZero(), bmpRows(rows24, 2), 0, opaque},
        {"8-bit colour table of the 4 colours used",
         SBmpForm().withBits(8).withColours(table4, 4).withPixelOffsetZero(), bmpRows(indexRows, 2), 0, opaque},
        {"4-bit colour table of all 16 colours",
         SBmpForm().withBits(4).withColours(table16, 0).withPixelOffsetZero(),
         bmpRows({bytesOf({0x01}), bytesOf({0x23})}, 2), 0, opaque},
        {"8-bit colour table of 3-byte entries, core header",
         SBmpForm().withHeader(12).withBits(8).withPixelOffsetZero().withColours(
             bgr(pureRed) + bgr(pureGreen) + bgr(pureBlue) + bgr(darkBlue) + std::string(3 * 252, '\0'), 0),
         bmpRows(indexRows, 2), 0, opaque},
        {"alpha bit fields after a 40-byte header",
         SBmpForm().withBits(32).withMasks(masks8888, 6).withPixelOffsetZero(),
         bmpRows(rowsAlpha, 2),
         8,
         {pureRed, SPixel{0, 255, 0, 128}, SPixel{255, 0, 0, 0}, darkBlue}},
        {"RLE8", SBmpForm().withBits(8).withCompression(1).withColours(table4, 4).withPixelOffsetZero(),
         bytesOf({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1}), 0, opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoads("a.bmp", bmpFile(c.form, c.pixels), c.alphaBits, c.expected);
    }
    EXPECT_TRUE(log->entries.empty());
}

// Run-length codes for a box of index 1 in a picture of index 0: moves to
// its bottom left corner (the bottom row is row 0), a run per row, and then
// the end of the picture. At 4 bits a run byte holds two indexes.
std::string boxCodes(bool fourBits, int left, int bottom, int width, int height)
{
    std::string codes;
    // A move holds each distance in one byte, so a longer way takes several codes. 270 across and
    // 215 up become 255, 215 and then 15, 0. When both distances are 0 nothing is written.
    const auto move = [&codes](int right, int up) {
        for (; right > 0 || up > 0; right -= std::min(right, 255), up -= std::min(up, 255))
            codes += bytesOf({0, 2, std::min(right, 255), std::min(up, 255)});
    };
    move(left, bottom);
    for (int row = 0; row < height; ++row) {
        // An end of row goes up one row and back to the left edge, so the way to the box has to be
        // moved again for each further row.
        if (row > 0) {
            codes += bytesOf({0, 0});
            move(left, 0);
        }
        // The count of a run is one byte, so wide boxes are split: 300 pixels become runs of 254
        // and 46.
        for (int done = 0; done < width; done += 254)
            codes += bytesOf({std::min(width - done, 254), fourBits ? 0x11 : 1});
    }
    // The end of the picture comes right after the box's last row; the rows above it have no codes
    // and must come out as index 0.
    return codes + bytesOf({0, 1});
}

// Regression: run-length BMPs of ordinary sizes whose moves and early end
// skip most pixels were refused: the screen asked for 2 bytes of codes per
// 255 pixels of the whole picture.
TEST_F(FreeImageToolsBmpLoad, readsRunLengthPicturesWhoseMovesAndEndSkipMostPixels)
{
    const SPixel white{255, 255, 255, 255};
    const std::string table2 = bgra(white, 0) + bgra(pureBlue, 0);
    // The first case takes 600 bytes of codes: 8 for the opening moves, 100 for the 50 runs, 490
    // for the 49 row ends with their moves, and 2 for the end. Its 307,200 pixels need 300 bytes
    // at 1024 pixels a byte, but would need about 2,410 at 2 bytes per 255 pixels.
    const struct {
        const char* name;
        int32_t width;
        int32_t height;
        uint16_t bits;
        int left;
        int bottom;
        int boxWidth;
        int boxHeight;
    } cases[] = {
        {"RLE8, 640 x 480", 640, 480, 8, 270, 215, 100, 50},
        {"RLE4, 640 x 480", 640, 480, 4, 270, 215, 100, 50},
        {"RLE8, 1600 x 1200, a box near the top right", 1600, 1200, 8, 1200, 1100, 300, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SBmpForm form = SBmpForm()
                                  .withSize(c.width, c.height)
                                  .withBits(c.bits)
                                  .withCompression(c.bits == 8 ? 1 : 2)
                                  .withColours(table2, 2);
        testsupport::writeText(path("a.bmp"),
                               bmpFile(form, boxCodes(c.bits == 4, c.left, c.bottom, c.boxWidth, c.boxHeight)));
        const korvo::P<korvo::gui::IImage> image = tools->loadImage(*uri("a.bmp"), nullptr);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->getSize(), (korvo::CSize{c.width, c.height}));
        int64_t wrongPixels = 0;
        for (int32_t y = 0; y < c.height; ++y) {
            // The image counts rows from the top and boxCodes from the bottom, so y = 0 is row 479
            // of a picture 480 high.
            const int32_t row = c.height - 1 - y;
            for (int32_t x = 0; x < c.width; ++x) {
                const bool inBox =
                    x >= c.left && x < c.left + c.boxWidth && row >= c.bottom && row < c.bottom + c.boxHeight;
                const SPixel got = pixelAt(*image, x, y);
                // The comparison adds 1 for a wrong pixel and 0 for a right one. Alpha is replaced
                // by 255, so only colours are judged. Counting first gives one failure for the
                // picture instead of one for each pixel.
                wrongPixels += SPixel{got.blue, got.green, got.red, 255} != (inBox ? pureBlue : white);
            }
        }
        EXPECT_EQ(wrongPixels, 0);
        EXPECT_TRUE(tools->loadThumbnail(*uri("a.bmp"), 80));
    }
    EXPECT_TRUE(log->entries.empty());
}

}

namespace {

// A file met in use: RLE8, 16000 x 16000 pixels, a table of 2 colours and
// one code, the end of the picture.
const uint8_t endOfPictureRle8[] = {0x42, 0x4d, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3e, 0x00, 0x00,
                                    0x00, 0x28, 0x00, 0x00, 0x00, 0x80, 0x3e, 0x00, 0x00, 0x80, 0x3e, 0x00, 0x00,
                                    0x01, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x13,
                                    0x0b, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x35, 0x61, 0x1f, 0x00, 0x00, 0x01};

// RLE4, 16000 x 16000 pixels, 16 colours, a run of 4 pixels and the end.
std::string endOfPictureRle4()
{
    const uint8_t start[] = {0x42, 0x4d, 0x7a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x76, 0x00, 0x00,
                             0x00, 0x28, 0x00, 0x00, 0x00, 0x80, 0x3e, 0x00, 0x00, 0x80, 0x3e, 0x00, 0x00,
                             0x01, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x13,
                             0x0b, 0x00, 0x00, 0x13, 0x0b, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00};
    std::string file(reinterpret_cast<const char*>(start), sizeof start);
    // Zeros fill up the colour table to where the codes begin: 14 + 40 + 16 * 4 = 118 bytes, which
    // is 0x76.
    file.resize(0x76, '\0');
    return file + bytesOf({0x04, 0x11, 0x00, 0x01});
}

// Regression: run-length BMPs of a few bytes that declare 16000 x 16000
// pixels cost 2 GB to open and 1 GB and seconds for each thumbnail, and
// one of 250 KB of moves that move nothing still did. The codes up to the
// end of the picture may stand for at most 1024 pixels a byte, whatever
// moves and ends skip, and a code's bytes count only as far as it paints or
// skips 64 pixels a byte; bytes after the end do not count.
TEST_F(FreeImageToolsBmpLoad, refusesRunLengthCodesTooFewForThePicturesPixels)
{
    const std::string table2 = bgra(pureRed, 0) + bgra(pureGreen, 0);
    // 192,000 pixels, which need 188 bytes of codes.
    const SBmpForm form = SBmpForm().withSize(640, 300).withBits(8).withCompression(1).withColours(table2, 2);
    // 256,000,000 pixels from a form that takes only a few dozen bytes of headers and table, so
    // the size of the codes decides alone.
    const SBmpForm largest = SBmpForm().withSize(16000, 16000).withBits(8).withCompression(1).withColours(table2, 2);
    const auto repeatedCodes = [](const std::string& codes, int count) {
        std::string all;
        for (int index = 0; index < count; ++index)
            all += codes;
        return all;
    };
    // Moves up a row each.
    const std::string moves46 = repeatedCodes(bytesOf({0, 2, 0, 1}), 46);
    // 256,000,000 pixels: 250,000 bytes of codes at 1024 pixels a byte.
    const std::string stillMoves = repeatedCodes(bytesOf({0, 2, 0, 0}), 62500);
    // In rows of 15,625 moves a pixel across, which an end of row ends.
    const std::string pixelMoves = repeatedCodes(repeatedCodes(bytesOf({0, 2, 1, 0}), 15625) + bytesOf({0, 0}), 4);
    // The 46 moves take 184 bytes, and each passes over a row of 640 pixels, enough for its 4
    // bytes to count in full. An end of picture makes 186, just under the 188 needed; an end of
    // row in between makes exactly 188. The 300 row ends load without an end of picture, since the
    // last of them finishes the top row.
    const struct {
        const char* name;
        // 62,500 moves of 4 bytes reach 250,000 bytes, but a move by 0, 0 passes over no pixel and
        // so counts for nothing. Moves of one pixel count for 1/64 byte each, under 1,000 bytes
        // for all 62,500. They are split into rows of 15,625 to stay inside the width of 16,000.
        std::string bytes;
        // Moves that go nowhere neither help nor harm: in front of codes worth 186 bytes the file
        // is still refused, and behind codes that already suffice it still loads.
        bool loads;
    } cases[] = {
        {"RLE8, 16000 x 16000, an end of picture",
         std::string(reinterpret_cast<const char*>(endOfPictureRle8), sizeof endOfPictureRle8), false},
        {"RLE4, 16000 x 16000, a run and an end of picture", endOfPictureRle4(), false},
        {"a run and an end", bmpFile(form, bytesOf({4, 1, 0, 1})), false},
        {"an end and bytes after it", bmpFile(form, bytesOf({0, 1}) + std::string(4000, '\0')), false},
        {"186 bytes: moves and an end", bmpFile(form, moves46 + bytesOf({0, 1})), false},
        {"188 bytes: moves, an end of row and an end", bmpFile(form, moves46 + bytesOf({0, 0, 0, 1})), true},
        {"an end of every row", bmpFile(form, repeatedCodes(bytesOf({0, 0}), 300)), true},
        {"16000 x 16000, 250 KB of moves that move nothing and an end",
         bmpFile(largest, stillMoves + bytesOf({0, 1})), false},
        {"16000 x 16000, 250 KB of moves a pixel to the right and an end",
         bmpFile(largest, pixelMoves + bytesOf({0, 1})), false},
        {"moves that move nothing before the codes that do", bmpFile(form, stillMoves + moves46 + bytesOf({0, 1})),
         false},
        {"moves that move nothing after the codes that do",
         bmpFile(form, moves46 + bytesOf({0, 0}) + stillMoves + bytesOf({0, 1})), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("a.bmp"), c.bytes);
        EXPECT_EQ(tools->loadImage(*uri("a.bmp"), nullptr) != nullptr, c.loads);
        // The thumbnail has to give the same answer as the full load, so that neither way in
        // accepts a file the other refuses.
        EXPECT_EQ(tools->loadThumbnail(*uri("a.bmp"), 80) != nullptr, c.loads);
    }
    EXPECT_TRUE(log->entries.empty());
}

// The file is read a chunk at a time: rows and run-length codes that
// straddle a chunk's end decode as those inside one.
TEST_F(FreeImageToolsBmpLoad, readsPicturesWhoseFilesSpanManyReadChunks)
{
    // Pixels are computed from their position, so the same function builds the file and later
    // gives the expected value at each place.
    const auto opaque = [](int32_t x, int32_t y) { return spanningPixel(x, y, false); };
    const auto withAlpha = [](int32_t x, int32_t y) { return spanningPixel(x, y, true); };
    std::vector<std::string> rows24;
    std::vector<std::string> rows32;
    for (int32_t y = 0; y < spanningHeight; ++y) {
        std::string row24;
        std::string row32;
        for (int32_t x = 0; x < spanningWidth; ++x) {
            row24 += bgr(opaque(x, y));
            row32 += bgra(withAlpha(x, y), withAlpha(x, y).alpha);
        }
        rows24.push_back(row24);
        rows32.push_back(row32);
    }
    // Index i is the colour (i, 255 - i, i * 7); literal runs of 255
    // indexes and fewer, rows from the bottom.
    std::string table256;
    // The third byte is 7 times the index, cut to its low 8 bits: index 100 gives 700, which
    // leaves 188. Every index therefore has a colour of its own, and a wrong index shows.
    for (int index = 0; index < 256; ++index)
        table256 += bytesOf({index, 255 - index, (index * 7) & 0xFF, 0});
    // The indexes shift by 3 from one row to the next, so a row read from its neighbour's place
    // gives wrong colours.
    const auto indexAt = [](int32_t x, int32_t y) { return (x + 3 * y) & 0xFF; };
    const auto indexed = [&](int32_t x, int32_t y) {
        const int index = indexAt(x, y);
        return SPixel{static_cast<uint8_t>(index), static_cast<uint8_t>(255 - index),
                      static_cast<uint8_t>((index * 7) & 0xFF), 255};
    };
    std::string runs;
    // Run-length rows are stored from the bottom, so y counts down while the codes are written.
    for (int32_t y = spanningHeight - 1; y >= 0; --y) {
        for (int32_t x = 0; x < spanningWidth;) {
            const int count = std::min(255, spanningWidth - x);
            // A literal needs a count of at least 3, because 0, 1 and 2 after a zero byte mean end
            // of row, end of picture and move. The spanning width must therefore not leave 1 or 2
            // pixels after its runs of 255.
            runs += bytesOf({0, count});
            for (int position = 0; position < count; ++position)
                runs += bytesOf({indexAt(x + position, y)});
            // Literals are padded to an even number of bytes, so a run of 255 gets one zero byte.
            // Without it, the decoder would take the codes that follow one byte out of step.
            runs += std::string(count % 2, '\0');
            x += count;
        }
        runs += bytesOf({0, 0});
    }
    runs += bytesOf({0, 1});
    // For rows from the top, the negative height goes to both the header and bmpRows; if only one
    // had it, the picture would be upside down.
    const struct {
        const char* name;
        std::string file;
        int32_t alphaBits;
        PixelFunction pixel;
    } cases[] = {
        {"24 bits, rows from the bottom",
         bmpFile(SBmpForm().withSize(spanningWidth, spanningHeight), bmpRows(rows24, spanningHeight)), 0, opaque},
        {"24 bits, rows from the top",
         bmpFile(SBmpForm().withSize(spanningWidth, -spanningHeight), bmpRows(rows24, -spanningHeight)), 0, opaque},
        {"32 bits with alpha",
         bmpFile(SBmpForm().withSize(spanningWidth, spanningHeight).withBits(32), bmpRows(rows32, spanningHeight)),
         8, withAlpha},
        {"RLE8 literal runs",
         bmpFile(SBmpForm()
                     .withSize(spanningWidth, spanningHeight)
                     .withBits(8)
                     .withCompression(1)
                     .withColours(table256, 256),
                 runs),
         0, indexed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is passed as a positive height even for the case whose header holds a negative
        // one, because the sign only tells the order of the rows.
        expectLoadsLarge("large.bmp", c.file, c.alphaBits, c.pixel, {spanningWidth, spanningHeight});
    }
}

}
