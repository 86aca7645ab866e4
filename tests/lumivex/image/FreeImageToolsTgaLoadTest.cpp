/*
 * Builds small TGA files in memory and checks how their colour maps are read. A case joins a
 * header form, the bytes of a map and the bytes of the pixels; the first test names the alpha bits
 * and pixels that must come out, the second lists files that must be refused. In both the log has
 * to stay empty, so neither a load nor a refusal may write to it.
 */
#include "PictureFormFixture.h"
#include "PictureToolsFixture.h"

namespace {

using namespace picturetest;

class FreeImageToolsTgaLoad : public PictureFormTest {};

constexpr uint8_t tgaColourMapped = 1;
// The pixels of this type come in packets. The leading byte 3 in its case has the top bit clear
// and so announces 3 + 1 raw indexes.
constexpr uint8_t tgaRunLengthColourMapped = 9;
constexpr uint8_t tgaGrey = 3;

std::string entries24()
{
    // The order is that of the expected pixels: entry n colours pixel n, wherever the map starts.
    return bgr(pureRed) + bgr(pureGreen) + bgr(pureBlue) + bgr(darkBlue);
}

std::string entry16(uint32_t red5, uint32_t green5, uint32_t blue5)
{
    // Five bits a colour with red highest and the top bit left 0: (1, 2, 3) is 1024 + 64 + 3 =
    // 1091, stored as 0x43 0x04.
    return littleEndian(red5 << 10 | green5 << 5 | blue5, 2);
}

std::string entries16()
{
    // Serves the 15-bit map too, as its entries also take two bytes each.
    return entry16(31, 0, 0) + entry16(0, 31, 0) + entry16(0, 0, 31) + entry16(1, 2, 3);
}

// The four indexes from the map's first one, raw.
std::string indexesFrom(int first)
{
    // Pixels count from the map's first index and not from 0: a map from 39 is used through 39,
    // 40, 41 and 42.
    return bytesOf({first, first + 1, first + 2, first + 3});
}

// Regression: FreeImage placed a colour map that starts at an index other
// than 0 at the wrong indexes (wrong colours), left 15-bit entries grey, and
// read the colour map of a true-colour or grey picture as its pixels or as
// its grey levels.
TEST_F(FreeImageToolsTgaLoad, readsColourMapsWhereverTheyStart)
{
    // Blue 3, green 2 and red 1 of 31, scaled to 255 and rounded: 24.7 gives 25, 16.5 (just under)
    // gives 16 and 8.2 gives 8.
    const SPixel darkBlue16{25, 16, 8, 255};
    const SPixel halfGreen{0, 255, 0, 128};
    // The maps of 300 entries hold four real colours and 296 of filler, three bytes each. From
    // index 250 only six entries can be reached by a byte, 250 to 255, and the pixels use the
    // first four. Where the picture is not colour-mapped, the map has to be stepped over: its
    // bytes would otherwise turn up as pixels.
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
         STgaForm().withType(tgaColourMapped, 8).withColourMap(2, 4, 32),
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
        SCOPED_TRACE(c.name);
        expectLoads("a.tga", tgaFile(c.form, c.colourMap, c.pixels), c.alphaBits, c.expected);
    }
    // Checked once after all cases, so an entry from any of them fails here.
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(FreeImageToolsTgaLoad, refusesColourMapsThatCannotBeMadePlain)
{
    // An 8-bit index ends at 255, so a map from 256 has no entry a pixel could name, unlike the
    // one from 250 above. The other cases lack a map or its entries, or use an entry or index size
    // that is not taken.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a map from index 256",
         tgaFile(STgaForm().withType(tgaColourMapped, 8).withColourMap(256, 4, 24), entries24(), indexesFrom(0))},
        {"a colour-mapped picture without a map", tgaFile(STgaForm().withType(tgaColourMapped, 8), "", indexesFrom(0))},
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
    EXPECT_TRUE(log->entries.empty());
}

}
