// The chunks of a PNG file, walked before FreeImage reads the file.
// FreeImage reads PNG with the system's libpng and sets none of its limits,
// and that libpng takes a chunk's declared length at its word: for a text
// or Exif chunk it allocates and clears that much before it reads the data,
// so a file of a few bytes whose chunk declares 2 GB costs 2 GB and seconds
// (and fails only then), and it keeps a text chunk of any size that the file
// holds. Every chunk is
//
//   length (4 bytes, big-endian, at most 2^31 - 1)  type (4)  data  CRC (4)
//
// after the 8-byte signature, IHDR first and IEND last. A file whose chunks
// run past its end or stop before IEND is refused, as is one whose image
// data (IDAT) is fewer bytes than deflate could pack its pixels into (at
// most 1032 bytes in one, CodingRatios.h). Ancillary chunks (the type's first letter in
// lower case) larger than libpng's own default limit for a chunk's memory
// are left out of what FreeImage reads; libpng would drop such a chunk
// itself and read the picture.
#pragma once

#include "lumivex/image/FileBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lvx {

// A whole chunk: its length, type, data and CRC.
struct SPngChunkSpan {
    uint64_t offset = 0;
    uint64_t bytes = 0;
};

struct SPngFile {
    // The largest ancillary chunk data that FreeImage is given: libpng's
    // default limit for a chunk's memory.
    static constexpr uint32_t largestAncillaryData = 8000000;

    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bitDepth = 0;
    uint8_t colourType = 0;
    // Every chunk, up to and with IEND, lies in the file.
    bool chunksInFile = false;
    // The data bytes of all IDAT chunks.
    uint64_t imageDataBytes = 0;
    // Ancillary chunks with more data than FreeImage is given.
    std::vector<SPngChunkSpan> largeAncillaryChunks;
    // A grey picture's transparent level: its first tRNS chunk before the
    // image data, when that holds one level.
    std::optional<uint32_t> greyTransparentLevel;

    // The bytes of the picture's rows of samples, without their filter
    // bytes.
    uint64_t sampleBytes() const;
    // Whether the chunks lie in the file and the image data can hold the
    // samples.
    bool fileHoldsPixels() const;
};

// The file's header (IHDR) and chunks; none when the file cannot be read,
// lacks the signature or starts with no IHDR of a valid bit depth and
// colour type.
std::optional<SPngFile> readPngFile(const std::string& utf8Path);

// The file's bytes without its large ancillary chunks; none when the file
// cannot be read or no longer holds them.
std::optional<FileBytes> readPngWithoutLargeChunks(const std::string& utf8Path, const SPngFile& screened);

}
