#include "lumivex/image/TiffPixelData.h"

#include "lumivex/image/FileReader.h"
#include "lumivex/image/PictureSides.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace lvx {

namespace {

constexpr uint16_t tagImageWidth = 256;
constexpr uint16_t tagImageLength = 257;
constexpr uint16_t tagBitsPerSample = 258;
constexpr uint16_t tagCompression = 259;
constexpr uint16_t tagPhotometric = 262;
constexpr uint16_t tagStripOffsets = 273;
constexpr uint16_t tagSamplesPerPixel = 277;
constexpr uint16_t tagRowsPerStrip = 278;
constexpr uint16_t tagStripByteCounts = 279;
constexpr uint16_t tagPlanarConfiguration = 284;
constexpr uint16_t tagTileWidth = 322;
constexpr uint16_t tagTileLength = 323;
constexpr uint16_t tagTileOffsets = 324;
constexpr uint16_t tagTileByteCounts = 325;

constexpr uint64_t compressionNone = 1;
constexpr uint64_t photometricYCbCr = 6;
constexpr uint64_t planarSeparate = 2;

// More entries or blocks than any picture of up to 16000 x 16000 pixels
// needs.
constexpr uint64_t mostEntries = 0xFFFF;
constexpr uint64_t mostBlocks = uint64_t{1} << 24;

constexpr uint64_t tiffLargest = std::numeric_limits<uint64_t>::max();

uint64_t saturatingProduct(uint64_t left, uint64_t right)
{
    uint64_t product = 0;
    return __builtin_mul_overflow(left, right, &product) ? tiffLargest : product;
}

uint64_t saturatingSum(uint64_t left, uint64_t right)
{
    uint64_t sum = 0;
    return __builtin_add_overflow(left, right, &sum) ? tiffLargest : sum;
}

uint64_t roundedUpQuotient(uint64_t dividend, uint64_t divisor)
{
    return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

// Bytes of a value of the unsigned integer types; 0 for other types.
size_t integerTypeBytes(uint64_t type)
{
    switch (type) {
    case 1: // BYTE
        return 1;
    case 3: // SHORT
        return 2;
    case 4: // LONG
        return 4;
    case 16: // LONG8
        return 8;
    default:
        return 0;
    }
}

// The most bytes of pixels that one stored byte can stand for.
uint64_t largestExpansion(uint64_t compression, uint64_t photometric, uint64_t pixelBits, uint64_t rowBytes)
{
    switch (compression) {
    case compressionNone:
        // Subsampled YCbCr: at the most 16 luma samples share 2 chroma ones.
        return photometric == photometricYCbCr ? 3 : 1;
    case 32773: // PackBits: a two-byte run repeats a byte 128 times
        return 64;
    case 5: // LZW: a code of 9 bits or more stands for at most 4096 bytes
        return 3641;
    case 8:
    case 32946: // Deflate: at most 258 bytes a 2-bit code
        return 1032;
    case 6:
    case 7: // JPEG: at least one bit an 8 x 8 block, 512 pixels a byte
        return saturatingProduct(64, pixelBits);
    case 2:
    case 3:
    case 4:
    case 32771: // CCITT: at least one bit a row
        return saturatingProduct(8, rowBytes);
    default:
        return 65536;
    }
}

struct STiffEntry {
    uint64_t type = 0;
    uint64_t count = 0;
    // Where the values are in the file: in the entry when they fit there.
    uint64_t valuesOffset = 0;
};

// The first directory of a TIFF file, its values read when asked for.
class CTiffDirectory {
public:
    explicit CTiffDirectory(CFileReader& file) : m_file(file) { m_read = readEntries(); }

    bool isRead() const { return m_read; }
    bool has(uint16_t tag) const { return m_entries.count(tag) != 0; }

    // The first `count` values of an entry of unsigned integers; false
    // when it is missing, has fewer values, or they cannot be read.
    bool values(uint16_t tag, uint64_t count, std::vector<uint64_t>& values)
    {
        const auto entry = m_entries.find(tag);
        if (entry == m_entries.end() || entry->second.count < count || count > mostBlocks)
            return false;
        const size_t bytesEach = integerTypeBytes(entry->second.type);
        FileBytes bytes;
        if (bytesEach == 0 || !m_file.read(entry->second.valuesOffset, count * bytesEach, bytes))
            return false;
        values.resize(count);
        for (size_t index = 0; index < count; ++index)
            values[index] = number(bytes.data() + index * bytesEach, bytesEach);
        return true;
    }

    // The entry's first value, or `fallback` when it is missing; none when
    // it cannot be read.
    std::optional<uint64_t> value(uint16_t tag, uint64_t fallback)
    {
        std::vector<uint64_t> first;
        if (!has(tag))
            return fallback;
        return values(tag, 1, first) ? std::optional(first[0]) : std::nullopt;
    }

private:
    uint64_t number(const uint8_t* bytes, size_t count) const
    {
        uint64_t result = 0;
        for (size_t index = 0; index < count; ++index)
            result |= uint64_t{bytes[m_bigEndian ? count - 1 - index : index]} << (8 * index);
        return result;
    }

    bool readEntries()
    {
        FileBytes bytes;
        if (!m_file.read(0, 8, bytes) || bytes[0] != bytes[1] || (bytes[0] != 'I' && bytes[0] != 'M'))
            return false;
        m_bigEndian = bytes[0] == 'M';
        const uint64_t version = number(bytes.data() + 2, 2);
        uint64_t directory = number(bytes.data() + 4, 4);
        if (version == 43) {
            // The big form: offsets of 8 bytes, then the directory's.
            m_big = true;
            if (number(bytes.data() + 4, 2) != 8 || !m_file.read(8, 8, bytes))
                return false;
            directory = number(bytes.data(), 8);
        } else if (version != 42) {
            return false;
        }
        const size_t countBytes = m_big ? 8 : 2;
        const size_t entryBytes = m_big ? 20 : 12;
        const size_t valueBytes = m_big ? 8 : 4;
        if (!m_file.read(directory, countBytes, bytes))
            return false;
        const uint64_t entryCount = number(bytes.data(), countBytes);
        const uint64_t firstEntry = directory + countBytes;
        if (entryCount == 0 || entryCount > mostEntries || !m_file.read(firstEntry, entryCount * entryBytes, bytes))
            return false;
        for (uint64_t index = 0; index < entryCount; ++index) {
            const uint8_t* field = bytes.data() + index * entryBytes;
            STiffEntry entry;
            entry.type = number(field + 2, 2);
            entry.count = number(field + 4, valueBytes);
            const size_t bytesEach = integerTypeBytes(entry.type);
            const size_t valueField = 4 + valueBytes;
            entry.valuesOffset = bytesEach != 0 && entry.count <= valueBytes / bytesEach
                ? firstEntry + index * entryBytes + valueField
                : number(field + valueField, valueBytes);
            // A repeated tag keeps its first entry.
            m_entries.emplace(static_cast<uint16_t>(number(field, 2)), entry);
        }
        return true;
    }

    CFileReader& m_file;
    bool m_bigEndian = false;
    bool m_big = false;
    bool m_read = false;
    std::map<uint16_t, STiffEntry> m_entries;
};

// The picture's strips or tiles.
struct STiffBlocks {
    bool tiled = false;
    uint64_t count = 0;
    uint64_t pixelBits = 0;
    // Bytes of a block's row.
    uint64_t rowBytes = 0;
    // The picture's bytes uncompressed, tiles with their margins.
    uint64_t pictureBytes = 0;
};

std::optional<STiffBlocks> blocksOf(CTiffDirectory& directory, uint64_t width, uint64_t height)
{
    const std::optional<uint64_t> samples = directory.value(tagSamplesPerPixel, 1);
    const std::optional<uint64_t> bits = directory.value(tagBitsPerSample, 1);
    const std::optional<uint64_t> planar = directory.value(tagPlanarConfiguration, 1);
    if (!samples || !bits || !planar || *samples < 1 || *bits < 1)
        return std::nullopt;
    // FreeImage stops the program on an assertion for separate planes of
    // samples under a byte.
    if (*planar == planarSeparate && *bits < 8)
        return std::nullopt;
    STiffBlocks blocks;
    const uint64_t planes = *planar == planarSeparate ? *samples : 1;
    blocks.pixelBits = *planar == planarSeparate ? *bits : saturatingProduct(*bits, *samples);
    blocks.tiled = directory.has(tagTileWidth) || directory.has(tagTileOffsets);
    if (blocks.tiled) {
        const std::optional<uint64_t> tileWidth = directory.value(tagTileWidth, 0);
        const std::optional<uint64_t> tileLength = directory.value(tagTileLength, 0);
        if (!tileWidth || !tileLength || *tileWidth == 0 || *tileLength == 0)
            return std::nullopt;
        blocks.count =
            saturatingProduct(roundedUpQuotient(width, *tileWidth) * roundedUpQuotient(height, *tileLength), planes);
        blocks.rowBytes = roundedUpQuotient(saturatingProduct(*tileWidth, blocks.pixelBits), 8);
        blocks.pictureBytes = saturatingProduct(blocks.count, saturatingProduct(blocks.rowBytes, *tileLength));
    } else {
        const std::optional<uint64_t> rowsPerStrip = directory.value(tagRowsPerStrip, height);
        if (!rowsPerStrip || *rowsPerStrip == 0)
            return std::nullopt;
        blocks.count = saturatingProduct(roundedUpQuotient(height, std::min(*rowsPerStrip, height)), planes);
        blocks.rowBytes = roundedUpQuotient(saturatingProduct(width, blocks.pixelBits), 8);
        blocks.pictureBytes = saturatingProduct(planes, saturatingProduct(height, blocks.rowBytes));
    }
    if (blocks.count > mostBlocks)
        return std::nullopt;
    return blocks;
}

}

bool tiffFileHoldsPixels(const std::string& utf8Path)
{
    CFileReader file(utf8Path);
    CTiffDirectory directory(file);
    if (!directory.isRead())
        return false;
    const std::optional<uint64_t> width = directory.value(tagImageWidth, 0);
    const std::optional<uint64_t> height = directory.value(tagImageLength, 0);
    const std::optional<uint64_t> compression = directory.value(tagCompression, compressionNone);
    const std::optional<uint64_t> photometric = directory.value(tagPhotometric, 0);
    constexpr auto largestSide = static_cast<uint64_t>(largestPictureSide);
    if (!width || !height || !compression || !photometric || *width < 1 || *width > largestSide || *height < 1
        || *height > largestSide)
        return false;
    const std::optional<STiffBlocks> blocks = blocksOf(directory, *width, *height);
    std::vector<uint64_t> offsets;
    std::vector<uint64_t> byteCounts;
    if (!blocks || !directory.values(blocks->tiled ? tagTileOffsets : tagStripOffsets, blocks->count, offsets)
        || !directory.values(blocks->tiled ? tagTileByteCounts : tagStripByteCounts, blocks->count, byteCounts))
        return false;
    uint64_t storedBytes = 0;
    for (uint64_t block = 0; block < blocks->count; ++block) {
        if (byteCounts[block] == 0 || offsets[block] > file.size()
            || byteCounts[block] > file.size() - offsets[block])
            return false;
        storedBytes = saturatingSum(storedBytes, byteCounts[block]);
    }
    const uint64_t expansion = largestExpansion(*compression, *photometric, blocks->pixelBits, blocks->rowBytes);
    return saturatingProduct(storedBytes, expansion) >= blocks->pictureBytes;
}

}
