// Whether a JPEG file can fill the picture its frame declares, asked before
// any picture-sized room is made: its scan data's bytes at its coding's
// ratio (JpegScanData.h), and what the data of an arithmetic-coded file
// decoded row by row holds.
//
// Arithmetic-coded data may end long before its picture does: the decoder
// reads zeros past the end without a warning, and its writer leaves out the
// zero bytes that end a scan. A page of one colour takes a few bytes at any
// size so, and so does the blank below a letterhead; and so does a sliver of
// another picture, the rest a pattern that the zeros decode to (a 64 x 64
// picture's 900 bytes made a gigabyte). A file packed tighter than the
// decoder keeping the whole picture could stand is decoded a sixteenth of
// its rows into a row's room first: taken when each row decoded from zeros
// is of one colour, and refused when data is lost in them (a cut file must
// show a sixteenth of its picture, as a cut Huffman file must hold it).
// Such a file is taken only up to the picture the few bytes of one colour
// stand for (CodingRatios.h): bytes past those are no more of one colour.
#pragma once

#include "lumivex/image/formats/JpegScanData.h"

#include <cstdint>
#include <span>

namespace lvx {

bool jpegFileCanFillPicture(std::span<const uint8_t> file, EJpegReading reading = EJpegReading::pixels);

}
