/*
 * Tests the table of coding ratios and codingCanHold, which tells whether a number of stored bytes
 * can stand for a number of units in a coding. One test walks the table's rows; the other asks
 * about chosen byte and unit counts, in pairs one unit apart where a bound is checked from both
 * sides.
 */
#include "codingratios/CodingRatios.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using codingratios::codingCanHold;
using codingratios::ECoding;

TEST(CodingRatios, givesEachCodingAReason)
{
    for (const codingratios::SCodingRatio& ratio : codingratios::codingRatios) {
        SCOPED_TRACE(static_cast<int>(ratio.coding));
        EXPECT_GT(std::strlen(ratio.reason), 10u);
    }
}

TEST(CodingRatios, holdsUpToTheBestRatioAndNoMore)
{
    // The 3-byte ZSTD rows below set 98304 / 3 = 32768 units a byte. Times this byte count, that
    // wraps in 64 bits to 2^64 - 32768, less than the units asked for, so an unguarded product
    // would give false where true is expected.
    constexpr uint64_t largest = std::numeric_limits<uint64_t>::max();
    const struct {
        const char* name;
        ECoding coding;
        uint64_t storedBytes;
        uint64_t units;
        bool holds;
    } cases[] = {
        {"deflate, one byte", ECoding::pngDeflate, 1, 1032, true},
        {"deflate, one byte, a unit more", ECoding::pngDeflate, 1, 1033, false},
        {"LZW, one byte", ECoding::tiffLzw, 1, 1628, true},
        {"LZW, one byte, a unit more", ECoding::tiffLzw, 1, 1629, false},
        {"ZSTD, 3 bytes", ECoding::tiffZstd, 3, 98304, true},
        {"ZSTD, 3 bytes, a unit more", ECoding::tiffZstd, 3, 98305, false},
        {"run-length BMP, 4 bytes", ECoding::bmpRunLength, 4, 4096, true},
        {"run-length BMP, 4 bytes, a pixel more", ECoding::bmpRunLength, 4, 4097, false},
        {"no bytes", ECoding::tiffUncompressed, 0, 1, false},
        {"no bytes, no units", ECoding::tiffUncompressed, 0, 0, true},
        {"the most bytes: no overflow", ECoding::tiffZstd, largest, largest, true},
        {"the most bytes of a slow coding", ECoding::tiffUncompressed, largest, largest, true},
        {"WebP, the most bytes", ECoding::tiffWebp, largest, 1, false},
        {"LERC, the most bytes", ECoding::tiffLerc, largest, 1, false},
        {"an unknown TIFF compression", ECoding::tiffOther, largest, 1, false},
        {"a JPEG frame the decoder does not take", ECoding::jpegOther, largest, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codingCanHold(c.coding, c.storedBytes, c.units), c.holds);
    }
}

}
