// Whether a JPEG file holds the scan data of at least one row of blocks. A
// cut file loads with its missing rows grey, which the decoder fills in;
// but one of a few hundred bytes that declares 16000 x 16000 pixels would
// cost seconds and a gigabyte for a picture that is grey all over.
//
// In Huffman coding every block costs a scan at least one bit (the code of
// its DC difference), and a scan codes at least a whole row of one
// component's blocks before any block below it; the first scan's data
// therefore holds at least, in bits, as many bytes as the narrowest
// component has blocks in a row. The data is counted from the end of the
// first scan's header to the end of the file or its end-of-image marker.
// Arithmetic coding may code a block in far less than a bit: such files
// are not screened, nor are files whose markers the decoder would refuse
// anyway.
#pragma once

#include <cstdint>
#include <span>

namespace lvx {

// False only for a Huffman-coded file whose scan data is shorter than that
// one row of blocks needs.
bool jpegHoldsFirstBlockRow(std::span<const uint8_t> file);

}
