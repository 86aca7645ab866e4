/*
 * Screens a TGA file's header and answers questions about the layout that follows it.
 * readTgaFileHeader fetches the first bytes and the file's size, parseTgaFileHeader checks them
 * and sets the pixel kind and the run-length flag, and the member functions work out offsets,
 * alpha and the least length from those fields. Their answers are therefore meaningful only on a
 * header that parsing returned.
 */
#include "lumivex/image/formats/TgaFileHeader.h"

#include "lumivex/image/FileBytes.h"

#include <algorithm>

namespace lvx {

using korvo::gui::STGAHeader;

namespace {

constexpr uint8_t tgaColourMapped = 1;
constexpr uint8_t tgaTrueColour = 2;
constexpr uint8_t tgaGrey = 3;
// Added to a type for its run-length coded form.
constexpr uint8_t tgaRunLengthType = 8;
constexpr uint32_t tgaReachableEntries = 256;

bool isTgaColourBits(uint8_t bits)
{
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// A map that 8-bit indexes reach: an entry below index 256.
bool hasReachableColourMap(const STGAHeader& header)
{
    return header.colorMapType != 0 && header.colorMapLength >= 1 && header.colorMapFirstIndex < tgaReachableEntries
        && isTgaColourBits(header.colorMapEntryBits);
}

}

uint64_t STgaFileHeader::colourMapOffset() const
{
    return uint64_t{STGAHeader::byteCount} + header.idLength;
}

uint64_t STgaFileHeader::pixelOffset() const
{
    return uint64_t{STGAHeader::byteCount} + static_cast<uint64_t>(header.bytesBeforePixels());
}

uint32_t STgaFileHeader::entryBytes() const
{
    // Rounds up to whole bytes: a 15-bit entry takes (15 + 7) / 8 = 2.
    return (header.colorMapEntryBits + 7u) / 8u;
}

bool STgaFileHeader::declaresAlpha() const
{
    if (header.alphaBits() == 0)
        return false;
    // With indexes the depth is that of the index, always 8 here, so only the map's entries can
    // carry alpha.
    if (pixels == ETgaPixels::colourIndexes)
        return header.colorMapEntryBits == 32;
    return pixels == ETgaPixels::trueColour && header.depth == 32;
}

bool STgaFileHeader::fileHoldsPixels() const
{
    // Must come before the subtraction, which is unsigned and would wrap to a huge byte count.
    if (pixelOffset() > fileSize)
        return false;
    const uint64_t pixelBytes = fileSize - pixelOffset();
    const int64_t leastBytes = runLength
        ? korvo::gui::leastRunLengthBytes(header.pixelCount(), header.bytesPerPixel())
        : header.pixelCount() * header.bytesPerPixel();
    return static_cast<uint64_t>(leastBytes) <= pixelBytes;
}

std::optional<STgaFileHeader> parseTgaFileHeader(const uint8_t* bytes, size_t count, uint64_t fileSize)
{
    if (count < STGAHeader::byteCount)
        return std::nullopt;
    uint8_t headerBytes[STGAHeader::byteCount];
    std::copy(bytes, bytes + STGAHeader::byteCount, headerBytes);
    STgaFileHeader file;
    file.header = STGAHeader::parse(headerBytes);
    file.fileSize = fileSize;
    if (file.pixelOffset() > fileSize)
        return std::nullopt;
    const STGAHeader& header = file.header;
    // Type 10 becomes 10 - 8 = 2, true colour. Type 8 is not above 8, so it stays 8 and is refused
    // by the default case, as are type 0 and types from 12 up.
    file.runLength = header.imageType > tgaRunLengthType;
    switch (file.runLength ? header.imageType - tgaRunLengthType : header.imageType) {
    case tgaTrueColour:
        file.pixels = ETgaPixels::trueColour;
        if (!isTgaColourBits(header.depth))
            return std::nullopt;
        break;
    case tgaGrey:
        file.pixels = ETgaPixels::grey;
        if (header.depth != 8)
            return std::nullopt;
        break;
    case tgaColourMapped:
        file.pixels = ETgaPixels::colourIndexes;
        if (header.depth != 8 || !hasReachableColourMap(header))
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    return file;
}

std::optional<STgaFileHeader> readTgaFileHeader(const std::string& utf8Path)
{
    FileBytes bytes;
    uint64_t fileSize = 0;
    if (!readFileStart(utf8Path, STGAHeader::byteCount, bytes, fileSize))
        return std::nullopt;
    return parseTgaFileHeader(bytes.data(), bytes.size(), fileSize);
}

}
