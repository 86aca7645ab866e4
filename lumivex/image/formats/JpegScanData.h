// Whether a JPEG file's scan data can fill the picture its frame declares,
// at the best ratio of its coding (CodingRatios.h: at least one bit an 8 x 8
// block of one component). A file of a few hundred bytes that declares
// 16000 x 16000 pixels would otherwise cost seconds and gigabytes for a
// picture that is not in it.
//
// Sequential Huffman coding is decoded row by row, and a cut file loads
// with its missing rows grey: its first scan need hold only one row of
// blocks of the narrowest component (a scan codes a whole row of one
// component's blocks before any block below it). A progressive file makes
// the decoder keep the coefficients of the whole picture, and arithmetic
// coding is decoded as zeros past the data's end without a warning: their
// scans together must hold every block of every component. Frames the
// decoder does not take (lossless, hierarchical) are refused. Only the
// entropy-coded bytes count, from the end of a scan's header to the next
// marker but a restart: tables and later scan headers are no scan data.
#pragma once

#include <cstdint>
#include <span>

namespace lvx {

// True also for bytes that are no JPEG file or whose markers the decoder
// refuses anyway.
bool jpegScanDataCanFillPicture(std::span<const uint8_t> file);

}
