/*
 * Builds TGA files in memory and checks that each one loads with the expected alpha depth and
 * pixels, or is refused. Small helpers produce the colour map entries, indexes and run-length
 * packet headers. Each test lists its cases in a table, joins the pieces with tgaFile under a
 * header described by STgaForm, and passes the bytes to expectLoads, expectLoadsLarge or
 * expectRefused. Expected pixels are listed from the top left, row by row, whatever order the file
 * stores them in. The forms that set no size describe a picture of 2 by 2 pixels, which is why
 * four values recur throughout.
 */
#include "PictureFormFixture.h"
#include "lumivex/image/PictureToolsFixture.h"

namespace {

using namespace picturetest;

class FreeImageToolsTgaLoad : public PictureFormTest {};

// Image types of the TGA header. A run-length type is its raw counterpart plus 8, so 1, 2 and 3
// become 9, 10 and 11.
constexpr uint8_t tgaColourMapped = 1;
constexpr uint8_t tgaTrueColour = 2;
constexpr uint8_t tgaGrey = 3;
constexpr uint8_t tgaRunLengthColourMapped = 9;
constexpr uint8_t tgaRunLengthTrueColour = 10;
constexpr uint8_t tgaRunLengthGrey = 11;
// Descriptors: rows from the top or the bottom, with 8 alpha bits.
constexpr uint8_t fromTopWithAlpha = 0x28;
// The low four bits count the alpha bits, 0x20 puts the first row at the top and 0x10 starts each
// row at the right. The bare 0x00, 0x10 and 0x30 used further down therefore declare no alpha
// bits.
constexpr uint8_t fromBottomWithAlpha = 0x08;

std::string entries24()
{
    return bgr(pureRed) + bgr(pureGreen) + bgr(pureBlue) + bgr(darkBlue);
}

// Packs three 5-bit levels, each 0 to 31, into one word with red highest: (1, 2, 3) gives 1024 +
// 64 + 3 = 1091. Bit 15 stays clear, yet the tests expect opaque pixels, so that bit must not be
// taken for alpha when the descriptor declares none.
std::string entry16(uint32_t red5, uint32_t green5, uint32_t blue5)
{
    return littleEndian(red5 << 10 | green5 << 5 | blue5, 2);
}

// Serves both 15-bit and 16-bit maps, since a 15-bit entry also takes two bytes and has the same
// layout.
std::string entries16()
{
    return entry16(31, 0, 0) + entry16(0, 31, 0) + entry16(0, 0, 31) + entry16(1, 2, 3);
}

// The four indexes from the map's first one, raw.
std::string indexesFrom(int first)
{
    // Each index is one byte, so first may be at most 252. An index counts from 0 and not from the
    // map's first entry: with a map that starts at 39, byte 39 means the first stored entry.
    return bytesOf({first, first + 1, first + 2, first + 3});
}

// A run-length packet of `count` values that follow it.
std::string rawPacket(int count)
{
    // The header byte holds the count less one with its top bit clear, so 4 values give 3. Count
    // must lie between 1 and 128, as 129 would set the top bit and turn the packet into a run.
    return bytesOf({count - 1});
}

// A run-length packet of `count` pixels of the value that follows it.
std::string runPacket(int count)
{
    // The set top bit marks a run: 3 pixels give 0x80 | 2 = 0x82. Only one value follows, however
    // long the run is. Count must lie between 1 and 128 here too.
    return bytesOf({0x80 | (count - 1)});
}

// The top row is red and green, the bottom row blue and dark blue. All four differ, so a swapped
// row, column or index shows up as a mismatch.
const Pixels fourTgaColours = {pureRed, pureGreen, pureBlue, darkBlue};

std::string fourTgaColourBytes()
{
    return bgr(pureRed) + bgr(pureGreen) + bgr(pureBlue) + bgr(darkBlue);
}

// Regression: FreeImage placed a colour map that starts at an index other
// than 0 at the wrong indexes (wrong colours), left 15-bit entries grey, and
// read the colour map of a true-colour or grey picture as its pixels or as
// its grey levels.
TEST_F(FreeImageToolsTgaLoad, readsColourMapsWhereverTheyStart)
{
    // The pixel that entry16(1, 2, 3) must become, listed as blue, green, red, alpha. Each 5-bit
    // level is scaled by 255 / 31 and rounded: 3 gives 24.7 and so 25, 2 gives 16.5 and so 16, 1
    // gives 8.2 and so 8. Truncating would turn the 25 into 24.
    const SPixel darkBlue16{25, 16, 8, 255};
    const SPixel halfGreen{0, 255, 0, 128};
    // The 0x7F bytes are filler that must never show in the picture. The maps of 300 entries hold
    // 4 real ones and 296 fillers; from index 250 only the first 6 can be reached by an 8-bit
    // index, but all 900 bytes must be passed over to find the pixels. The true-colour and grey
    // cases have a map that the pixels don't use, which must be skipped in the same way.
    const struct {
        const char* name;
        STgaForm form;
        std::string colourMap;
        std::string pixels;
        int32_t alphaBits;
        Pixels expected;
    } cases[] = {
        {"a map from index 0",
         STgaForm().withType(tgaColourMapped, 8).withColourMap(0, 4, 24),
         entries24(),
         indexesFrom(0),
         0,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"a map from index 39",
         STgaForm().withType(tgaColourMapped, 8).withColourMap(39, 4, 24),
         entries24(),
         indexesFrom(39),
         0,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"a map from index 39, run-length coded",
         STgaForm().withType(tgaRunLengthColourMapped, 8).withColourMap(39, 4, 24),
         entries24(),
         bytesOf({3}) + indexesFrom(39),
         0,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"16-bit entries from index 5",
         STgaForm().withType(tgaColourMapped, 8).withColourMap(5, 4, 16),
         entries16(),
         indexesFrom(5),
         0,
         {pureRed, pureGreen, pureBlue, darkBlue16}},
        {"15-bit entries",
         STgaForm().withType(tgaColourMapped, 8).withColourMap(0, 4, 15),
         entries16(),
         indexesFrom(0),
         0,
         {pureRed, pureGreen, pureBlue, darkBlue16}},
        {"32-bit entries from index 2",
         STgaForm().withType(tgaColourMapped, 8).withColourMap(2, 4, 32).withDescriptor(0x28),
         bgra(pureRed, 255) + bgra(pureGreen, 128) + bgra(pureBlue, 255) + bgra(darkBlue, 255),
         indexesFrom(2),
         8,
         {pureRed, halfGreen, pureBlue, darkBlue}},
        {"a map longer than 8-bit indexes reach",
         STgaForm().withType(tgaColourMapped, 8).withColourMap(0, 300, 24),
         entries24() + std::string(3 * 296, '\x7F'),
         indexesFrom(0),
         0,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"a map from index 250 cut at 256",
         STgaForm().withType(tgaColourMapped, 8).withColourMap(250, 300, 24),
         entries24() + std::string(3 * 296, '\x7F'),
         indexesFrom(250),
         0,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"a true-colour picture with a colour map",
         STgaForm().withType(2, 24).withColourMap(0, 3, 24),
         std::string(9, '\x7F'),
         bgr(pureRed) + bgr(pureGreen) + bgr(pureBlue) + bgr(darkBlue),
         0,
         {pureRed, pureGreen, pureBlue, darkBlue}},
        {"a grey picture with a colour map",
         STgaForm().withType(tgaGrey, 8).withColourMap(0, 4, 24),
         entries24(),
         bytesOf({0, 255, 128, 30}),
         0,
         {SPixel{0, 0, 0, 255}, SPixel{255, 255, 255, 255}, SPixel{128, 128, 128, 255}, SPixel{30, 30, 30, 255}}},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure message, since every case fails at the same source
        // line.
        SCOPED_TRACE(c.name);
        expectLoads("a.tga", tgaFile(c.form, c.colourMap, c.pixels), c.alphaBits, c.expected);
    }
    // Loading these pictures must leave no entry in the log.
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(FreeImageToolsTgaLoad, refusesColourMapsItCannotRead)
{
    // An 8-bit index ends at 255, so a map that starts at 256 has no entry a pixel could name. The
    // other cases lack entries altogether, or use an entry or index size that the loader doesn't
    // accept.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a map from index 256",
         tgaFile(STgaForm().withType(tgaColourMapped, 8).withColourMap(256, 4, 24), entries24(), indexesFrom(0))},
        {"a colour-mapped picture without a map",
         tgaFile(STgaForm().withType(tgaColourMapped, 8), "", indexesFrom(0))},
        {"a map of no entries",
         tgaFile(STgaForm().withType(tgaColourMapped, 8).withColourMap(0, 0, 24), "", indexesFrom(0))},
        {"8-bit entries",
         tgaFile(STgaForm().withType(tgaColourMapped, 8).withColourMap(0, 4, 8), indexesFrom(0), indexesFrom(0))},
        {"16-bit indexes",
         tgaFile(STgaForm().withType(tgaColourMapped, 16).withColourMap(0, 4, 24), entries24(),
                 wordBytes({0, 1, 2, 3}, 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused("a.tga", c.bytes);
    }
    // A refusal is reported through the result alone and adds no log entry either.
    EXPECT_TRUE(log->entries.empty());
}

// Regression: a 32-bit TGA whose alpha bytes are all 0 loaded fully
// transparent (a black box and a blank thumbnail), also when its descriptor
// declares no alpha bits; so did a colour-mapped one with 32-bit entries.
TEST_F(FreeImageToolsTgaLoad, readsAlphaOnlyWhereDeclaredAndNotZeroEverywhere)
{
    const std::string zeroAlpha = bgra(pureRed, 0) + bgra(pureGreen, 0) + bgra(pureBlue, 0) + bgra(darkBlue, 0);
    // Blue has alpha 0 among other values that aren't 0. Where alpha is declared it must stay
    // fully transparent, because only a picture whose alpha is 0 everywhere is treated as opaque.
    const std::string someAlpha =
        bgra(pureRed, 255) + bgra(pureGreen, 128) + bgra(pureBlue, 0) + bgra(darkBlue, 255);
    const Pixels translucent = {pureRed, SPixel{0, 255, 0, 128}, SPixel{255, 0, 0, 0}, darkBlue};
    // The shared forms keep their default descriptor, which declares no alpha bits. Cases that
    // need another descriptor change a copy, so the remaining cases still test the undeclared one.
    const STgaForm raw32 = STgaForm().withType(tgaTrueColour, 32);
    const STgaForm runLength32 = STgaForm().withType(tgaRunLengthTrueColour, 32);
    const STgaForm mapped32 = STgaForm().withType(tgaColourMapped, 8).withColourMap(0, 4, 32);
    // Alpha counts only if the descriptor declares it and at least one value isn't 0; otherwise
    // the picture is opaque and alphaBits is 0. For colour-mapped cases the alpha bytes sit in the
    // map entries, so someAlpha and zeroAlpha are passed as the map. The last case declares alpha
    // bits that its 24-bit pixels have no byte for, and also loads as opaque.
    const struct {
        const char* name;
        STgaForm form;
        std::string colourMap;
        std::string pixels;
        int32_t alphaBits;
        Pixels expected;
    } cases[] = {
        {"32 bits, no alpha bits, every alpha 0", raw32, "", zeroAlpha, 0, fourTgaColours},
        {"32 bits, no alpha bits, alpha bytes set", raw32, "", someAlpha, 0, fourTgaColours},
        {"32 bits, 8 alpha bits, every alpha 0", STgaForm(raw32).withDescriptor(fromTopWithAlpha), "", zeroAlpha, 0,
         fourTgaColours},
        {"32 bits, 8 alpha bits", STgaForm(raw32).withDescriptor(fromTopWithAlpha), "", someAlpha, 8, translucent},
        {"32 bits from the bottom, 8 alpha bits, every alpha 0", STgaForm(raw32).withDescriptor(fromBottomWithAlpha),
         "", bgra(pureBlue, 0) + bgra(darkBlue, 0) + bgra(pureRed, 0) + bgra(pureGreen, 0), 0, fourTgaColours},
        {"32 bits run-length coded, 8 alpha bits, every alpha 0",
         STgaForm(runLength32).withDescriptor(fromTopWithAlpha), "", rawPacket(4) + zeroAlpha, 0, fourTgaColours},
        {"32 bits run-length coded, no alpha bits", runLength32, "", rawPacket(4) + someAlpha, 0, fourTgaColours},
        {"32 bits run-length coded, 8 alpha bits", STgaForm(runLength32).withDescriptor(fromTopWithAlpha), "",
         rawPacket(4) + someAlpha, 8, translucent},
        {"32-bit entries, no alpha bits", mapped32, someAlpha, indexesFrom(0), 0, fourTgaColours},
        {"32-bit entries, 8 alpha bits, every alpha 0", STgaForm(mapped32).withDescriptor(fromTopWithAlpha),
         zeroAlpha, indexesFrom(0), 0, fourTgaColours},
        {"32-bit entries, 8 alpha bits", STgaForm(mapped32).withDescriptor(fromTopWithAlpha), someAlpha,
         indexesFrom(0), 8, translucent},
        {"24 bits, 8 alpha bits", STgaForm().withDescriptor(fromTopWithAlpha), "", fourTgaColourBytes(), 0,
         fourTgaColours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoads("a.tga", tgaFile(c.form, c.colourMap, c.pixels), c.alphaBits, c.expected);
    }
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(FreeImageToolsTgaLoad, readsEveryPixelFormInEveryRowOrder)
{
    const auto grey = [](uint8_t level) { return SPixel{level, level, level, 255}; };
    const std::string words16 = entry16(31, 0, 0) + entry16(0, 31, 0) + entry16(0, 0, 31) + entry16(1, 2, 3);
    const SPixel darkBlue16{25, 16, 8, 255};
    // Pixels are written in file order and expected in screen order. With 0x10 the file starts at
    // the bottom right: in the last case the run fills the bottom row with dark blue, then red
    // lands at the top right and blue at the top left. Packets may also cross rows, as where 3 raw
    // values fill the first row and begin the second.
    const struct {
        const char* name;
        STgaForm form;
        std::string pixels;
        Pixels expected;
    } cases[] = {
        {"24 bits, rows from the bottom", STgaForm().withDescriptor(0x00),
         bgr(pureBlue) + bgr(darkBlue) + bgr(pureRed) + bgr(pureGreen), fourTgaColours},
        {"24 bits, rows from the right", STgaForm().withDescriptor(0x30),
         bgr(pureGreen) + bgr(pureRed) + bgr(darkBlue) + bgr(pureBlue), fourTgaColours},
        {"24 bits, rows from the bottom and the right", STgaForm().withDescriptor(0x10),
         bgr(darkBlue) + bgr(pureBlue) + bgr(pureGreen) + bgr(pureRed), fourTgaColours},
        {"15 bits", STgaForm().withType(tgaTrueColour, 15), words16, {pureRed, pureGreen, pureBlue, darkBlue16}},
        {"16 bits", STgaForm().withType(tgaTrueColour, 16), words16, {pureRed, pureGreen, pureBlue, darkBlue16}},
        {"16 bits run-length coded",
         STgaForm().withType(tgaRunLengthTrueColour, 16),
         runPacket(3) + entry16(31, 0, 0) + rawPacket(1) + entry16(0, 0, 31),
         {pureRed, pureRed, pureRed, pureBlue}},
        {"grey levels",
         STgaForm().withType(tgaGrey, 8),
         bytesOf({0, 255, 128, 30}),
         {grey(0), grey(255), grey(128), grey(30)}},
        {"grey levels run-length coded",
         STgaForm().withType(tgaRunLengthGrey, 8),
         runPacket(2) + bytesOf({70}) + rawPacket(2) + bytesOf({255, 128}),
         {grey(70), grey(70), grey(255), grey(128)}},
        {"24 bits run-length coded, packets across rows", STgaForm().withType(tgaRunLengthTrueColour, 24),
         rawPacket(3) + bgr(pureRed) + bgr(pureGreen) + bgr(pureBlue) + runPacket(1) + bgr(darkBlue),
         fourTgaColours},
        {"24 bits run-length coded, rows from the bottom and the right",
         STgaForm().withType(tgaRunLengthTrueColour, 24).withDescriptor(0x10),
         runPacket(2) + bgr(darkBlue) + rawPacket(2) + bgr(pureRed) + bgr(pureBlue),
         {pureBlue, pureRed, darkBlue, darkBlue}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoads("a.tga", tgaFile(c.form, "", c.pixels), 0, c.expected);
    }
    EXPECT_TRUE(log->entries.empty());
}

// Regression: a run-length packet that runs past the picture's end left its
// pixels inside the picture black, reported as a success.
TEST_F(FreeImageToolsTgaLoad, readsThePixelsInsideAPacketThatRunsPastTheEnd)
{
    const SPixel teal{90, 160, 20, 255};
    // In the 2 by 2 cases the first packet or packets leave one or two pixels to fill, and the
    // last one promises more than that. The surplus is dropped, whether or not its values are in
    // the file. The 5 by 3 case has 15 pixels under a single run of 16, and its 0x55 alpha is
    // ignored because no alpha bits are declared.
    const struct {
        const char* name;
        STgaForm form;
        std::string colourMap;
        std::string pixels;
        Pixels expected;
    } cases[] = {
        {"a run",
         STgaForm().withType(tgaRunLengthTrueColour, 24),
         "",
         runPacket(3) + bgr(pureRed) + runPacket(4) + bgr(pureBlue),
         {pureRed, pureRed, pureRed, pureBlue}},
        {"values, all in the file",
         STgaForm().withType(tgaRunLengthTrueColour, 24),
         "",
         runPacket(3) + bgr(pureRed) + rawPacket(3) + bgr(pureBlue) + bgr(pureGreen) + bgr(darkBlue),
         {pureRed, pureRed, pureRed, pureBlue}},
        {"values, the file ending after the picture's",
         STgaForm().withType(tgaRunLengthTrueColour, 24),
         "",
         runPacket(3) + bgr(pureRed) + rawPacket(3) + bgr(pureBlue),
         {pureRed, pureRed, pureRed, pureBlue}},
        {"a run of indexes",
         STgaForm().withType(tgaRunLengthColourMapped, 8).withColourMap(0, 4, 24),
         entries24(),
         rawPacket(2) + indexesFrom(0).substr(0, 2) + runPacket(5) + bytesOf({3}),
         {pureRed, pureGreen, darkBlue, darkBlue}},
        {"one run of 32 bits for the whole picture, no alpha bits",
         STgaForm().withType(tgaRunLengthTrueColour, 32).withSize(5, 3), "",
         runPacket(16) + bgra(teal, 0x55) + std::string(20, '\x55'), Pixels(15, teal)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The width is passed on because one case isn't 2 pixels wide.
        expectLoads("a.tga", tgaFile(c.form, c.colourMap, c.pixels), 0, c.expected, c.form.width);
    }
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(FreeImageToolsTgaLoad, refusesPixelsThatEndBeforeThePictureAndFormsItCannotRead)
{
    // Has 16 pixels, so a run of 15 leaves exactly one without a value.
    const STgaForm runLength8x2 = STgaForm().withType(tgaRunLengthTrueColour, 24).withSize(8, 2);
    // Unlike a packet that is too long, a pixel inside the picture without a complete value
    // refuses the whole file. The second case supplies 2 of the last pixel's 3 bytes; the third
    // announces 2 values after a run of 14 but holds one. The remaining cases carry pixel bytes
    // and are refused for their type or depth.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"packets that end before the picture", tgaFile(runLength8x2, "", runPacket(15) + bgr(pureRed))},
        {"a run whose value the file cuts",
         tgaFile(runLength8x2, "", runPacket(15) + bgr(pureRed) + runPacket(1) + bgr(pureRed).substr(0, 2))},
        {"a packet of values that ends before the picture",
         tgaFile(runLength8x2, "", runPacket(14) + bgr(pureRed) + rawPacket(2) + bgr(pureBlue))},
        {"grey levels of 16 bits", tgaFile(STgaForm().withType(tgaGrey, 16), "", wordBytes({0, 1, 2, 3}, 2))},
        {"true colour of 8 bits", tgaFile(STgaForm().withType(tgaTrueColour, 8), "", indexesFrom(0))},
        {"true colour of 20 bits", tgaFile(STgaForm().withType(tgaTrueColour, 20), "", fourTgaColourBytes())},
        {"Huffman coded pixels", tgaFile(STgaForm().withType(32, 24), "", fourTgaColourBytes())},
        {"no pixels", tgaFile(STgaForm().withType(0, 24), "", fourTgaColourBytes())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused("a.tga", c.bytes);
    }
    EXPECT_TRUE(log->entries.empty());
}

// The file is read a chunk at a time: rows and packets that straddle a
// chunk's end decode as those inside one.
TEST_F(FreeImageToolsTgaLoad, readsPicturesWhoseFilesSpanManyReadChunks)
{
    const auto opaque = [](int32_t x, int32_t y) { return spanningPixel(x, y, false); };
    const auto withAlpha = [](int32_t x, int32_t y) { return spanningPixel(x, y, true); };
    std::string raw24;
    std::string packets32;
    for (int32_t y = 0; y < spanningHeight; ++y) {
        for (int32_t x = 0; x < spanningWidth; ++x)
            raw24 += bgr(opaque(x, y));
    }
    // Raw packets of 128 pixels and runs of 3 in turn, across rows.
    const int64_t pixelCount = int64_t{spanningWidth} * spanningHeight;
    // Records each pixel as the packets encode it. A run repeats its first pixel's value, so the
    // picture differs from withAlpha inside runs and can't be checked against that function.
    std::vector<SPixel> packedPixels;
    // The inner loops advance the position, by up to 128 + 3 = 131 pixels a round. As that isn't
    // tied to the width, packets can cross row ends.
    for (int64_t at = 0; at < pixelCount;) {
        const int64_t rawCount = std::min<int64_t>(128, pixelCount - at);
        packets32 += rawPacket(static_cast<int>(rawCount));
        for (int64_t pixel = 0; pixel < rawCount; ++pixel, ++at) {
            const SPixel value =
                withAlpha(static_cast<int32_t>(at % spanningWidth), static_cast<int32_t>(at / spanningWidth));
            packets32 += bgra(value, value.alpha);
            packedPixels.push_back(value);
        }
        const int64_t runCount = std::min<int64_t>(3, pixelCount - at);
        // The raw packet may have finished the picture. A run of 0 pixels has no valid header, so
        // the loop must stop before writing one.
        if (runCount == 0)
            break;
        // Taken once, at the run's first pixel, before the loop below moves the position on.
        const SPixel value =
            withAlpha(static_cast<int32_t>(at % spanningWidth), static_cast<int32_t>(at / spanningWidth));
        packets32 += runPacket(static_cast<int>(runCount)) + bgra(value, value.alpha);
        for (int64_t pixel = 0; pixel < runCount; ++pixel, ++at)
            packedPixels.push_back(value);
    }
    // Looks up row y, column x in the recorded pixels, widening to 64 bits before multiplying so
    // that the product can't overflow 32 bits.
    const auto packed = [&](int32_t x, int32_t y) {
        return packedPixels[static_cast<size_t>(int64_t{y} * spanningWidth + x)];
    };
    const struct {
        const char* name;
        std::string file;
        int32_t alphaBits;
        PixelFunction pixel;
    } cases[] = {
        {"24 bits raw", tgaFile(STgaForm().withSize(spanningWidth, spanningHeight), "", raw24), 0, opaque},
        {"32 bits with alpha, run-length coded",
         tgaFile(STgaForm()
                     .withSize(spanningWidth, spanningHeight)
                     .withType(tgaRunLengthTrueColour, 32)
                     .withDescriptor(fromTopWithAlpha),
                 "", packets32),
         8, packed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoadsLarge("large.tga", c.file, c.alphaBits, c.pixel, {spanningWidth, spanningHeight});
    }
}

}
