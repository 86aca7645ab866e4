// One directory (IFD) of a TIFF file, classic or big, in either byte order:
// its entries read at once, their values read from the file when asked for.
#pragma once

#include "lumivex/image/FileReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace lvx {

// Tags of the entries the picture tools read.
namespace tifftag {
constexpr uint16_t imageWidth = 256;
constexpr uint16_t imageLength = 257;
constexpr uint16_t bitsPerSample = 258;
constexpr uint16_t compression = 259;
constexpr uint16_t photometric = 262;
constexpr uint16_t stripOffsets = 273;
constexpr uint16_t samplesPerPixel = 277;
constexpr uint16_t rowsPerStrip = 278;
constexpr uint16_t stripByteCounts = 279;
constexpr uint16_t planarConfiguration = 284;
constexpr uint16_t tileWidth = 322;
constexpr uint16_t tileLength = 323;
constexpr uint16_t tileOffsets = 324;
constexpr uint16_t tileByteCounts = 325;
constexpr uint16_t subDirectories = 330;
constexpr uint16_t extraSamples = 338;
constexpr uint16_t sampleFormat = 339;
constexpr uint16_t jpegTables = 347;
// Old-style JPEG's stream of tables and frame (and often the picture).
constexpr uint16_t jpegInterchangeFormat = 513;
constexpr uint16_t jpegInterchangeFormatLength = 514;
constexpr uint16_t exifDirectory = 34665;
}

// Where a file's first directory is, from its header; none when the file
// is no TIFF or is cut short.
struct STiffHeader {
    bool bigEndian = false;
    bool big = false;
    uint64_t firstDirectory = 0;
};
std::optional<STiffHeader> readTiffHeader(CFileReader& file);

class CTiffDirectory {
public:
    // The directory at the offset; see isRead.
    CTiffDirectory(CFileReader& file, const STiffHeader& header, uint64_t offset);

    // False when the directory is not in the file or has no entries.
    bool isRead() const { return m_read; }
    bool has(uint16_t tag) const { return m_entries.count(tag) != 0; }
    // Where the next directory of the chain is; 0 after the last one.
    uint64_t nextOffset() const { return m_nextOffset; }

    // The first `count` values of an entry of unsigned integers (or
    // offsets of directories); false when it is missing, has fewer values,
    // or they cannot be read.
    bool values(uint16_t tag, uint64_t count, std::vector<uint64_t>& values);

    // The entry's first value, or `fallback` when it is missing; none when
    // it cannot be read.
    std::optional<uint64_t> value(uint16_t tag, uint64_t fallback);

    // The bytes of an entry of bytes (BYTE or UNDEFINED); false when it is
    // missing, of another type, longer than `most`, or cannot be read.
    bool bytes(uint16_t tag, uint64_t most, FileBytes& bytes);

private:
    struct SEntry {
        uint64_t type = 0;
        uint64_t count = 0;
        // Where the values are in the file: in the entry when they fit there.
        uint64_t valuesOffset = 0;
    };

    bool readEntries(uint64_t offset);
    uint64_t number(const uint8_t* bytes, size_t count) const;

    CFileReader& m_file;
    STiffHeader m_header;
    bool m_read = false;
    uint64_t m_nextOffset = 0;
    std::map<uint16_t, SEntry> m_entries;
};

}
