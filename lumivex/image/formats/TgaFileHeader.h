// The header of a TGA file, read and screened before its pixels are
// decoded (TgaDecoding.h). The forms taken:
//
//   type     pixels                      depth   colour map
//   2, 10    true colour                 15, 16, skipped
//                                        24, 32
//   3, 11    grey levels                  8      skipped
//   1,  9    indexes into the colour map  8      entries of 15, 16, 24 or
//                                                32 bits, the first below
//                                                index 256
//
// Types 9 to 11 are run-length coded. Anything else is refused, and so is
// a file whose header, ID and colour map run past its end.
#pragma once

#include "korvo/gui/image/TGAHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lvx {

enum class ETgaPixels { trueColour, grey, colourIndexes };

struct STgaFileHeader {
    korvo::gui::STGAHeader header;
    uint64_t fileSize = 0;
    ETgaPixels pixels = ETgaPixels::trueColour;
    bool runLength = false;

    uint64_t colourMapOffset() const;
    uint64_t pixelOffset() const;
    // Bytes of a colour-map entry.
    uint32_t entryBytes() const;
    // Whether the pixels have alpha: the descriptor declares alpha bits for
    // 32-bit pixels or colour-map entries.
    bool declaresAlpha() const;
    // Whether the bytes after the header, the ID and the colour map can
    // hold the pixels: all of them raw, or at the most 128 pixels a
    // run-length packet (CodingRatios.h).
    bool fileHoldsPixels() const;
};

// The header from the first bytes of a file of `fileSize` bytes; none when
// it is not of a form described above or the file cannot hold it, the ID
// and the colour map.
std::optional<STgaFileHeader> parseTgaFileHeader(const uint8_t* bytes, size_t count, uint64_t fileSize);

// The file's header; none when the file cannot be read or it is refused.
std::optional<STgaFileHeader> readTgaFileHeader(const std::string& utf8Path);

}
