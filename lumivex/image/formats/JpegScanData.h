// What a JPEG file's scan data must hold to fill the picture its frame
// declares, weighed at the best ratio of its coding (CodingRatios.h: the
// most 8 x 8 blocks of one component a byte can stand for), for the screen
// every load runs (JpegPictureScreen.h). A file of a few hundred bytes that
// declares 16000 x 16000 pixels would otherwise cost seconds and gigabytes
// for a picture that is not in it.
//
// What the file must hold follows what the decoder does with it. A
// progressive file, or a sequential one whose first scan leaves out a
// component, makes the decoder keep the coefficients of the whole picture,
// and so does reading a file as coefficients (a lossless turn); arithmetic
// coding is decoded as zeros past the data's end without a warning: their
// scans together must hold every block of every component, an arithmetic
// file's at the tighter bound of a decoder that keeps the whole picture
// when it does. A sequential
// Huffman file whose first scan holds every component is decoded row by
// row, and a cut one loads with its missing rows grey: its first scan must
// hold a sixteenth of the picture's blocks, so that a file that could show
// only a sliver of its picture is refused. Frames the decoder does not take
// (lossless, hierarchical) are refused. Only the entropy-coded bytes count,
// from the end of a scan's header to the next marker but a restart: tables
// and later scan headers are no scan data; of a file of one scan, only that
// scan's bytes are read.
#pragma once

#include "codingratios/CodingRatios.h"

#include <cstdint>
#include <optional>
#include <span>

namespace lvx {

// A file decoded row by row must be able to fill one in this many of its
// picture's blocks.
inline constexpr uint64_t jpegShownShareDivisor = 16;

enum class EJpegReading {
    // Decoded to pixels, as a picture or a thumbnail.
    pixels,
    // Read as coefficients, every block kept, as a lossless turn reads it.
    coefficients,
};

// What a file's scan data must be able to stand for.
struct SJpegScanDemand {
    codingratios::ECoding coding;
    // The blocks of every component of the picture, and of them those the
    // scan data must hold: all, or the share a cut file must show.
    uint64_t pictureBlocks = 0;
    uint64_t demandedBlocks = 0;
    uint64_t scanBytes = 0;
};

// None for bytes that are no JPEG file, or whose markers or frame the
// decoder refuses before their first scan, or that hold no scan. Markers
// it stops at after a scan end the count: a progressive file's scan is
// decoded before the decoder reads on.
std::optional<SJpegScanDemand> jpegScanDemandOf(std::span<const uint8_t> file, EJpegReading reading);

}
