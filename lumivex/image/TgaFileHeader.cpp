/*
 * Screens TGA files before they are decoded and rewrites the colour map of those that need it.
 * readTgaFileHeader asks for just the header and checks it against the file's size; the
 * STgaFileHeader it returns then answers whether the pixels can fit and whether the colour map can
 * stand as it is. readTgaWithPlainColourMap loads the whole file, screens it afresh and builds new
 * bytes in file order: header and ID, the corrected map if the picture uses one, then everything
 * from the pixels on.
 */
#include "lumivex/image/TgaFileHeader.h"

#include <algorithm>

namespace lvx {

using korvo::gui::STGAHeader;

namespace {

constexpr uint8_t tgaColourMapped = 1;
constexpr uint8_t tgaRunLengthColourMapped = 9;
constexpr uint8_t tgaRunLengthGrey = 11;
constexpr uint32_t tgaReachableEntries = 256;
constexpr uint8_t tgaPlainIndexBits = 8;

bool isColourMapped(const STGAHeader& header)
{
    return header.imageType == tgaColourMapped || header.imageType == tgaRunLengthColourMapped;
}

// Run-length coded colour-mapped, true-colour or grey pixels.
bool isRunLength(const STGAHeader& header)
{
    return header.imageType == tgaRunLengthColourMapped || header.imageType == STGAHeader::runLengthTrueColor
        || header.imageType == tgaRunLengthGrey;
}

bool isPlainEntrySize(uint8_t bits)
{
    return bits == 16 || bits == 24 || bits == 32;
}

// Entry sizes round up to whole bytes: 256 entries of 15 bits take 256 * 2 = 512 bytes. With map
// type 0, the length and entry size are ignored.
size_t colourMapBytes(const STGAHeader& header)
{
    return header.colorMapType != 0 ? size_t{header.colorMapLength} * ((header.colorMapEntryBits + 7u) / 8u) : 0;
}

void storeTgaLittle16(uint8_t* target, uint32_t value)
{
    target[0] = static_cast<uint8_t>(value);
    target[1] = static_cast<uint8_t>(value >> 8);
}

// The header of the bytes when they hold it, the ID and the colour map.
std::optional<STgaFileHeader> screenTgaHeader(const uint8_t* bytes, size_t count, uint64_t fileSize)
{
    if (count < STGAHeader::byteCount)
        return std::nullopt;
    uint8_t headerBytes[STGAHeader::byteCount];
    std::copy(bytes, bytes + STGAHeader::byteCount, headerBytes);
    STgaFileHeader file{STGAHeader::parse(headerBytes), fileSize};
    // readTgaWithPlainColourMap relies on this check when it points into the ID, the map and the
    // pixels without further tests.
    if (uint64_t{STGAHeader::byteCount} + static_cast<uint64_t>(file.header.bytesBeforePixels()) > fileSize)
        return std::nullopt;
    return file;
}

// Appends the colour map of a colour-mapped picture as FreeImage reads it
// right; false when it cannot be made so.
bool appendPlainColourMap(const uint8_t* map, const STGAHeader& header, FileBytes& plain)
{
    if (header.colorMapType == 0 || header.depth != tgaPlainIndexBits
        || header.colorMapFirstIndex >= tgaReachableEntries
        || (!isPlainEntrySize(header.colorMapEntryBits) && header.colorMapEntryBits != 15))
        return false;
    const uint32_t first = header.colorMapFirstIndex;
    // One past the last index kept. A map starting at 200 with 100 entries gives min(256, 300) =
    // 256, so 56 entries are copied; an empty map gives `first` itself and is refused.
    const uint32_t length = std::min(tgaReachableEntries, first + header.colorMapLength);
    if (length == first)
        return false;
    const size_t entryBytes = (header.colorMapEntryBits + 7u) / 8u;
    for (uint32_t index = 0; index < first; ++index) {
        plain.insert(plain.end(), entryBytes, 0);
        // A 32-bit entry's last byte is its alpha.
        if (entryBytes == 4)
            plain.back() = 0xFF;
    }
    plain.insert(plain.end(), map, map + (length - first) * entryBytes);
    // Taken only after the inserts, which can move the bytes. The fields from offset 3 are the
    // map's first index, its length and its entry size.
    uint8_t* fields = plain.data();
    storeTgaLittle16(fields + 3, 0);
    storeTgaLittle16(fields + 5, length);
    // FreeImage reads 16-bit entries as 5-5-5 with the top bit unused: as
    // 15-bit ones.
    fields[7] = static_cast<uint8_t>(entryBytes * 8);
    return true;
}

}

bool STgaFileHeader::fileHoldsPixels() const
{
    const uint64_t beforePixels =
        uint64_t{STGAHeader::byteCount} + static_cast<uint64_t>(header.bytesBeforePixels());
    // Keeps the unsigned subtraction below from wrapping round.
    if (beforePixels > fileSize)
        return false;
    const uint64_t pixelBytes = fileSize - beforePixels;
    // Raw pixels need their full size: 100 x 50 pixels of 3 bytes need 15000.
    if (!isRunLength(header))
        return static_cast<uint64_t>(header.pixelCount() * header.bytesPerPixel()) <= pixelBytes;
    // FreeImage reads run-length pixels through a buffer of a row's share
    // of those bytes, and past it when that is less than a pixel.
    const int64_t leastBytes = std::max(korvo::gui::leastRunLengthBytes(header.pixelCount(), header.bytesPerPixel()),
                                        int64_t{header.height} * header.bytesPerPixel());
    return static_cast<uint64_t>(leastBytes) <= pixelBytes;
}

bool STgaFileHeader::hasPlainColourMap() const
{
    // A map on a picture that doesn't use it counts as not plain, however well formed.
    if (!isColourMapped(header))
        return header.colorMapType == 0;
    return header.colorMapType != 0 && header.depth == tgaPlainIndexBits && header.colorMapFirstIndex == 0
        && header.colorMapLength >= 1 && header.colorMapLength <= tgaReachableEntries
        && isPlainEntrySize(header.colorMapEntryBits);
}

std::optional<STgaFileHeader> readTgaFileHeader(const std::string& utf8Path)
{
    FileBytes bytes;
    uint64_t fileSize = 0;
    if (!readFileStart(utf8Path, STGAHeader::byteCount, bytes, fileSize))
        return std::nullopt;
    return screenTgaHeader(bytes.data(), bytes.size(), fileSize);
}

std::optional<FileBytes> readTgaWithPlainColourMap(const std::string& utf8Path, const STgaFileHeader& screened)
{
    FileBytes bytes;
    if (!readFileBytes(utf8Path, bytes))
        return std::nullopt;
    const std::optional<STgaFileHeader> file = screenTgaHeader(bytes.data(), bytes.size(), bytes.size());
    // The file may have changed since `screened` was read, so the sides must still match and the
    // pixels must still fit.
    if (!file || file->header.width != screened.header.width || file->header.height != screened.header.height
        || !file->fileHoldsPixels())
        return std::nullopt;
    const STGAHeader& header = file->header;
    const size_t mapStart = STGAHeader::byteCount + size_t{header.idLength};
    const uint8_t* map = bytes.data() + mapStart;
    FileBytes plain(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(mapStart));
    if (isColourMapped(header)) {
        if (!appendPlainColourMap(map, header, plain))
            return std::nullopt;
    } else {
        // No colour map: its type, first index, length and entry size 0.
        plain[1] = 0;
        std::fill(plain.begin() + 3, plain.begin() + 8, uint8_t{0});
    }
    // Counted with the map's size in the file, not the rewritten one, which may be longer or
    // shorter. Whatever follows the pixels is copied too.
    const uint8_t* pixels = map + colourMapBytes(header);
    plain.insert(plain.end(), pixels, pixels + (bytes.size() - mapStart - colourMapBytes(header)));
    return plain;
}

}
