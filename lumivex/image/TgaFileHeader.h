// The header of a TGA file, read before FreeImage sees the file. FreeImage
// reads a file whose ID or colour map runs past its end beyond that end,
// and then returns a bitmap that is none; it decodes a file shorter than its
// pixels at full size; and it reads a colour map right only when the map
// belongs to a colour-mapped picture, starts at index 0 and has at most 256
// entries of 16, 24 or 32 bits (it shifts the colours of a map that starts
// further on, leaves 15-bit entries grey, writes past its table for longer
// maps, and reads a true-colour picture's map as pixels).
#pragma once

#include "lumivex/image/FileBytes.h"

#include "korvo/gui/image/TGAHeader.h"

#include <optional>
#include <string>

namespace lvx {

struct STgaFileHeader {
    korvo::gui::STGAHeader header;
    uint64_t fileSize = 0;

    // Whether the bytes after the header, the ID and the colour map can
    // hold the pixels: all of them raw, or at the most 128 pixels a
    // run-length packet and at least a pixel's bytes a row.
    bool fileHoldsPixels() const;
    // Whether FreeImage reads the picture's colour map right: it has none,
    // or one it reads as it stands.
    bool hasPlainColourMap() const;
};

// The file's header when the file holds all of it and the ID and the colour
// map that follow it; none otherwise, or when the file cannot be read.
std::optional<STgaFileHeader> readTgaFileHeader(const std::string& utf8Path);

// The file's bytes with a colour map that FreeImage reads right: a
// colour-mapped picture's map moved to start at index 0 (the indexes
// before its first entry black), cut to the 256 entries 8-bit indexes
// reach, 15-bit entries marked as the 16-bit entries FreeImage reads alike;
// the map of any other picture dropped. None when the file cannot be read
// or no longer has that header, or when the map cannot be made so: indexes
// other than 8 bits, entries other than 15, 16, 24 or 32 bits, or a map
// that starts past index 255.
std::optional<FileBytes> readTgaWithPlainColourMap(const std::string& utf8Path, const STgaFileHeader& screened);

}
